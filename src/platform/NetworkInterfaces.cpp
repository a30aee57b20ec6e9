/*
 * Lists this machine's IPv4 addresses through getifaddrs and can leave out interfaces that are
 * down or loopback. Each address becomes dotted text, with the interface index taken from the name
 * before any colon and the prefix length from the netmask. The list is then stable-sorted by
 * index. ParseIPv4 turns text into host-order numbers, which SubnetHolds masks and compares.
 */
#include "NetworkInterfaces.h"

#include <algorithm>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace {
std::vector<LocalIPv4> ListIPv4(bool usableOnly) {
    std::vector<LocalIPv4> out;
    ifaddrs* list = nullptr;
    // If getifaddrs fails, the result is an empty list with no error reported.
    if (getifaddrs(&list) != 0) return out;
    for (ifaddrs* it = list; it; it = it->ifa_next) {
        // Entries with no address, or whose address is not IPv4, are skipped.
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
    // The sort is stable, so addresses of one interface keep the order getifaddrs gave them.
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
    // A prefix of 0 means no IPv4 netmask was found, so no address is in the subnet.
    if (prefixLength <= 0 || prefixLength > 32 || !ParseIPv4(address, &own) ||
        !ParseIPv4(otherAddress, &other))
        return false;
    // A prefix of 32 is handled apart because shifting a 32-bit value by 32 is undefined. For
    // prefix 24, 0xFFFFFFFF >> 24 is 0xFF, and its complement is 0xFFFFFF00.
    const uint32_t mask = prefixLength == 32 ? 0xFFFFFFFFu : ~(0xFFFFFFFFu >> prefixLength);
    return (own & mask) == (other & mask);
}

std::vector<LocalIPv4> LocalIPv4Addresses() {
    return ListIPv4(true);
}

std::vector<LocalIPv4> AllIPv4Addresses() {
    return ListIPv4(false);
}

QStringList NetworkInterfaceNames() {
    QStringList names;
    struct if_nameindex* list = if_nameindex();
    if (!list) return names;
    // The array if_nameindex returns ends at an entry whose index is 0.
    for (struct if_nameindex* it = list; it->if_index != 0 && it->if_name; ++it)
        names << QString::fromLocal8Bit(it->if_name);
    if_freenameindex(list);
    names.sort();
    return names;
}
