#include "CameraChoice.h"

namespace CameraChoice {

HostPort SplitAddress(const QString& address) {
    const qsizetype colon = address.indexOf(QLatin1Char(':'));
    if (colon < 0) return {address.trimmed(), kDefaultPort};
    bool ok = false;
    const int port = address.mid(colon + 1).trimmed().toInt(&ok);
    return {address.left(colon).trimmed(), ok && port > 0 && port <= 65535 ? uint16_t(port) : kDefaultPort};
}

std::vector<CameraRecord> ReadCameraTexts(const QStringList& texts) {
    std::vector<CameraRecord> records;
    records.reserve(size_t(texts.size()));
    for (const QString& text : texts)
        records.push_back(CameraRecord::FromText(text));
    return records;
}

bool Verified(const CameraRecord& record) {
    return record.passwordKnown != 0 || record.account == QLatin1String("admin");
}

int TickedCount(const std::vector<Row>& rows) {
    int n = 0;
    for (const Row& row : rows)
        n += row.ticked ? 1 : 0;
    return n;
}

bool CanTick(const std::vector<Row>& rows) {
    return TickedCount(rows) < kMaxTicked;
}

TickNeed NeedOnTick(const CameraRecord& record, const Row& row) {
    if (row.verified && !record.password.isEmpty()) return TickNeed::None;
    if (record.passwordKnown) return TickNeed::None;
    // A reported password or no account at all: the camera has a password of its own.
    if (!record.password.isEmpty() || record.account.isEmpty()) return TickNeed::EnterPassword;
    return TickNeed::CreatePassword;
}

void Remember(std::vector<Remembered>& remembered, const std::vector<CameraRecord>& records,
              const std::vector<Row>& rows) {
    for (size_t i = 0; i < rows.size() && i < records.size(); ++i) {
        const CameraRecord& r = records[i];
        if (!rows[i].verified || r.password.isEmpty() || r.hostId.isEmpty()) continue;
        Remembered* entry = nullptr;
        for (Remembered& e : remembered)
            if (e.hostId == r.hostId) entry = &e;
        if (!entry) entry = &remembered.emplace_back();
        entry->ip = r.ip;
        entry->hostId = r.hostId;
        entry->ticked = rows[i].ticked;
        entry->password = r.password;
    }
}

std::vector<Row> Restore(const std::vector<Remembered>& remembered, std::vector<CameraRecord>& records) {
    std::vector<Row> rows(records.size());
    int ticked = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        CameraRecord& r = records[i];
        rows[i].verified = Verified(r);
        for (const Remembered& e : remembered) {
            if (e.hostId.isEmpty() || e.hostId != r.hostId) continue;
            r.password = e.password;
            r.passwordKnown = 1;
            rows[i].verified = true;
            if (e.ticked && ticked < kMaxTicked) {
                rows[i].ticked = true;
                ++ticked;
            }
            break;
        }
    }
    return rows;
}

} // namespace CameraChoice
