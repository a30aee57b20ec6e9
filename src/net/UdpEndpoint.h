#pragma once
// One bound UDP socket of the discovery or command side: its place in the owner's
// list, its local address, and a callback that receives every datagram on the
// endpoint's receive thread. Closing wakes that thread and joins it, so no callback
// runs once Close() has returned.

#include "UdpSocket.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>

class UdpEndpoint {
public:
    // Called on the receive thread with at most kMaxDatagramSize bytes of a datagram.
    using DatagramCallback = std::function<void(UdpEndpoint& endpoint, const UdpDatagram& datagram)>;

    UdpEndpoint(int32_t index, DatagramCallback callback);
    ~UdpEndpoint() { Close(); }
    UdpEndpoint(const UdpEndpoint&) = delete;
    UdpEndpoint& operator=(const UdpEndpoint&) = delete;

    // Binds to localAddress (any when empty) and a port of the system's choice, with
    // broadcast sending on, and starts the receive thread. receiveBufferBytes > 0 sizes
    // the kernel's queue for bursts of replies.
    bool Open(const QString& localAddress, int receiveBufferBytes = 0);
    void Close();

    // One datagram of at most kMaxDatagramSize bytes to the dotted address and port.
    bool SendTo(const QString& address, uint16_t port, const char* bytes, int length);

    int32_t Index() const { return m_index; }
    bool Running() const { return m_running.load(std::memory_order_acquire) != 0; }
    QString LocalAddress() const { return m_localAddress; }
    uint16_t LocalPort() const { return m_socket.LocalPort(); }
    QString LastDestination() const { return m_lastDestination; }
    uint16_t LastPort() const { return m_lastPort; }
    const UdpSocket& Socket() const { return m_socket; }

private:
    int32_t m_index;
    DatagramCallback m_callback;
    UdpSocket m_socket;
    std::atomic<int32_t> m_running{0};
    QString m_localAddress;
    QString m_lastDestination;
    uint16_t m_lastPort = 0;
};
