#include "RecorderListing.h"

#include <QHash>
#include <QSet>

namespace RecorderListing {

namespace {
const QString kNoAddress = QStringLiteral("0.0.0.0");

bool IsLinkLocal(const QString& address) {
    uint32_t value = 0;
    return ParseIPv4(address, &value) && (value >> 16) == 0xA9FE; // 169.254.0.0/16
}

bool OnOurSubnet(const QString& address, const std::vector<LocalIPv4>& locals) {
    for (const LocalIPv4& local : locals)
        if (local.SubnetHolds(address)) return true;
    return false;
}

// Without a single known subnet nothing can be said about reachability.
bool SubnetsKnown(const std::vector<LocalIPv4>& locals) {
    for (const LocalIPv4& local : locals)
        if (local.prefixLength > 0) return true;
    return false;
}
} // namespace

bool IsDeviceAddress(const QString& text) {
    uint32_t value = 0;
    if (!ParseIPv4(text.trimmed(), &value)) return false;
    const uint32_t first = value >> 24;
    return value != 0 && value != 0xFFFFFFFFu && first != 0 && first != 127 && first < 224;
}

QString NetworkText(const LocalIPv4& local) {
    uint32_t value = 0;
    if (local.prefixLength <= 0 || local.prefixLength > 32 || !ParseIPv4(local.address, &value))
        return local.address;
    const uint32_t mask = local.prefixLength == 32 ? 0xFFFFFFFFu : ~(0xFFFFFFFFu >> local.prefixLength);
    const uint32_t net = value & mask;
    return QStringLiteral("%1.%2.%3.%4/%5")
        .arg(net >> 24)
        .arg((net >> 16) & 0xFF)
        .arg((net >> 8) & 0xFF)
        .arg(net & 0xFF)
        .arg(local.prefixLength);
}

Listing Build(const std::vector<RecorderRecord>& records, const std::vector<LocalIPv4>& locals) {
    Listing out;
    // Every MAC that reports each address, whatever the device's model.
    QHash<QString, QStringList> macsByAddress;
    QSet<QString> withoutAddress;
    for (const RecorderRecord& r : records) {
        const QString address = r.IpText();
        const QString mac = r.MacText();
        if (address == kNoAddress) {
            if (r.ModelText() == kServedModel) withoutAddress.insert(mac);
            continue;
        }
        QStringList& macs = macsByAddress[address];
        if (!macs.contains(mac)) macs.append(mac);
    }
    out.withoutAddress = int(withoutAddress.size());

    // One row per recorder (address and MAC): a recorder heard on several of the
    // computer's addresses answers each of them. Its row keeps the reply heard on an
    // address whose subnet holds the recorder's, else the first; a recorder asked by its
    // address counts as asked.
    const bool subnetsKnown = SubnetsKnown(locals);
    auto heardOnItsSubnet = [&locals](const RecorderRecord& r) {
        return r.interfaceIndex >= 0 && size_t(r.interfaceIndex) < locals.size() &&
               locals[size_t(r.interfaceIndex)].SubnetHolds(r.IpText());
    };
    QHash<QString, size_t> rowOf; // "address mac" -> index in out.rows
    std::vector<bool> directed;
    for (size_t i = 0; i < records.size(); ++i) {
        const RecorderRecord& r = records[i];
        if (r.ModelText() != kServedModel || r.IpText() == kNoAddress) continue;
        const QString key = r.IpText() + QLatin1Char(' ') + r.MacText();
        const auto seen = rowOf.constFind(key);
        if (seen != rowOf.constEnd()) {
            Row& row = out.rows[*seen];
            directed[*seen] = directed[*seen] || r.directed;
            if (!heardOnItsSubnet(records[size_t(row.record)]) && heardOnItsSubnet(r)) row.record = int(i);
            continue;
        }
        rowOf.insert(key, out.rows.size());
        out.rows.push_back(Row{int(i), r.IpText(), r.MacText(), Problem::None, {}});
        directed.push_back(r.directed);
    }

    for (size_t n = 0; n < out.rows.size(); ++n) {
        Row& row = out.rows[n];
        const RecorderRecord& r = records[size_t(row.record)];
        const QStringList& macs = macsByAddress[row.address];
        if (macs.size() > 1) {
            row.problem = Problem::AddressConflict;
            row.detail = macs.front() == row.mac ? macs.at(1) : macs.front();
        } else if (!directed[n] && subnetsKnown && !OnOurSubnet(row.address, locals)) {
            // A recorder that answered a search sent to its own address has a route to it.
            if (IsLinkLocal(row.address)) {
                row.problem = Problem::LinkLocal;
            } else {
                row.problem = Problem::OutsideSubnet;
                const int heard = r.interfaceIndex;
                row.detail = heard >= 0 && size_t(heard) < locals.size() ? NetworkText(locals[size_t(heard)])
                                                                         : NetworkText(locals.front());
            }
        }
    }
    return out;
}

} // namespace RecorderListing
