/*
 * Pure list logic for the camera page. Records are parsed from the recorder's texts, each gets a
 * Row of flags, and Remember and Restore carry the user's ticks and verified passwords from one
 * search's rows to the next. Restore writes remembered passwords back into the records it is
 * given, so the page must use those records after the call. Ticks are capped at kMaxTicked,
 * counting cameras the recorder holds and new ones together.
 */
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

bool OnRecorder(const CameraRecord& record) {
    // A substring test: a "1" anywhere in the field counts.
    return record.addedFlag.contains(QLatin1Char('1'));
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
    // The order matters. A verified row with a password in hand ticks at once, then a
    // known-password flag does. Only then does the account decide; an empty account means the
    // camera's existing password must be entered.
    if (row.verified && !record.password.isEmpty()) return TickNeed::None;
    if (record.passwordKnown) return TickNeed::None;
    // A reported password or no account at all: the camera has a password of its own.
    if (!record.password.isEmpty() || record.account.isEmpty()) return TickNeed::EnterPassword;
    return TickNeed::CreatePassword;
}

namespace {
// The same camera: by hostId, or by address for a camera that has none.
bool SameCamera(const Remembered& e, const CameraRecord& r) {
    // When either side has a hostId they must match exactly, so an entry with a hostId never
    // matches an address-only record. Two empty ips never match.
    if (!e.hostId.isEmpty() || !r.hostId.isEmpty()) return e.hostId == r.hostId;
    return !e.ip.isEmpty() && e.ip == r.ip;
}
} // namespace

void Remember(std::vector<Remembered>& remembered, const std::vector<CameraRecord>& records,
              const std::vector<Row>& rows) {
    for (size_t i = 0; i < rows.size() && i < records.size(); ++i) {
        const CameraRecord& r = records[i];
        if (r.hostId.isEmpty() && r.ip.isEmpty()) continue;
        const bool known = rows[i].verified && !r.password.isEmpty();
        Remembered* entry = nullptr;
        // There is no break: when several entries match, the last one is the one updated.
        for (Remembered& e : remembered)
            if (SameCamera(e, r)) entry = &e;
        // Nothing to keep for a camera the user never touched and cannot have.
        if (!entry && !known && !rows[i].ticked && !rows[i].onRecorder) continue;
        if (!entry) entry = &remembered.emplace_back();
        entry->ip = r.ip;
        entry->hostId = r.hostId;
        entry->ticked = rows[i].ticked;
        // An unverified password never overwrites one remembered earlier.
        if (known) entry->password = r.password;
    }
}

std::vector<Row> Restore(const std::vector<Remembered>& remembered, std::vector<CameraRecord>& records) {
    std::vector<Row> rows(records.size());
    std::vector<const Remembered*> choice(records.size(), nullptr);
    for (size_t i = 0; i < records.size(); ++i) {
        CameraRecord& r = records[i];
        rows[i].verified = Verified(r);
        rows[i].onRecorder = OnRecorder(r);
        rows[i].ticked = rows[i].onRecorder;
        for (const Remembered& e : remembered) {
            if (!SameCamera(e, r)) continue;
            choice[i] = &e;
            if (!e.password.isEmpty()) {
                r.password = e.password;
                r.passwordKnown = 1;
                rows[i].verified = true;
            }
            // A kept camera the user unticked stays unticked.
            if (rows[i].onRecorder) rows[i].ticked = e.ticked;
            break;
        }
    }
    // New ticks after the kept cameras, up to nine in all.
    int ticked = TickedCount(rows);
    for (size_t i = 0; i < records.size(); ++i) {
        if (rows[i].onRecorder || !choice[i] || !choice[i]->ticked || ticked >= kMaxTicked) continue;
        rows[i].ticked = true;
        ++ticked;
    }
    return rows;
}

} // namespace CameraChoice
