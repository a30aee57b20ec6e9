/*
 * Runs one search at a time. A start method resets what the last start left and opens one UDP
 * endpoint per chosen local address. Launch then sends the request from each endpoint and arms the
 * timer. Receive threads pass replies to OnReply, which queues them while accepting is on. The
 * time-out turns accepting off, publishes an immutable record list, and only then sets the state
 * to Finished. Lookups read the published list, or the current endpoints under the endpoint lock.
 */
#include "DeviceSearch.h"

#include "DiscoveryProtocol.h"
#include "Log.h"
#include "NetworkInterfaces.h"

#include <cerrno>

DeviceSearch::~DeviceSearch() {
    // The time-out reads the replies and the receive threads write them: both end first.
    m_timer.Stop();
    CloseEndpoints();
}

void DeviceSearch::CloseEndpoints() {
    // Accepting goes off before any endpoint closes, so a reply still delivered while threads are
    // being joined is counted as dropped, not queued.
    m_nAccepting.store(0, std::memory_order_release);
    std::vector<std::unique_ptr<UdpEndpoint>> gone;
    {
        std::lock_guard lock(m_endpointLock);
        // The list is swapped out under the lock, so other threads see no endpoints at once. The
        // joins then run outside the lock, so a lookup never waits on a receive thread.
        gone.swap(m_endpoints);
    }
    for (auto& endpoint : gone)
        endpoint->Close(); // joins its receive thread
    gone.clear();
    // Emptied only after every receive thread has been joined.
    m_replies.Reset(0);
}

bool DeviceSearch::OpenEndpoints(const std::vector<LocalIPv4>& addresses) {
    CloseEndpoints();
    std::vector<std::unique_ptr<UdpEndpoint>> endpoints;
    // Sized to the address count before any endpoint opens, because endpoint i files its replies
    // under index i.
    m_replies.Reset(int(addresses.size()));
    for (size_t i = 0; i < addresses.size(); ++i) {
        auto endpoint = std::make_unique<UdpEndpoint>(
            int32_t(i), [this](UdpEndpoint& e, const UdpDatagram& d) { OnReply(e, d); });
        if (!endpoint->Open(addresses[i].address, m_nReceiveBufferBytes)) {
            // errno is read at once, before another call can change it.
            const QString why = addresses[i].address + QStringLiteral(": ") + qt_error_string(errno);
            // One endpoint that cannot open abandons them all.
            for (auto& opened : endpoints)
                opened->Close();
            endpoints.clear();
            m_replies.Reset(0);
            std::lock_guard lock(m_startLock);
            m_strError = why;
            return false;
        }
        endpoints.push_back(std::move(endpoint));
    }
    std::lock_guard lock(m_endpointLock);
    // Published only after every address opened, so lookups never see a partial set.
    m_endpoints = std::move(endpoints);
    return true;
}

// The shared end of every failed start. It keeps the failure and, when one is given, the error
// text. It then logs them and leaves the search idle and not accepting. An empty error keeps the
// text that OpenEndpoints stored. Returning Idle lets a start return this call's result directly.
int32_t DeviceSearch::Fail(Failure failure, const QString& error) {
    {
        std::lock_guard lock(m_startLock);
        m_failure = failure;
        if (!error.isEmpty()) m_strError = error;
        qCWarning(lcSearch).noquote() << "search could not start:"
                                      << (failure == Failure::NoAddress     ? "this computer has no IPv4 address"
                                          : failure == Failure::NoRoute     ? "no route to the address"
                                          : failure == Failure::OpenFailed ? "a socket did not open"
                                                                           : "the request could not be sent")
                                      << m_strError;
    }
    m_nAccepting.store(0, std::memory_order_release);
    m_nState.store(Idle, std::memory_order_release);
    return Idle;
}

void DeviceSearch::BeginStart(bool directed, const std::vector<LocalIPv4>& addresses) {
    // The previous search's time-out must not run while its endpoints and queues go.
    m_timer.Stop();
    // Stored before any endpoint opens, so Collect marks the records with the mode of the search
    // that produced them.
    m_bDirected.store(directed, std::memory_order_relaxed);
    std::lock_guard lock(m_startLock);
    m_failure = Failure::None;
    m_strError.clear();
    // A broadcast start keeps all its addresses here. A directed start passes none and sets its
    // one facing address later.
    m_addresses = addresses;
}

int32_t DeviceSearch::StartSearch() {
    const std::vector<LocalIPv4> addresses = LocalIPv4Addresses();
    BeginStart(false, addresses);
    // Without an address there is nobody to ask: say so at once rather than wait in vain.
    if (addresses.empty()) {
        // The endpoints of an earlier search are closed even though nothing new opens, so lookups
        // stop returning them.
        CloseEndpoints();
        return Fail(Failure::NoAddress, {});
    }
    if (!OpenEndpoints(addresses)) return Fail(Failure::OpenFailed, {});
    return Launch(Discovery::kBroadcastAddress, kSearchTimeoutMs);
}

int32_t DeviceSearch::StartSearchAt(const QString& address) {
    BeginStart(true, {});
    QString error;
    // Whatever LocalAddressToward leaves in error is kept by Fail as LastError when it is not
    // empty.
    const QString local = LocalAddressToward(address, &error);
    const std::vector<LocalIPv4> addresses = LocalIPv4Addresses();
    if (local.isEmpty()) {
        CloseEndpoints();
        // No local address at all means there is no connection. Having addresses but none facing
        // the target means there is no route.
        return Fail(addresses.empty() ? Failure::NoAddress : Failure::NoRoute, error);
    }
    // The computer's address that faces the target, with its subnet when it has one.
    LocalIPv4 facing{local, {}, 0, 0};
    for (const LocalIPv4& a : addresses)
        if (a.address == local) facing = a;
    {
        std::lock_guard lock(m_startLock);
        m_addresses = {facing};
    }
    if (!OpenEndpoints({facing})) return Fail(Failure::OpenFailed, {});
    return Launch(address, kDirectedTimeoutMs);
}

int32_t DeviceSearch::Launch(const QString& address, int timeoutMs) {
    m_nTimeoutMs.store(timeoutMs, std::memory_order_relaxed);
    const QByteArray request = Discovery::BuildSearchRequest();
    // State and accepting are set before the first send, so a reply arriving while later endpoints
    // are still sending is kept.
    m_nState.store(Searching, std::memory_order_release);
    m_nAccepting.store(1, std::memory_order_release);
    {
        std::lock_guard lock(m_endpointLock);
        for (auto& endpoint : m_endpoints) {
            if (!endpoint->SendTo(address, Discovery::kPort, request.constData(), int(request.size()))) {
                const QString why = endpoint->LocalAddress() + QStringLiteral(": ") + qt_error_string(errno);
                // A send failure ends the search at once; no time-out runs.
                return Fail(Failure::SendFailed, why);
            }
        }
    }
    // Started only after every send succeeded, so a search that failed never reaches OnTimeout.
    m_timer.Start(timeoutMs, [this] { OnTimeout(); });
    qCInfo(lcSearch).noquote() << "search sent to" << address << "from" << m_endpoints.size() << "address(es)";
    return Searching;
}

DeviceSearch::Failure DeviceSearch::LastFailure() const {
    std::lock_guard lock(m_startLock);
    return m_failure;
}

QString DeviceSearch::LastError() const {
    std::lock_guard lock(m_startLock);
    return m_strError;
}

std::vector<LocalIPv4> DeviceSearch::SearchAddresses() const {
    std::lock_guard lock(m_startLock);
    return m_addresses;
}

void DeviceSearch::OnReply(UdpEndpoint& endpoint, const UdpDatagram& datagram) {
    // Runs on an endpoint's receive thread. A reply is queued only while both flags say a search
    // is collecting; otherwise it is only counted.
    if (m_nAccepting.load(std::memory_order_acquire) == 0 ||
        m_nState.load(std::memory_order_acquire) != Searching) {
        m_nDropped.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    m_replies.Add(endpoint.Index(), datagram.data, datagram.size);
}

void DeviceSearch::OnTimeout() {
    m_timer.Stop(); // once; the timer is periodic
    // From here on, later replies are counted as dropped instead of queued.
    m_nAccepting.store(0, std::memory_order_release);
    Collect();
    m_nState.store(Finished, std::memory_order_release);
}

void DeviceSearch::Collect() {
    // The records come from the reply set, and the directed flag is stamped on every one of them.
    std::vector<RecorderRecord> records = m_replies.Records();
    const bool directed = m_bDirected.load(std::memory_order_relaxed);
    for (RecorderRecord& record : records)
        record.directed = directed;
    qCInfo(lcSearch).noquote() << "search ended:" << records.size() << "recorder(s),"
                               << m_nDropped.load(std::memory_order_relaxed) << "late replies dropped so far";
    for (const RecorderRecord& record : records) {
        qCInfo(lcSearch).noquote() << " " << record.ModelText() << record.MacText() << record.IpText()
                                   << "name" << record.NameText() << "heard on address" << record.interfaceIndex
                                   << (directed ? "(asked directly)" : "(broadcast)");
    }
    // Replaces the previous list atomically. Readers still holding the old pointer keep that list
    // alive until they release it.
    m_records.store(std::make_shared<const std::vector<RecorderRecord>>(std::move(records)),
                    std::memory_order_release);
}

std::shared_ptr<const std::vector<RecorderRecord>> DeviceSearch::Records() const {
    auto records = m_records.load(std::memory_order_acquire);
    // Before the first finished search nothing is stored, and callers get a new empty list, never
    // null.
    if (!records) return std::make_shared<const std::vector<RecorderRecord>>();
    return records;
}

int DeviceSearch::RecordCount() const {
    const auto records = m_records.load(std::memory_order_acquire);
    return records ? int(records->size()) : 0;
}

const RecorderRecord* DeviceSearch::Record(int index) const {
    const auto records = m_records.load(std::memory_order_acquire);
    if (!records || index < 0 || size_t(index) >= records->size()) return nullptr;
    return &(*records)[size_t(index)];
}

QString DeviceSearch::RecordText(int index, QString (RecorderRecord::*text)() const) const {
    const RecorderRecord* r = Record(index);
    // A member-function pointer chooses which text is read. An index out of range, or no records
    // yet, gives an empty text.
    return r ? (r->*text)() : QString();
}

QString DeviceSearch::IpText(int index) const {
    return RecordText(index, &RecorderRecord::IpText);
}

QString DeviceSearch::MacText(int index) const {
    return RecordText(index, &RecorderRecord::MacText);
}

QString DeviceSearch::ModelText(int index) const {
    return RecordText(index, &RecorderRecord::ModelText);
}

QString DeviceSearch::NameText(int index) const {
    return RecordText(index, &RecorderRecord::NameText);
}

int DeviceSearch::FindInterfaceByIp(const QString& ipText) const {
    const auto records = Records();
    for (const RecorderRecord& r : *records)
        if (r.unique && r.IpText() == ipText) return r.interfaceIndex;
    return -1;
}

int DeviceSearch::FindRecordByMac(const QString& macText) const {
    const auto records = Records();
    for (size_t i = 0; i < records->size(); ++i)
        if ((*records)[i].unique && (*records)[i].MacText() == macText) return int(i);
    return -1;
}

UdpEndpoint* DeviceSearch::Endpoint(int index) const {
    std::lock_guard lock(m_endpointLock);
    if (index < 0 || size_t(index) >= m_endpoints.size()) return nullptr;
    return m_endpoints[size_t(index)].get();
}

QString DeviceSearch::EndpointAddress(int index) const {
    std::lock_guard lock(m_endpointLock);
    if (index < 0 || size_t(index) >= m_endpoints.size()) return {};
    return m_endpoints[size_t(index)]->LocalAddress();
}

int DeviceSearch::EndpointCount() const {
    std::lock_guard lock(m_endpointLock);
    return int(m_endpoints.size());
}

uint32_t DeviceSearch::KernelDrops() const {
    std::lock_guard lock(m_endpointLock);
    uint32_t drops = 0;
    for (const auto& endpoint : m_endpoints)
        drops += endpoint->Socket().KernelDrops();
    return drops;
}
