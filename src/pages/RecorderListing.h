#pragma once
// What the recorder list shows of a search: one row per recorder of the served model (by
// address and MAC: a recorder heard on two of the computer's addresses is listed once),
// and, for each row, whether this computer can reach the recorder at the address it
// reports.
// Plain data in, plain data out, so that a table can test every case.

#include "NetworkInterfaces.h"
#include "RecorderRecord.h"

#include <QString>

#include <vector>

namespace RecorderListing {

inline const QString kServedModel = QStringLiteral("VQR-7410");

enum class Problem {
    None,
    AddressConflict, // another device (another MAC) reports the same address
    LinkLocal,       // 169.254.x.x: it found no DHCP server, and no address of ours is link-local
    OutsideSubnet,   // its address lies outside every subnet of the computer's addresses
};

struct Row {
    int record = -1; // index in the search's records: the reply the row stands for
    QString address;
    QString mac;
    Problem problem = Problem::None;
    // OutsideSubnet: the network of the computer's address that heard the recorder
    // ("192.0.2.0/24"). AddressConflict: the other device's MAC.
    QString detail;
};

struct Listing {
    std::vector<Row> rows;
    // Recorders of the served model that reported 0.0.0.0 (each counted once, by MAC).
    int withoutAddress = 0;
};

// records: the search's records in their order; locals: the computer's addresses the
// search went out from (by interface index, as the records name them).
Listing Build(const std::vector<RecorderRecord>& records, const std::vector<LocalIPv4>& locals);

// A typed address a search may be sent to: four decimal fields (blanks around them
// ignored) naming one device, so not 0.0.0.0, loopback, multicast or 255.255.255.255.
bool IsDeviceAddress(const QString& text);

// "192.0.2.0/24" for 192.0.2.10 with prefix 24; the address alone without a prefix.
QString NetworkText(const LocalIPv4& local);

} // namespace RecorderListing
