#pragma once
// The PC's network interfaces and their IPv4 addresses.

#include <QString>
#include <QStringList>

#include <vector>

struct LocalIPv4 {
    QString address;       // dotted text
    QString interfaceName; // "eth0"
    int interfaceIndex = 0;
};

// Addresses of interfaces that are up, IPv4 only, loopback left out, in interface
// order (and in the order the interface holds them).
std::vector<LocalIPv4> LocalIPv4Addresses();

// Every IPv4 address of this machine, loopback and interfaces that are down included.
std::vector<LocalIPv4> AllIPv4Addresses();

// The name of every network interface, up or down, loopback included, sorted.
QStringList NetworkInterfaceNames();
