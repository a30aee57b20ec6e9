#pragma once
// Finds the recorders on the LAN: one endpoint per local IPv4 address broadcasts the
// search, the replies are gathered for 6000 ms, then they become the records: one per
// recorder (MAC) and local address, holding its latest reply, at most 1,024.
//
// The state word is the only thing other threads poll. It turns 2 only after the
// records are complete (release), so a reader that sees 2 (acquire) sees whole records.
// Records are published as one immutable list that a later search replaces; replies
// that arrive after the time-out are dropped and never touch a published list.
// Destroying the search stops its timer and joins every receive thread first.

#include "IntervalTimer.h"
#include "NetworkInterfaces.h"
#include "RecorderRecord.h"
#include "SearchReplies.h"
#include "UdpEndpoint.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class DeviceSearch {
public:
    enum : int32_t { Idle = 0, Searching = 1, Finished = 2 }; // 0 also after a failed send
    static constexpr int kSearchTimeoutMs = 6000;
    // A search sent to one address: its answer comes at once or not at all.
    static constexpr int kDirectedTimeoutMs = 3000;
    // Why a search did not start (state 0).
    enum class Failure : int32_t {
        None = 0,
        NoAddress,  // the computer has no IPv4 address (no network connection)
        OpenFailed, // a socket could not be opened on one of its addresses
        SendFailed, // the search could not be sent
        NoRoute,    // a directed search: nothing leads to that address
    };
    // Room for a burst of replies while the receive thread is busy.
    static constexpr int kReceiveBufferBytes = 1 << 20;

    DeviceSearch() = default;
    ~DeviceSearch();
    DeviceSearch(const DeviceSearch&) = delete;
    DeviceSearch& operator=(const DeviceSearch&) = delete;

    // Opens one endpoint per local IPv4 address, broadcasts the search from each and
    // starts the 6000 ms collection. Returns the state: 1 when searching, 0 when it could
    // not start (LastFailure says why). Call it from one thread at a time.
    int32_t StartSearch();
    // The same search sent to one address only, for a recorder that broadcasts never reach
    // (a routed network): one endpoint on the computer's address that faces it, 3000 ms
    // of collection, and records marked directed.
    int32_t StartSearchAt(const QString& address);
    // Why the last start failed (None when it started), and the system's words for it
    // ("192.0.2.10: Address already in use"). Read by the thread that started the search.
    Failure LastFailure() const;
    QString LastError() const;
    // The computer's addresses the last search went out from, with their subnets.
    std::vector<LocalIPv4> SearchAddresses() const;

    // Turns the gathered replies into the record list; the time-out runs it.
    void Collect();

    int32_t State() const { return m_nState.load(std::memory_order_acquire); }
    const std::atomic<int32_t>& StateWord() const { return m_nState; }
    int TimeoutMs() const { return m_nTimeoutMs.load(std::memory_order_relaxed); }

    // The records of the last finished search. The list stays valid for as long as the
    // caller holds it; a raw record pointer stays valid until the next search finishes.
    std::shared_ptr<const std::vector<RecorderRecord>> Records() const;
    int RecordCount() const;
    const RecorderRecord* Record(int index) const;
    QString IpText(int index) const;
    QString MacText(int index) const;
    QString ModelText(int index) const;
    QString NameText(int index) const;
    // Interface index of the first unique record with this address text; -1 when none.
    int FindInterfaceByIp(const QString& ipText) const;
    // Index of the first unique record with this MAC text; -1 when none.
    int FindRecordByMac(const QString& macText) const;

    // The endpoint of an interface index, valid until the next StartSearch; null when
    // there is none. EndpointAddress copies its local address (empty when none).
    UdpEndpoint* Endpoint(int index) const;
    QString EndpointAddress(int index) const;
    int EndpointCount() const;

    // Receive queue asked of the kernel for each endpoint (0: the system's default).
    void SetReceiveBufferBytes(int bytes) { m_nReceiveBufferBytes = bytes; }
    // Replies that arrived while no search was collecting, and were dropped.
    uint32_t DroppedReplies() const { return m_nDropped.load(std::memory_order_relaxed); }
    // Replies of the current (or last) search dropped because it already held
    // SearchReplies::kMaxRecords records, and replies that updated a record it held.
    uint32_t OverflowReplies() const { return m_replies.Dropped(); }
    uint32_t RepeatedReplies() const { return m_replies.Repeats(); }
    // Replies the kernel dropped on the endpoints of the current search (queue full), as
    // reported with the latest datagram it delivered.
    uint32_t KernelDrops() const;

private:
    QString RecordText(int index, QString (RecorderRecord::*text)() const) const;
    void OnReply(UdpEndpoint& endpoint, const UdpDatagram& datagram);
    void OnTimeout();
    void CloseEndpoints();
    bool OpenEndpoints(const std::vector<LocalIPv4>& addresses);
    // Sends the request to address from every endpoint, then starts the time-out.
    int32_t Launch(const QString& address, int timeoutMs);
    int32_t Fail(Failure failure, const QString& error);
    void BeginStart(bool directed, const std::vector<LocalIPv4>& addresses);

    mutable std::mutex m_endpointLock; // the endpoint list, against lookups from other threads
    std::vector<std::unique_ptr<UdpEndpoint>> m_endpoints;
    SearchReplies m_replies;
    IntervalTimer m_timer;
    std::atomic<int32_t> m_nState{Idle};
    std::atomic<int32_t> m_nAccepting{0};
    std::atomic<int32_t> m_nTimeoutMs{3000};
    std::atomic<bool> m_bDirected{false};
    mutable std::mutex m_startLock; // what the last start left
    Failure m_failure = Failure::None;
    QString m_strError;
    std::vector<LocalIPv4> m_addresses;
    std::atomic<uint32_t> m_nDropped{0};
    int m_nReceiveBufferBytes = kReceiveBufferBytes;
    std::atomic<std::shared_ptr<const std::vector<RecorderRecord>>> m_records;
};
