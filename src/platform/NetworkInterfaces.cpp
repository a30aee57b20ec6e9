#include "NetworkInterfaces.h"

#include <algorithm>
#include <cerrno>
#include <mutex>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
std::mutex g_overrideLock;
std::optional<std::vector<LocalIPv4>> g_override;

std::vector<LocalIPv4> ListIPv4(bool usableOnly) {
    std::vector<LocalIPv4> out;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return out;
    for (ifaddrs* it = list; it; it = it->ifa_next) {
        if (!it->ifa_addr || it->ifa_addr->sa_family != AF_INET) continue;
        if (usableOnly && (!(it->ifa_flags & IFF_UP) || (it->ifa_flags & IFF_LOOPBACK))) continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto* in = reinterpret_cast<const sockaddr_in*>(it->ifa_addr);
        if (!inet_ntop(AF_INET, &in->sin_addr, text, sizeof text)) continue;
        // A labelled address ("eth0:1") belongs to the interface before the colon.
        QString name = QString::fromLocal8Bit(it->ifa_name);
        const QString device = name.section(':', 0, 0);
        int prefix = 0;
        if (it->ifa_netmask && it->ifa_netmask->sa_family == AF_INET) {
            const uint32_t mask =
                ntohl(reinterpret_cast<const sockaddr_in*>(it->ifa_netmask)->sin_addr.s_addr);
            prefix = __builtin_popcount(mask);
        }
        out.push_back(
            {QString::fromLatin1(text), name, int(if_nametoindex(device.toLocal8Bit().constData())), prefix});
    }
    freeifaddrs(list);
    std::stable_sort(out.begin(), out.end(), [](const LocalIPv4& a, const LocalIPv4& b) {
        return a.interfaceIndex < b.interfaceIndex;
    });
    return out;
}
} // namespace

bool ParseIPv4(const QString& text, uint32_t* value) {
    const QByteArray bytes = text.toLatin1();
    in_addr addr{};
    // inet_pton takes exactly four dotted decimal parts, nothing more.
    if (text.isEmpty() || bytes.size() != text.size() || inet_pton(AF_INET, bytes.constData(), &addr) != 1)
        return false;
    *value = ntohl(addr.s_addr);
    return true;
}

bool LocalIPv4::SubnetHolds(const QString& otherAddress) const {
    uint32_t own = 0, other = 0;
    if (prefixLength <= 0 || prefixLength > 32 || !ParseIPv4(address, &own) ||
        !ParseIPv4(otherAddress, &other))
        return false;
    const uint32_t mask = prefixLength == 32 ? 0xFFFFFFFFu : ~(0xFFFFFFFFu >> prefixLength);
    return (own & mask) == (other & mask);
}

std::vector<LocalIPv4> LocalIPv4Addresses() {
    {
        std::lock_guard lock(g_overrideLock);
        if (g_override) return *g_override;
    }
    return ListIPv4(true);
}

void OverrideLocalIPv4Addresses(std::optional<std::vector<LocalIPv4>> addresses) {
    std::lock_guard lock(g_overrideLock);
    g_override = std::move(addresses);
}

QString LocalAddressToward(const QString& address, QString* error) {
    uint32_t target = 0;
    if (!ParseIPv4(address, &target)) {
        *error = QStringLiteral("not an IPv4 address");
        return {};
    }
    {
        std::lock_guard lock(g_overrideLock);
        if (g_override) {
            // A replaced list has no routes: the address on the target's subnet, or the first.
            for (const LocalIPv4& local : *g_override)
                if (local.SubnetHolds(address)) return local.address;
            if (!g_override->empty()) return g_override->front().address;
            *error = qt_error_string(ENETUNREACH);
            return {};
        }
    }
    // Connecting a datagram socket only asks the routing table; no packet leaves.
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        *error = qt_error_string(errno);
        return {};
    }
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(9);
    to.sin_addr.s_addr = htonl(target);
    sockaddr_in local{};
    socklen_t length = sizeof local;
    QString found;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) != 0) {
        *error = qt_error_string(errno);
    } else {
        char text[INET_ADDRSTRLEN] = {};
        if (inet_ntop(AF_INET, &local.sin_addr, text, sizeof text)) found = QString::fromLatin1(text);
        if (found.isEmpty() || found == QLatin1String("0.0.0.0")) {
            *error = qt_error_string(ENETUNREACH);
            found.clear();
        }
    }
    ::close(fd);
    return found;
}

std::vector<LocalIPv4> AllIPv4Addresses() {
    return ListIPv4(false);
}

QStringList NetworkInterfaceNames() {
    QStringList names;
    struct if_nameindex* list = if_nameindex();
    if (!list) return names;
    for (struct if_nameindex* it = list; it->if_index != 0 && it->if_name; ++it)
        names << QString::fromLocal8Bit(it->if_name);
    if_freenameindex(list);
    names.sort();
    return names;
}
