#pragma once
// An IPv4 UDP socket with broadcast sending and a receive thread.
//
// A socket bound to one unicast address on Linux never sees datagrams sent to a
// broadcast address, yet devices answer by broadcast. So the socket binds to the
// wildcard address with its own port, sends from its local address, and keeps only
// what arrives on the interface that holds that address: datagrams sent to the local
// address itself or to a broadcast address, as a socket bound to the address would on
// the platform the devices were made for.

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

struct UdpDatagram {
    const char* data = nullptr;
    int size = 0;           // bytes at data
    bool truncated = false; // the datagram was longer than the receive limit and was cut
    uint32_t source = 0;    // sender's address, host byte order
    uint16_t sourcePort = 0;
    uint32_t destination = 0; // the address it was sent to: ours or a broadcast address
    int interfaceIndex = 0;   // the interface it arrived on
};

class UdpSocket {
public:
    // Runs on the receive thread, one datagram at a time.
    using Handler = std::function<void(const UdpDatagram&)>;
    static constexpr int kReceiveLimit = 65535;

    UdpSocket() = default;
    // Closes. Never destroy a socket from its own handler.
    ~UdpSocket();
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;

    // Opens a socket with broadcast sending on and starts the receive thread. An empty
    // localAddress receives on every interface and sends from whatever address the
    // route picks. port 0 lets the system choose. receiveBufferBytes > 0 asks the kernel
    // for that much queue space (above the system's limit where the caller may).
    // False when the address is not one of this machine's or the port is taken.
    bool Open(const QString& localAddress, uint16_t port, Handler handler, int receiveBufferBytes = 0);

    // Wakes the receive thread through its stop signal, joins it and closes the socket.
    // Called from the handler itself it only stops the thread; the socket is closed
    // by the next Open or the destructor.
    void Close();

    bool IsOpen() const { return m_fd >= 0; }

    // One datagram to address:port (host byte order), leaving from the local address
    // given to Open, or from `from` when that is not 0. True when the whole datagram
    // was handed to the network.
    bool SendTo(uint32_t address, uint16_t port, const void* data, int size, uint32_t from = 0);

    uint16_t LocalPort() const { return m_port; }
    uint32_t LocalAddress() const { return m_localAddress; }
    // The queue space the kernel granted (it counts its own overhead in it).
    int ReceiveBufferBytes() const;
    // Datagrams the kernel dropped because the receive queue was full.
    uint32_t KernelDrops() const { return m_kernelDrops.load(std::memory_order_relaxed); }

private:
    void ReceiveLoop();
    void Join();

    int m_fd = -1;
    int m_stopFd = -1;
    uint16_t m_port = 0;
    uint32_t m_localAddress = 0;
    int m_interfaceIndex = 0;
    std::vector<uint32_t> m_hostAddresses; // every unicast address of this machine at Open
    Handler m_handler;
    std::thread m_thread;
    std::atomic<int32_t> m_stop{0};
    std::atomic<uint32_t> m_kernelDrops{0};
};

// Dotted text <-> address in host byte order.
bool ParseIpv4(const QString& text, uint32_t* address);
QString Ipv4Text(uint32_t address);
constexpr uint32_t kLimitedBroadcast = 0xFFFFFFFFu;
