#pragma once
// The PC's network interfaces and their IPv4 addresses.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

struct LocalIPv4 {
    QString address;       // dotted text
    QString interfaceName; // "eth0"
    int interfaceIndex = 0;
    int prefixLength = 0; // the subnet's prefix: 24 for 255.255.255.0

    // Whether an address text lies in this address's subnet.
    bool SubnetHolds(const QString& otherAddress) const;
};

// The dotted text as a 32-bit number in host order; false for anything else.
bool ParseIPv4(const QString& text, uint32_t* value);

// Addresses of interfaces that are up, IPv4 only, loopback left out, in interface
// order (and in the order the interface holds them).
std::vector<LocalIPv4> LocalIPv4Addresses();

// Every IPv4 address of this machine, loopback and interfaces that are down included.
std::vector<LocalIPv4> AllIPv4Addresses();

// The name of every network interface, up or down, loopback included, sorted.
QStringList NetworkInterfaceNames();
