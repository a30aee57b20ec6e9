/*
 * Opens an IPv4 UDP socket bound to the wildcard address and runs a receive thread that reads
 * datagrams in batches and hands each one that passes the interface filter to the handler. Open
 * clears all earlier state, records this machine's addresses and the interface of the chosen local
 * address, then creates the socket and an eventfd stop signal before starting the thread. Close
 * sets m_stop and writes the eventfd so a thread blocked in poll wakes up. SendTo shares the
 * descriptor and sets its source address through IP_PKTINFO. m_kernelDrops is written by the
 * receive thread and read with relaxed ordering.
 */
#include "UdpSocket.h"

#include "NetworkInterfaces.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// Datagrams handled per wake-up before the stop signal is looked at again.
constexpr int kBatch = 64;

// Closes only a valid descriptor and always leaves -1, so the repeated calls in Open, Close and
// the destructor never close a number twice.
void CloseFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

bool SetInt(int fd, int level, int name, int value) {
    return setsockopt(fd, level, name, &value, sizeof value) == 0;
}
} // namespace

bool ParseIpv4(const QString& text, uint32_t* address) {
    in_addr in{};
    if (inet_pton(AF_INET, text.toLatin1().constData(), &in) != 1) return false;
    *address = ntohl(in.s_addr);
    return true;
}

QString Ipv4Text(uint32_t address) {
    return QStringLiteral("%1.%2.%3.%4")
        .arg(address >> 24)
        .arg((address >> 16) & 0xFF)
        .arg((address >> 8) & 0xFF)
        .arg(address & 0xFF);
}

// Close returns early when it runs on the receive thread, so Join and both CloseFd calls repeat
// its work for that case.
UdpSocket::~UdpSocket() {
    Close();
    Join();
    CloseFd(m_fd);
    CloseFd(m_stopFd);
}

bool UdpSocket::Open(const QString& localAddress, uint16_t port, Handler handler, int receiveBufferBytes) {
    // Any earlier session is stopped, joined and closed before anything else is touched, because
    // the thread reads the members reset below.
    Close();
    Join();
    CloseFd(m_fd);
    CloseFd(m_stopFd);
    m_localAddress = 0;
    m_interfaceIndex = 0;
    m_hostAddresses.clear();
    m_kernelDrops.store(0, std::memory_order_relaxed);

    // Every parsable local address is kept, and the receive filter uses this list to reject
    // datagrams aimed at another address of this machine.
    const std::vector<LocalIPv4> host = AllIPv4Addresses();
    for (const LocalIPv4& a : host) {
        uint32_t value = 0;
        if (ParseIpv4(a.address, &value)) m_hostAddresses.push_back(value);
    }
    // An empty address leaves m_interfaceIndex at 0, which turns the receive filter off.
    if (!localAddress.isEmpty()) {
        if (!ParseIpv4(localAddress, &m_localAddress)) return false;
        // The match is made on text: m_localAddress is printed back in canonical form and compared
        // with each listed address.
        const auto it = std::find_if(host.begin(), host.end(), [&](const LocalIPv4& a) {
            return a.address == Ipv4Text(m_localAddress);
        });
        // An unknown address, or one without an interface index, fails with EADDRNOTAVAIL, and
        // LocalAddress then reports 0.
        if (it == host.end() || it->interfaceIndex == 0) {
            errno = EADDRNOTAVAIL;
            m_localAddress = 0;
            return false;
        }
        m_interfaceIndex = it->interfaceIndex;
    }

    m_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (m_fd < 0) return false;
    // IP_PKTINFO makes every received datagram carry its destination and interface, which the
    // filter needs, so both options must succeed.
    bool ok = SetInt(m_fd, SOL_SOCKET, SO_BROADCAST, 1) && SetInt(m_fd, IPPROTO_IP, IP_PKTINFO, 1);
    SetInt(m_fd, SOL_SOCKET, SO_RXQ_OVFL, 1); // drop counts are only informative
    if (ok && receiveBufferBytes > 0) {
        // Past net.core.rmem_max only with CAP_NET_ADMIN; otherwise take what is allowed.
        if (!SetInt(m_fd, SOL_SOCKET, SO_RCVBUFFORCE, receiveBufferBytes))
            SetInt(m_fd, SOL_SOCKET, SO_RCVBUF, receiveBufferBytes);
    }
    // The socket binds to INADDR_ANY so that broadcasts reach it; the local address serves only as
    // the send source and as the filter.
    sockaddr_in bindAddress{};
    bindAddress.sin_family = AF_INET;
    bindAddress.sin_port = htons(port);
    bindAddress.sin_addr.s_addr = htonl(INADDR_ANY);
    ok = ok && ::bind(m_fd, reinterpret_cast<sockaddr*>(&bindAddress), sizeof bindAddress) == 0;
    socklen_t length = sizeof bindAddress;
    // getsockname reads back the port the system chose when port was 0.
    ok = ok && getsockname(m_fd, reinterpret_cast<sockaddr*>(&bindAddress), &length) == 0;
    if (ok) m_stopFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    // errno is saved before the closes can overwrite it, so the caller sees the cause of the
    // failure.
    if (!ok || m_stopFd < 0) {
        const int error = errno;
        CloseFd(m_fd);
        CloseFd(m_stopFd);
        errno = error;
        return false;
    }
    m_port = ntohs(bindAddress.sin_port);
    m_handler = std::move(handler);
    // A stop flag left over from the last Close would otherwise end the new loop at once.
    m_stop.store(0, std::memory_order_release);
    m_thread = std::thread([this] { ReceiveLoop(); });
    return true;
}

void UdpSocket::Close() {
    if (m_thread.joinable()) {
        m_stop.store(1, std::memory_order_release);
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(m_stopFd, &one, sizeof one);
        // Joining from the handler would wait on this very thread, so Close leaves the thread
        // joinable and both descriptors open.
        if (m_thread.get_id() == std::this_thread::get_id()) return;
        Join();
    }
    CloseFd(m_fd);
    CloseFd(m_stopFd);
}

void UdpSocket::Join() {
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id()) m_thread.join();
}

bool UdpSocket::SendTo(uint32_t address, uint16_t port, const void* data, int size, uint32_t from) {
    if (m_fd < 0 || size < 0) return false;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(address);
    iovec iov{const_cast<void*>(data), size_t(size)};
    msghdr msg{};
    msg.msg_name = &to;
    msg.msg_namelen = sizeof to;
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(in_pktinfo))] = {};
    // `from` wins over the address given to Open; when both are 0, no control message is attached
    // and the route picks the source.
    const uint32_t source = from ? from : m_localAddress;
    if (source) {
        msg.msg_control = control;
        msg.msg_controllen = sizeof control;
        cmsghdr* c = CMSG_FIRSTHDR(&msg);
        c->cmsg_level = IPPROTO_IP;
        c->cmsg_type = IP_PKTINFO;
        c->cmsg_len = CMSG_LEN(sizeof(in_pktinfo));
        in_pktinfo info{};
        info.ipi_spec_dst.s_addr = htonl(source); // the source address; the route picks the interface
        std::memcpy(CMSG_DATA(c), &info, sizeof info);
    }
    // Only EINTR is retried; any other error or a short send returns false.
    ssize_t sent;
    do {
        sent = ::sendmsg(m_fd, &msg, 0);
    } while (sent < 0 && errno == EINTR);
    return sent == size;
}

int UdpSocket::ReceiveBufferBytes() const {
    int value = 0;
    socklen_t length = sizeof value;
    if (m_fd < 0 || getsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &value, &length) != 0) return 0;
    return value;
}

void UdpSocket::ReceiveLoop() {
    // A single buffer is reused for every datagram, so d.data is valid only during the handler
    // call.
    std::vector<char> buffer(kReceiveLimit);
    pollfd fds[2] = {{m_fd, POLLIN, 0}, {m_stopFd, POLLIN, 0}};
    while (!m_stop.load(std::memory_order_acquire)) {
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        // Any event on the stop descriptor ends the loop, even when datagrams are still queued.
        if (fds[1].revents) break;
        if (fds[0].revents & POLLNVAL) break;
        // m_stop is checked before each read, so Close waits for at most the datagram in hand.
        for (int i = 0; i < kBatch && !m_stop.load(std::memory_order_acquire); ++i) {
            sockaddr_in from{};
            iovec iov{buffer.data(), buffer.size()};
            alignas(cmsghdr) char control[CMSG_SPACE(sizeof(in_pktinfo)) + CMSG_SPACE(sizeof(uint32_t))];
            msghdr msg{};
            msg.msg_name = &from;
            msg.msg_namelen = sizeof from;
            msg.msg_iov = &iov;
            msg.msg_iovlen = 1;
            msg.msg_control = control;
            msg.msg_controllen = sizeof control;
            // MSG_DONTWAIT ends the batch as soon as the queue is empty instead of blocking here.
            const ssize_t n = ::recvmsg(m_fd, &msg, MSG_DONTWAIT);
            if (n < 0) {
                // Each retry after EINTR still uses up one of the kBatch turns.
                if (errno == EINTR) continue;
                break; // nothing left, or an error report of an earlier send: wait again
            }
            UdpDatagram d;
            d.data = buffer.data();
            d.size = int(n);
            d.truncated = (msg.msg_flags & MSG_TRUNC) != 0;
            d.source = ntohl(from.sin_addr.s_addr);
            d.sourcePort = ntohs(from.sin_port);
            // destination and interfaceIndex stay 0 when no IP_PKTINFO message is present.
            for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c)) {
                if (c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_PKTINFO) {
                    in_pktinfo info;
                    std::memcpy(&info, CMSG_DATA(c), sizeof info);
                    d.destination = ntohl(info.ipi_addr.s_addr);
                    d.interfaceIndex = info.ipi_ifindex;
                } else if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SO_RXQ_OVFL) {
                    uint32_t drops;
                    std::memcpy(&drops, CMSG_DATA(c), sizeof drops);
                    // The kernel reports a running total, so the value is stored rather than
                    // added.
                    m_kernelDrops.store(drops, std::memory_order_relaxed);
                }
            }
            if (m_interfaceIndex) {
                // Only what a socket bound to the local address would see: arrived on its
                // interface, and aimed at it or at a broadcast address, not at another
                // address of this machine.
                if (d.interfaceIndex != m_interfaceIndex) continue;
                // Any destination not in m_hostAddresses passes, broadcasts included. Example:
                // with local address A and another host address B on the same interface, a
                // datagram to A or to a broadcast address passes, while one to B is skipped.
                if (d.destination != m_localAddress &&
                    std::find(m_hostAddresses.begin(), m_hostAddresses.end(), d.destination) !=
                        m_hostAddresses.end())
                    continue;
            }
            // Without a handler, datagrams are still read and then discarded.
            if (m_handler) m_handler(d);
        }
    }
}
