/*
 * Sends Login and ChangePassword datagrams and settles their outcome into the state word it
 * borrows. m_lock serialises opening, closing, sending and the remembered texts. m_nAwaiting names
 * the awaited command, and whoever compares and exchanges it to 0 writes the state word: the
 * receive thread through OnDatagram, the timer through OnTimeout, a close, or a failed send.
 * AbandonWait clears it without writing, so the word is left to whichever command owns it now.
 */
#include "UdpCommandChannel.h"

UdpCommandChannel::~UdpCommandChannel() {
    CloseCommandChannel();
}

bool UdpCommandChannel::OpenCommandChannel(const QString& localAddress) {
    std::lock_guard lock(m_lock);
    // The timer is stopped and the wait cleared before the old endpoint goes, so nothing from the
    // old wait can write over the state set below.
    m_replyTimer.Stop();
    m_nAwaiting.store(0, std::memory_order_release);
    m_endpoint.reset(); // closes and joins the previous endpoint
    auto endpoint =
        std::make_unique<UdpEndpoint>(0, [this](UdpEndpoint&, const UdpDatagram& d) { OnDatagram(d); });
    const bool ok = endpoint->Open(localAddress);
    // On failure m_endpoint stays null, so Login and ChangePassword return false until a later
    // open succeeds.
    if (ok) m_endpoint = std::move(endpoint);
    m_strDestination.clear();
    m_state.store(ok ? Done : Closed, std::memory_order_release);
    return ok;
}

void UdpCommandChannel::CloseCommandChannel() {
    std::lock_guard lock(m_lock);
    m_replyTimer.Stop();
    m_endpoint.reset(); // joins the receive thread: no reply can settle the wait after this
    // Settle returns false for 0, so with no wait in progress the state word is left as it was.
    Settle(m_nAwaiting.load(std::memory_order_acquire), Closed, nullptr);
}

void UdpCommandChannel::SetDestination(const QString& address) {
    std::lock_guard lock(m_lock);
    m_strDestination = address;
}

QString UdpCommandChannel::Destination() const {
    std::lock_guard lock(m_lock);
    return m_strDestination.isEmpty() ? Discovery::kBroadcastAddress : m_strDestination;
}

bool UdpCommandChannel::IsOpen() const {
    std::lock_guard lock(m_lock);
    return m_endpoint != nullptr;
}

bool UdpCommandChannel::Login(const Ipv4Bytes& recorderIp, const QString& user, uint16_t port,
                              const MacBytes& recorderMac, const QString& password) {
    std::lock_guard lock(m_lock);
    if (!m_endpoint) return false;
    QByteArray datagram;
    // The counter read here is the sequence number the datagram carries; Send stores the same
    // value as the awaited sequence before incrementing it. For example, counter 5 gives a
    // datagram and a wait both at 5, and the counter then moves to 6.
    if (!Discovery::BuildLoginRequest(SendCounter(), recorderMac, recorderIp, user, password, &datagram))
        return false;
    // The texts are remembered only once the datagram was built; the password Login used stays
    // apart from ChangePassword's new one until AdoptNewPassword.
    m_strUser = user;
    m_strPassword = password;
    return Send(Discovery::kLogin, datagram, port);
}

bool UdpCommandChannel::ChangePassword(const Ipv4Bytes& recorderIp, const QString& user, uint16_t port,
                                       const MacBytes& recorderMac, const QString& currentPassword,
                                       const QString& newPassword) {
    std::lock_guard lock(m_lock);
    if (!m_endpoint) return false;
    QByteArray datagram;
    if (!Discovery::BuildChangePasswordRequest(SendCounter(), recorderMac, recorderIp, user, currentPassword,
                                               newPassword, &datagram))
        return false;
    m_strUser = user;
    m_strNewPassword = newPassword;
    return Send(Discovery::kChangePassword, datagram, port);
}

// Called with m_lock held and the endpoint open.
bool UdpCommandChannel::Send(uint16_t command, const QByteArray& datagram, uint16_t port) {
    // A new command ends the previous wait; its timer must not fire into this one.
    m_replyTimer.Stop();
    m_nAwaiting.store(0, std::memory_order_release);
    // The earlier state is kept, to be put back if the datagram cannot leave.
    const int32_t before = m_state.load(std::memory_order_acquire);
    // Waiting before the datagram leaves: a quick reply must find the wait in place.
    m_state.store(Waiting, std::memory_order_release);
    m_nAwaitedSequence.store(SendCounter(), std::memory_order_release);
    m_nAwaiting.store(command, std::memory_order_release);
    const QString to = m_strDestination.isEmpty() ? Discovery::kBroadcastAddress : m_strDestination;
    const bool sent = m_endpoint->SendTo(to, port, datagram.constData(), int(datagram.size()));
    // The counter advances whether or not the send worked, so the next command never reuses this
    // sequence number.
    m_nSendCounter.fetch_add(1, std::memory_order_relaxed);
    if (sent) {
        m_replyTimer.Start(kReplyTimeoutMs, [this] { OnTimeout(); });
    } else {
        // The earlier state is restored only if the wait is still this command's.
        int32_t expected = command;
        if (m_nAwaiting.compare_exchange_strong(expected, 0, std::memory_order_acq_rel))
            m_state.store(before, std::memory_order_release);
    }
    return sent;
}

bool UdpCommandChannel::Settle(int32_t awaited, int32_t state, const uint32_t* loginId) {
    std::lock_guard settle(m_settleLock);
    // The compare-exchange lets only the first settler write. m_settleLock keeps AbandonWait from
    // clearing the wait between that exchange and the state write.
    if (awaited == 0 || !m_nAwaiting.compare_exchange_strong(awaited, 0, std::memory_order_acq_rel))
        return false;
    // The identifier goes before the state word, which readers look at first.
    if (loginId) m_nLoginId.store(*loginId, std::memory_order_release);
    m_state.store(state, std::memory_order_release);
    return true;
}

void UdpCommandChannel::OnDatagram(const UdpDatagram& datagram) {
    const int32_t awaited = m_nAwaiting.load(std::memory_order_acquire);
    const int32_t sequence = m_nAwaitedSequence.load(std::memory_order_acquire);
    uint32_t loginId = 0;
    const Discovery::ReplyOutcome outcome =
        awaited
            ? Discovery::ReadCommandReply(uint16_t(awaited), datagram.data, datagram.size, &loginId, sequence)
            : Discovery::ReplyOutcome::Ignore;
    // Every outcome other than Accepted or Ignore becomes Refused. A Login always passes its
    // identifier, so a refused Login stores the 0 it started with.
    if (outcome == Discovery::ReplyOutcome::Ignore ||
        !Settle(awaited, outcome == Discovery::ReplyOutcome::Accepted ? Done : Refused,
                awaited == Discovery::kLogin ? &loginId : nullptr))
        m_nIgnored.fetch_add(1, std::memory_order_relaxed);
}

void UdpCommandChannel::OnTimeout() {
    // Stopping first keeps an interval timer from firing again; Settle then fails if a reply or a
    // new command already ended the wait.
    m_replyTimer.Stop(); // fires once
    Settle(m_nAwaiting.load(std::memory_order_acquire), TimedOut, nullptr);
}

QString UdpCommandChannel::UserName() const {
    std::lock_guard lock(m_lock);
    return m_strUser;
}

QString UdpCommandChannel::Password() const {
    std::lock_guard lock(m_lock);
    return m_strPassword;
}

QString UdpCommandChannel::NewPassword() const {
    std::lock_guard lock(m_lock);
    return m_strNewPassword;
}

void UdpCommandChannel::AdoptNewPassword() {
    std::lock_guard lock(m_lock);
    m_strPassword = m_strNewPassword;
}

void UdpCommandChannel::AbandonWait() {
    std::lock_guard lock(m_lock);
    m_replyTimer.Stop();
    // Under the settle lock: a reply being settled right now finishes its write first.
    std::lock_guard settle(m_settleLock);
    // With the wait cleared, a later reply or time-out fails the compare-exchange in Settle and
    // leaves the state word alone.
    m_nAwaiting.store(0, std::memory_order_release);
}
