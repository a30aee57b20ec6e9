#pragma once
// What the camera page decides about its list without a widget: the cameras read from
// the recorder's texts, a camera's address and port, which rows may be ticked, which
// password overlay a camera needs, and the choices remembered across searches.

#include "CameraRecord.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace CameraChoice {

constexpr int kMaxTicked = 9;
constexpr uint16_t kDefaultPort = 80;

// "192.0.2.40:8080" -> host and port. Without ":", or with a port part that is 0,
// negative, out of range or not a number, the port is 80.
struct HostPort {
    QString host;
    uint16_t port = kDefaultPort;
};
HostPort SplitAddress(const QString& address);

// One record per text, in order (a text with no ";" fills field 0 only).
std::vector<CameraRecord> ReadCameraTexts(const QStringList& texts);

// One list row as the page keeps it, beside the camera record of the same index.
struct Row {
    bool ticked = false;
    bool verified = false; // the password is known: the camera icon shows
};

// A row shows the camera icon once its password is known or the recorder reports
// the factory account for it.
bool Verified(const CameraRecord& record);
int TickedCount(const std::vector<Row>& rows);
// An unticked row may be ticked while fewer than nine are; every unticked row is
// greyed while nine are.
bool CanTick(const std::vector<Row>& rows);

// What ticking an unticked row needs.
enum class TickNeed {
    None,           // the password is known: tick at once
    EnterPassword,  // ask for the camera's password
    CreatePassword, // the camera is in its factory state: create one
};
TickNeed NeedOnTick(const CameraRecord& record, const Row& row);

// A camera whose password was known, remembered across searches by its hostId, so
// that a camera that comes back (even at another address) keeps its tick and password.
struct Remembered {
    QString ip;
    QString hostId;
    bool ticked = false;
    QString password;
};
// Before a new search: every verified row whose record holds a password is remembered
// (or its earlier entry updated).
void Remember(std::vector<Remembered>& remembered, const std::vector<CameraRecord>& records,
              const std::vector<Row>& rows);
// After a search: rows for the new records, with remembered ticks and passwords
// restored (the password into the record, which becomes known). Never more than nine
// ticks.
std::vector<Row> Restore(const std::vector<Remembered>& remembered, std::vector<CameraRecord>& records);

} // namespace CameraChoice
