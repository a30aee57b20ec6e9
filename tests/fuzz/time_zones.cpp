// The time-zone page's readings of the recorder's replies (TimeZoneTask): the zone list
// of /config/timezonelist, the current zone of /config/datetime and the answers to
// setting a zone and starting recording. The bytes stand for each of these replies in
// turn. Properties:
// - the list holds 1..200 zones, none empty, none with blanks around it or a ";" inside;
//   it is the built-in list exactly when the reply says "Access Error" or names no zone,
//   and otherwise the reply's first 200 non-empty entries (against a reading written
//   here); written out again as a reply it reads back the same;
// - the current zone is one of the listed zones or none, for any count of zones;
// - the readings answer the same for the same reply.

#include "FuzzCheck.h"
#include "RecorderTimeZones.h"
#include "TimeZoneTask.h"

namespace {
// The entries of a list reply, read by hand: the text after the key, split at ";".
QStringList ReferenceEntries(const QByteArray& reply) {
    QString text = QString::fromUtf8(reply);
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    text = text.trimmed();
    if (text.startsWith(QLatin1String("timezonelist="))) text = text.mid(13);
    QStringList entries;
    for (const QString& piece : text.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!piece.trimmed().isEmpty() && entries.size() < TimeZoneTask::kMaxZones)
            entries.append(piece.trimmed());
    return entries;
}

void CheckList(const QByteArray& reply) {
    const TimeZoneTask::ZoneList list = TimeZoneTask::ParseList(reply);
    const QStringList& zones = list.zones;
    FUZZ_CHECK_SHOW(!zones.isEmpty() && zones.size() <= TimeZoneTask::kMaxZones, reply);
    const bool refused = QString::fromUtf8(reply).contains(QLatin1String("Access Error"));
    const QStringList entries = ReferenceEntries(reply);
    FUZZ_CHECK_SHOW(list.builtIn == (refused || entries.isEmpty()), reply);
    if (list.builtIn) {
        FUZZ_CHECK(zones == RecorderTimeZones::BuiltIn());
        return;
    }
    FUZZ_CHECK_SHOW(zones == entries, reply);
    for (const QString& zone : zones)
        FUZZ_CHECK_SHOW(!zone.isEmpty() && zone == zone.trimmed() && !zone.contains(QLatin1Char(';')), reply);
    // Written out as the recorder writes it, the list reads back the same.
    const QByteArray again = "timezonelist=" + zones.join(QLatin1Char(';')).toUtf8() + "\r\n";
    const TimeZoneTask::ZoneList reread = TimeZoneTask::ParseList(again);
    FUZZ_CHECK_SHOW(!reread.builtIn && reread.zones == zones, again);
}

void CheckZone(const QByteArray& reply) {
    for (const int count : {0, 1, 24, 154, TimeZoneTask::kMaxZones}) {
        const int zone = TimeZoneTask::CurrentZone(reply, count);
        FUZZ_CHECK_SHOW(zone == TimeZoneTask::kNoZone || (zone >= 1 && zone <= count), reply);
        FUZZ_CHECK(zone == TimeZoneTask::CurrentZone(reply, count));
    }
    for (const int status : {0, 200, 400, 404, 500}) {
        const auto answer = TimeZoneTask::ReadSetAnswer(true, status, reply);
        FUZZ_CHECK(answer == TimeZoneTask::ReadSetAnswer(true, status, reply));
        if (status >= 400) FUZZ_CHECK(answer != TimeZoneTask::SetAnswer::Accepted);
        FUZZ_CHECK(TimeZoneTask::ReadSetAnswer(false, status, reply) == TimeZoneTask::SetAnswer::Failed);
        const bool started = TimeZoneTask::RecordingStarted(true, status, reply);
        if (status >= 400) FUZZ_CHECK(!started);
        FUZZ_CHECK(!TimeZoneTask::RecordingStarted(false, status, reply));
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = Fuzz::Bytes(data, size);
    CheckList(bytes);
    CheckZone(bytes);
    return 0;
}
