/*
 * Talks to the recorder for the time-zone page over an HTTP connection that each task opens for
 * itself. Load reads the zone list and then the current date-time setting. Apply sets a zone and
 * then asks for manual recording. Fetch wraps each GET in an Answer, and the plain readers turn
 * reply bodies into results.
 */
#include "TimeZoneTask.h"

#include "HttpGet.h"
#include "Job.h"
#include "RecorderReply.h"
#include "RecorderTimeZones.h"

#include <vector>

namespace TimeZoneTask {

namespace {
const QLatin1String kListKey("timezonelist=");

// One request's answer, as far as it came.
struct Answer {
    bool answered = false;
    int status = 0;
    QByteArray body;
};

Answer Fetch(HttpGet& http, const QString& path) {
    // size starts as the buffer's capacity, and the body takes size bytes after the call.
    std::vector<char> buffer(kReplyBufferSize);
    int64_t size = kReplyBufferSize;
    Answer a;
    a.answered = http.GetToBuffer(path, buffer.data(), size);
    if (!a.answered) return a;
    // A failed status query leaves status 0, which Usable takes as below 400, so an answered
    // request with an unknown status still counts.
    if (!http.QueryStatus(a.status)) a.status = 0;
    a.body = QByteArray(buffer.data(), qsizetype(size));
    return a;
}

bool Connect(HttpGet& http, const RecorderWorker::Target& recorder) {
    return http.Connect(recorder.host, recorder.user, recorder.password, kTimeoutMs, false,
                        HttpGet::Peer::LanDevice, recorder.port);
}

bool Usable(const Answer& a) {
    return a.answered && a.status < 400;
}
} // namespace

ZoneList ParseList(const QByteArray& reply) {
    ZoneList list;
    QString text = QString::fromUtf8(reply);
    // This reply means the recorder withheld its list. Load lets it through even with a status of
    // 400 or more, and the built-in list is used.
    if (text.contains(QLatin1String("Access Error"))) {
        list.zones = RecorderTimeZones::BuiltIn();
        list.builtIn = true;
        return list;
    }
    // A leading byte-order mark would stop the key from matching at the start, so it is removed
    // first.
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    text = text.trimmed();
    if (text.startsWith(kListKey)) text.remove(0, kListKey.size());
    for (const QString& piece : text.split(QLatin1Char(';'))) {
        const QString zone = piece.trimmed();
        if (zone.isEmpty()) continue;
        // Example: a reply of 250 entries keeps entries 1 to 200. An empty piece, such as the one
        // after a trailing ";", is skipped before this check and never takes a slot.
        if (list.zones.size() == kMaxZones) break;
        list.zones.append(zone);
    }
    if (list.zones.isEmpty()) { // nothing to choose from: the recorder's numbering as built in
        list.zones = RecorderTimeZones::BuiltIn();
        list.builtIn = true;
    }
    return list;
}

int CurrentZone(const QByteArray& reply, int count) {
    const RecorderReply r(reply);
    if (!r.Has("timezone")) return kNoZone;
    const QByteArray value = r.RawValue("timezone").toByteArray().trimmed();
    bool ok = false;
    const int zone = value.toInt(&ok);
    // With count 50, "12" gives 12, while "0", "51" or a non-number give kNoZone.
    return ok && zone >= 1 && zone <= count ? zone : kNoZone;
}

SetAnswer ReadSetAnswer(bool answered, int status, const QByteArray& body) {
    if (!answered) return SetAnswer::Failed;
    // A body naming 400 Bad Request counts as a refusal even under status 200.
    if (status == 400 || body.contains("400 Bad Request")) return SetAnswer::BadRequest;
    return status < 400 ? SetAnswer::Accepted : SetAnswer::Failed;
}

bool RecordingStarted(bool answered, int status, const QByteArray& body) {
    if (!answered || status >= 400) return false;
    // A recorder that says how recording stands must say that it runs.
    const RecorderReply r(body);
    return !r.Has("record") || r.RawValue("record").trimmed() == "1";
}

Loaded Load(const RecorderWorker::Target& recorder, int language, Job& job) {
    Loaded result;
    HttpGet http(&job.RunFlag());
    if (!Connect(http, recorder)) return result;
    const Answer list = Fetch(http, QStringLiteral("/config/timezonelist?language=%1").arg(language));
    if (!Usable(list) && !list.body.contains("Access Error")) return result;
    result.list = ParseList(list.body);
    // From here the list is kept. A failed read of the setting only leaves kSettingFailed and zone
    // kNoZone.
    result.outcome = Loaded::kSettingFailed;
    const Answer setting = Fetch(http, QStringLiteral("/config/datetime"));
    if (Usable(setting)) {
        result.outcome = Loaded::kLoaded;
        result.zone = CurrentZone(setting.body, int(result.list.zones.size()));
    }
    http.CloseAll();
    return result;
}

Applied Apply(const RecorderWorker::Target& recorder, int zone, Job& job) {
    HttpGet http(&job.RunFlag());
    if (!Connect(http, recorder)) return Applied::kFailed;
    const Answer set = Fetch(http, QStringLiteral("/config/datetime?timezone=%1").arg(zone));
    const SetAnswer answer = ReadSetAnswer(set.answered, set.status, set.body);
    if (answer == SetAnswer::Failed) {
        http.CloseAll();
        return Applied::kFailed;
    }
    // Recording is requested after a refusal as well. Its answer only matters when the zone was
    // accepted.
    const Answer record = Fetch(http, QStringLiteral("/config/manrecord?record=1"));
    http.CloseAll();
    if (answer == SetAnswer::BadRequest) return Applied::kRefused;
    return RecordingStarted(record.answered, record.status, record.body) ? Applied::kDone
                                                                         : Applied::kRecordingFailed;
}

} // namespace TimeZoneTask
