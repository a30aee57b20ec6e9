#pragma once
// What the time-zone page does away from its window: it reads the recorder's list of
// zones and its current setting, and it sets the chosen zone and starts recording. Both
// run on a page task's thread over an HTTP connection of their own; the readings of the
// replies are plain functions, so that tables can test them.

#include "RecorderWorker.h"

#include <QByteArray>
#include <QStringList>

class Job;

namespace TimeZoneTask {

// The page keeps at most this many zones; a zone number beyond them is no choice.
constexpr int kMaxZones = 200;
constexpr int kNoZone = -1;
constexpr int kTimeoutMs = 6000;
constexpr int kReplyBufferSize = 64000;

struct ZoneList {
    QStringList zones; // entry n is time zone n + 1
    bool builtIn = false;
};

// The reply to /config/timezonelist, which comes in UTF-8 (the recorder's other replies
// are 8-bit): "timezonelist=" and entries split by ";". Blanks and line ends around an
// entry are dropped, and so are empty entries; entries beyond kMaxZones are not kept. A
// reply that says "Access Error", or one without any entry, gives the built-in list.
ZoneList ParseList(const QByteArray& reply);
// The "timezone" value of /config/datetime when it numbers one of count zones, else kNoZone.
int CurrentZone(const QByteArray& reply, int count);

// What a recorder's answer to setting the zone means.
enum class SetAnswer { Accepted, BadRequest, Failed };
// answered: a response came; status: its HTTP status.
SetAnswer ReadSetAnswer(bool answered, int status, const QByteArray& body);
// Whether the answer to /config/manrecord?record=1 says that recording runs.
bool RecordingStarted(bool answered, int status, const QByteArray& body);

struct Loaded {
    enum Outcome { kLoaded, kListFailed, kSettingFailed };
    Outcome outcome = kListFailed;
    ZoneList list;
    int zone = kNoZone;
};
// Reads the list (language: the recorder's code of the wizard's language) and the
// current setting. A connection that cannot be made fails the list.
Loaded Load(const RecorderWorker::Target& recorder, int language, Job& job);

enum class Applied {
    kDone,            // the zone is set and recording runs
    kFailed,          // no connection, or the request failed: nothing is known to be set
    kRefused,         // "400 Bad Request": the recorder refused the zone
    kRecordingFailed, // the zone is set, recording did not start
};
// Sets zone (1-based), then starts recording; recording is started after a refusal too.
Applied Apply(const RecorderWorker::Target& recorder, int zone, Job& job);

} // namespace TimeZoneTask
