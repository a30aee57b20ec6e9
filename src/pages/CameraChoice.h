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
    bool verified = false;   // the password is known: the camera icon shows
    bool onRecorder = false; // the recorder holds the camera already
};

// Whether the recorder reports that it holds the camera (field 0 contains "1").
bool OnRecorder(const CameraRecord& record);

// A row shows the camera icon once its password is known or the recorder reports
// the factory account for it.
bool Verified(const CameraRecord& record);
// The ticked rows: cameras kept on the recorder and new ones alike count towards nine.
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

// The user's choice for a camera, remembered across searches by its hostId (its address
// when it has none), so that a camera that comes back (even at another address) keeps
// its tick, or its untick, and its known password.
struct Remembered {
    QString ip;
    QString hostId;
    bool ticked = false;
    QString password; // empty unless it was verified
};
// Before a new search: every row that is ticked, on the recorder or verified is
// remembered (or its earlier entry updated), with its password when it was verified.
void Remember(std::vector<Remembered>& remembered, const std::vector<CameraRecord>& records,
              const std::vector<Row>& rows);
// After a search: rows for the new records. Cameras the recorder holds are ticked, so
// that nothing is removed that the user did not untick; remembered ticks and unticks and
// passwords are restored (the password into the record, which becomes known). New
// ticks stop at nine, counting the cameras the recorder keeps.
std::vector<Row> Restore(const std::vector<Remembered>& remembered, std::vector<CameraRecord>& records);

} // namespace CameraChoice
