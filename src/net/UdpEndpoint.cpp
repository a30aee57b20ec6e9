/*
 * Binds a socket to a local address and hands each datagram to a callback, cut to the protocol's
 * maximum size. SendTo rejects bad lengths and addresses before sending and remembers the last
 * destination.
 */
#include "UdpEndpoint.h"

#include "DiscoveryProtocol.h"

#include <algorithm>

UdpEndpoint::UdpEndpoint(int32_t index, DatagramCallback callback)
    : m_index(index), m_callback(std::move(callback)) {}

bool UdpEndpoint::Open(const QString& localAddress, int receiveBufferBytes) {
    // Reopening closes the previous socket first.
    Close();
    const bool ok = m_socket.Open(
        localAddress, 0,
        [this](const UdpDatagram& d) {
            // Without a callback, datagrams are received and discarded.
            if (!m_callback) return;
            // The protocol's datagrams fit in 1024 bytes; keep no more of a longer one.
            UdpDatagram cut = d;
            cut.size = std::min(d.size, Discovery::kMaxDatagramSize);
            // A 1500-byte datagram, for instance, arrives with size kMaxDatagramSize and truncated
            // set.
            cut.truncated = d.truncated || d.size > cut.size;
            m_callback(*this, cut);
        },
        receiveBufferBytes);
    if (!ok) return false;
    // The address and the running flag are set only after the socket opened.
    m_localAddress = localAddress;
    m_running.store(1, std::memory_order_release);
    return true;
}

void UdpEndpoint::Close() {
    m_running.store(0, std::memory_order_release);
    m_socket.Close();
}

bool UdpEndpoint::SendTo(const QString& address, uint16_t port, const char* bytes, int length) {
    uint32_t to = 0;
    // A negative or oversized length, or an address that does not parse, returns false without
    // sending and without updating the last destination.
    if (length < 0 || length > Discovery::kMaxDatagramSize || !ParseIpv4(address, &to)) return false;
    m_lastDestination = address;
    m_lastPort = port;
    return m_socket.SendTo(to, port, bytes, length);
}
