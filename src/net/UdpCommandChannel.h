#pragma once
// The datagram command channel to one recorder: Login and ChangePassword, broadcast
// to 255.255.255.255 so that a recorder outside the PC's subnet hears them too (it
// knows itself by the MAC and address in the header). The recorder worker owns the
// channel and lends it its state word, so the pages poll one word for every command.
//
// State word: 0 Closed, 1 Waiting, 2 Done, 3 TimedOut, 4 Refused. Exactly one of the
// reply, the 3000 ms time-out or a new command settles a wait; the login identifier is
// stored before the word turns Done. A reply settles only the command whose sequence
// number it carries, so a late answer to an earlier command never settles a newer one.

#include "DiscoveryProtocol.h"
#include "IntervalTimer.h"
#include "UdpEndpoint.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

class UdpCommandChannel {
public:
    enum UdpCommandState : int32_t { Closed = 0, Waiting = 1, Done = 2, TimedOut = 3, Refused = 4 };
    static constexpr int kReplyTimeoutMs = 3000;

    explicit UdpCommandChannel(std::atomic<int32_t>& stateWord) : m_state(stateWord) {}
    // Stops the reply timer and joins the endpoint's receive thread. The state word must
    // outlive the channel.
    ~UdpCommandChannel();
    UdpCommandChannel(const UdpCommandChannel&) = delete;
    UdpCommandChannel& operator=(const UdpCommandChannel&) = delete;

    // Replaces the endpoint with one bound to localAddress. The state becomes Done when
    // it opened, Closed otherwise; returns whether it opened.
    bool OpenCommandChannel(const QString& localAddress);
    // Where the commands go: the limited broadcast (empty, the default) or one address,
    // for a recorder that broadcasts do not reach. Opening the channel resets it.
    void SetDestination(const QString& address);
    QString Destination() const;
    // Closes the endpoint; a wait in progress ends in Closed.
    void CloseCommandChannel();
    bool IsOpen() const;

    // Send the command and return whether it went out; the outcome arrives in the state
    // word. False without sending when the channel is closed or a text converts to more
    // than 64 bytes. port is the recorders' port, 62976.
    bool Login(const Ipv4Bytes& recorderIp, const QString& user, uint16_t port, const MacBytes& recorderMac,
               const QString& password);
    bool ChangePassword(const Ipv4Bytes& recorderIp, const QString& user, uint16_t port,
                        const MacBytes& recorderMac, const QString& currentPassword,
                        const QString& newPassword);

    int32_t State() const { return m_state.load(std::memory_order_acquire); }
    // From the last accepted Login reply; 0 after a refusal.
    uint32_t LoginId() const { return m_nLoginId.load(std::memory_order_acquire); }
    uint16_t SendCounter() const { return m_nSendCounter.load(std::memory_order_relaxed); }
    // Datagrams that settled nothing: strays, malformed replies, replies after the time-out.
    uint32_t IgnoredDatagrams() const { return m_nIgnored.load(std::memory_order_relaxed); }
    // What the last commands carried, for the worker's later requests.
    QString UserName() const;
    QString Password() const;
    QString NewPassword() const;
    // After a confirmed ChangePassword the new password is the recorder's password.
    void AdoptNewPassword();
    // Forgets the wait in progress without touching the state word, so that neither
    // its reply nor its time-out can change the word any more (another command owns it).
    void AbandonWait();
    const UdpEndpoint* Endpoint() const { return m_endpoint.get(); }

private:
    bool Send(uint16_t command, const QByteArray& datagram, uint16_t port);
    void OnDatagram(const UdpDatagram& datagram);
    void OnTimeout();
    // Ends the wait for `awaited` with `state` (and a Login reply's identifier), unless
    // something else ended it first.
    bool Settle(int32_t awaited, int32_t state, const uint32_t* loginId);

    std::atomic<int32_t>& m_state;
    // The command a reply is awaited for, 0 when none; whoever clears it settles the wait.
    std::atomic<int32_t> m_nAwaiting{0};
    // The sequence number of the command awaited, which its reply carries back.
    std::atomic<int32_t> m_nAwaitedSequence{-1};
    std::atomic<uint32_t> m_nLoginId{0};
    std::atomic<uint16_t> m_nSendCounter{0};
    std::atomic<uint32_t> m_nIgnored{0};
    mutable std::mutex m_lock; // opening, sending, closing and the remembered texts
    std::mutex m_settleLock;   // one settling at a time, against AbandonWait
    std::unique_ptr<UdpEndpoint> m_endpoint;
    IntervalTimer m_replyTimer;
    QString m_strUser, m_strPassword, m_strNewPassword;
    QString m_strDestination;
};
