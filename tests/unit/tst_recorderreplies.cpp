// How the time-zone and hard-drive pages read the recorder's replies: the zone list
// (UTF-8, built-in on "Access Error", blanks and line ends dropped, at most 200), the
// current zone (only one inside the list), the answers to setting a zone and starting
// recording, the format's percentage (a number from 0 to 100, or a failed poll), the
// format request's answer and the file system sent.

#include "FormatTask.h"
#include "RecorderTimeZones.h"
#include "TimeZoneTask.h"

#include <QTest>

namespace {
// Builds a zone-list reply with count entries, each followed by ';', so the last piece is empty.
// For 250 it gives "(GMT) Zone 1;" through "(GMT) Zone 250;", which checks that the 200-entry cap
// keeps the first 200 in order.
QByteArray ManyZones(int count) {
    QByteArray list = "timezonelist=";
    for (int i = 1; i <= count; ++i)
        list += "(GMT) Zone " + QByteArray::number(i) + ';';
    return list;
}
} // namespace

// Each slot feeds fixed byte replies to a parsing function of TimeZoneTask, FormatTask or
// RecorderTimeZones. No recorder or connection is involved.
class TestRecorderReplies : public QObject {
    Q_OBJECT

private slots:
    void builtInList() {
        // This list is what the zone-list parser falls back to. Its size, 154, is also the count
        // that currentZone passes to CurrentZone, so both tests share the same upper bound.
        const QStringList& zones = RecorderTimeZones::BuiltIn();
        QCOMPARE(zones.size(), 154);
        QCOMPARE(zones.first(), QString("(GMT-12:00) International Date Line West"));
        // Indexes 42 and 66 pin entries in the middle, so inserting, removing or reordering zones
        // before them fails here, not only at the ends.
        QCOMPARE(zones[42], QString("(GMT) Casablanca"));
        QCOMPARE(zones[66], QString("(GMT+01:00) Windhoek"));
        QCOMPARE(zones.last(), QString("(GMT+13:00) Samoa"));
        // filter matches substrings. "(GMT) " needs ") " straight after GMT, so it counts only the
        // zero-offset names and not "(GMT+..." or "(GMT-...".
        QCOMPARE(zones.filter("(GMT+01:00) ").size(), 21);
        QCOMPARE(zones.filter("(GMT) ").size(), 4);
    }

    // Each row gives a raw reply and what ParseList must yield: the zone count, the first and last
    // names, and whether the built-in list replaced the reply.
    void zoneList_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<bool>("builtIn");
        const QString hawaii = "(GMT-10:00) Hawaii";
        const QString berlin = "(GMT+01:00) Berlin";
        QTest::newRow("plain") << QByteArray("timezonelist=(GMT-10:00) Hawaii;(GMT+01:00) Berlin") << 2
                               << hawaii << berlin << false;
        // A trailing CR LF must not stay on the last name, or Berlin would carry "\r\n" and fail
        // the comparison.
        QTest::newRow("line end after the last")
            << QByteArray("timezonelist=(GMT-10:00) Hawaii;(GMT+01:00) Berlin\r\n") << 2 << hawaii << berlin
            << false;
        // Blanks around each name are trimmed, and a lone LF ends the list as CR LF does.
        QTest::newRow("blanks and a bare LF")
            << QByteArray("timezonelist= (GMT-10:00) Hawaii ; (GMT+01:00) Berlin \n") << 2 << hawaii << berlin
            << false;
        // Pieces that are empty or hold only a blank are dropped instead of becoming empty names,
        // so the count stays 2.
        QTest::newRow("empty pieces skipped")
            << QByteArray("timezonelist=;(GMT-10:00) Hawaii;;; ;(GMT+01:00) Berlin;") << 2 << hawaii << berlin
            << false;
        // The expected names are built with fromUtf8, so the test compares decoded text and shows
        // that the reply's bytes are read as UTF-8.
        QTest::newRow("UTF-8")
            << QByteArray("timezonelist=(GMT+01:00) Br\xc3\xbcssel;(GMT+09:00) \xe6\x9d\xb1\xe4\xba\xac") << 2
            << QString::fromUtf8("(GMT+01:00) Brüssel") << QString::fromUtf8("(GMT+09:00) 東京") << false;
        // "Access Error" anywhere in the reply, even wrapped in HTML, makes ParseList return the
        // 154 built-in zones with builtIn set.
        QTest::newRow("Access Error")
            << QByteArray("Access Error") << 154 << "(GMT-12:00) International Date Line West"
            << "(GMT+13:00) Samoa" << true;
        QTest::newRow("Access Error in a page") << QByteArray("<html>Access Error</html>\r\n") << 154
                                                << "(GMT-12:00) International Date Line West"
                                                << "(GMT+13:00) Samoa" << true;
        // A list key with nothing after it also falls back to the built-in list instead of
        // returning an empty list.
        QTest::newRow("no entry at all")
            << QByteArray("timezonelist=\r\n") << 154 << "(GMT-12:00) International Date Line West"
            << "(GMT+13:00) Samoa" << true;
        // With 250 entries the list stops at the 200th, and builtIn stays false because the
        // reply's own names were used.
        QTest::newRow("more than 200 kept to 200") << ManyZones(250) << 200 << "(GMT) Zone 1"
                                                   << "(GMT) Zone 200" << false;
    }
    // first() and last() need a non-empty list, and every row provides one because each expects at
    // least two zones.
    void zoneList() {
        QFETCH(QByteArray, reply);
        const TimeZoneTask::ZoneList list = TimeZoneTask::ParseList(reply);
        QTEST(int(list.zones.size()), "count");
        QTEST(list.zones.first(), "first");
        QTEST(list.zones.last(), "last");
        QTEST(list.builtIn, "builtIn");
    }

    // CurrentZone finds the timezone key among the other lines. The rows accept 1 up to the count
    // passed in, and return kNoZone for zero, negatives, larger values, non-numbers and a missing
    // key.
    void currentZone_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("zone");
        QTest::newRow("first") << QByteArray("date=2026-01-01\r\ntime=10:00:00\r\ntimezone=1\r\n") << 1;
        QTest::newRow("last") << QByteArray("timezone=154\r\n") << 154;
        // Blanks around the number are allowed: " 19 " gives 19.
        QTest::newRow("blanks") << QByteArray("timezone= 19 \r\n") << 19;
        QTest::newRow("zero") << QByteArray("timezone=0\r\n") << TimeZoneTask::kNoZone;
        // With a count of 154, the value 155 is already out, so the upper bound is inclusive at
        // the count.
        QTest::newRow("beyond the list") << QByteArray("timezone=155\r\n") << TimeZoneTask::kNoZone;
        QTest::newRow("beyond the table") << QByteArray("timezone=230\r\n") << TimeZoneTask::kNoZone;
        QTest::newRow("negative") << QByteArray("timezone=-3\r\n") << TimeZoneTask::kNoZone;
        // Text that does not start with a digit is rejected rather than read as zero or partly
        // parsed.
        QTest::newRow("not a number") << QByteArray("timezone=GMT+1\r\n") << TimeZoneTask::kNoZone;
        QTest::newRow("missing") << QByteArray("date=2026-01-01\r\n") << TimeZoneTask::kNoZone;
    }
    void currentZone() {
        QFETCH(QByteArray, reply);
        // The count 154 matches the built-in list, so these bounds are those of that list.
        QTEST(TimeZoneTask::CurrentZone(reply, 154), "zone");
    }

    // ReadSetAnswer and RecordingStarted get the same (answered, status, body) triple. The answer
    // column is for setting a zone, and recording is the reading of the same reply as an answer to
    // manrecord.
    void setAnswer_data() {
        QTest::addColumn<bool>("answered");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("recording"); // the same answer to manrecord
        using A = TimeZoneTask::SetAnswer;
        // A 200 with an ordinary body is Accepted and, with no record key in it, also counts as
        // recording started.
        QTest::newRow("set") << true << 200 << QByteArray("timezone=5\r\n") << int(A::Accepted) << true;
        // A 400 status gives BadRequest whatever its body says.
        QTest::newRow("400 with its text")
            << true << 400 << QByteArray("400 Bad Request") << int(A::BadRequest) << false;
        QTest::newRow("400, another text")
            << true << 400 << QByteArray("bad zone") << int(A::BadRequest) << false;
        // The "400 Bad Request" text inside a 200 body still makes the zone answer BadRequest,
        // while RecordingStarted reports true for the same reply.
        QTest::newRow("the text in a 200")
            << true << 200 << QByteArray("400 Bad Request") << int(A::BadRequest) << true;
        // Other error statuses, and no answer at all, give Failed rather than BadRequest. So only
        // 400, or its text, counts as the recorder refusing the value.
        QTest::newRow("500") << true << 500 << QByteArray("Internal Server Error") << int(A::Failed) << false;
        QTest::newRow("404") << true << 404 << QByteArray("404 Not Found") << int(A::Failed) << false;
        QTest::newRow("no answer") << false << 0 << QByteArray() << int(A::Failed) << false;
        // record=0 in a 200 body is Accepted as a zone answer but means recording did not start.
        // record=1 means it did.
        QTest::newRow("recording reported off")
            << true << 200 << QByteArray("record=0\r\n") << int(A::Accepted) << false;
        QTest::newRow("recording reported on")
            << true << 200 << QByteArray("record=1\r\n") << int(A::Accepted) << true;
    }
    void setAnswer() {
        QFETCH(bool, answered);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QTEST(int(TimeZoneTask::ReadSetAnswer(answered, status, body)), "answer");
        QTEST(TimeZoneTask::RecordingStarted(answered, status, body), "recording");
    }

    // Progress returns an empty optional for a failed poll, and the test maps that to -1, which no
    // valid percentage can equal.
    void formatProgress_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("percent"); // -1: a failed poll
        QTest::newRow("0") << QByteArray("status=0\r\n") << 0;
        QTest::newRow("42") << QByteArray("status=42\r\n") << 42;
        QTest::newRow("100") << QByteArray("status=100") << 100;
        // Blanks and one trailing per-cent sign are allowed around the number.
        QTest::newRow("blanks and a per-cent sign") << QByteArray("status= 42%\r\n") << 42;
        // Values outside 0 to 100 are a failed poll, not clamped to the nearest end.
        QTest::newRow("101") << QByteArray("status=101\r\n") << -1;
        QTest::newRow("negative") << QByteArray("status=-5\r\n") << -1;
        // A value too large for int also fails the poll instead of being read as some large
        // percentage.
        QTest::newRow("huge") << QByteArray("status=99999999999\r\n") << -1;
        QTest::newRow("words") << QByteArray("status=busy\r\n") << -1;
        // "42abc" fails while "42%" passes, so only a per-cent sign may follow the digits.
        QTest::newRow("digits then words") << QByteArray("status=42abc\r\n") << -1;
        QTest::newRow("empty") << QByteArray("status=\r\n") << -1;
        QTest::newRow("no status") << QByteArray("result=ok\r\n") << -1;
        // A reply without a status key, such as an error page, is a failed poll.
        QTest::newRow("an error page") << QByteArray("<html>500 Internal Server Error</html>") << -1;
    }
    void formatProgress() {
        QFETCH(QByteArray, reply);
        const std::optional<int> percent = FormatTask::Progress(reply);
        QTEST(percent.value_or(-1), "percent");
    }

    // The format request's answer: started only when it says so plainly, refused only when
    // it says so plainly (or with an HTTP error); everything else may have started.
    void formatStartAnswers_data() {
        using A = FormatTask::StartAnswer;
        // state is the worker's outcome (RecorderWorker::Succeeded, Failed or TimedOut), status is
        // the HTTP code and reply is the body.
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("answer");
        const int ok = RecorderWorker::Succeeded;
        // The result key is found on any line, and only the exact lowercase value "ok" gives
        // kStarted.
        QTest::newRow("ok") << ok << 200 << QByteArray("result=ok\r\n") << int(A::kStarted);
        QTest::newRow("ok among other lines") << ok << 200 << QByteArray("x=1\r\nresult=ok\r\n") << int(A::kStarted);
        // The values nodisk, busy and fail each give kRefused.
        QTest::newRow("nodisk") << ok << 200 << QByteArray("result=nodisk\r\n") << int(A::kRefused);
        QTest::newRow("busy") << ok << 200 << QByteArray("result=busy\r\n") << int(A::kRefused);
        QTest::newRow("fail") << ok << 200 << QByteArray("result=fail\r\n") << int(A::kRefused);
        // A Failed state that carries an HTTP error status is refused, even when the body says
        // result=ok.
        QTest::newRow("HTTP 500") << int(RecorderWorker::Failed) << 500 << QByteArray("500 Internal Server Error")
                                  << int(A::kRefused);
        QTest::newRow("HTTP 400 with ok") << int(RecorderWorker::Failed) << 400 << QByteArray("result=ok\r\n")
                                          << int(A::kRefused);
        // An empty body, "OK" in capitals, extra text after ok, or bytes with no result key all
        // give kUnsure.
        QTest::newRow("nothing said") << ok << 200 << QByteArray() << int(A::kUnsure);
        QTest::newRow("upper case") << ok << 200 << QByteArray("result=OK\r\n") << int(A::kUnsure);
        QTest::newRow("more after ok") << ok << 200 << QByteArray("result=ok;started\r\n") << int(A::kUnsure);
        QTest::newRow("bytes that say nothing") << ok << 200 << QByteArray("\x01\xfe\x7f=") << int(A::kUnsure);
        // Timing out, or a Failed state with status 0 (no HTTP answer), gives kUnsure, unlike the
        // Failed rows above that carry 400 or 500.
        QTest::newRow("timed out") << int(RecorderWorker::TimedOut) << 0 << QByteArray() << int(A::kUnsure);
        QTest::newRow("connection dropped") << int(RecorderWorker::Failed) << 0 << QByteArray("result=")
                                            << int(A::kUnsure);
    }
    void formatStartAnswers() {
        QFETCH(int, state);
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QTEST(int(FormatTask::ReadStartAnswer(state, status, reply)), "answer");
    }

    void formatFileSystem() {
        // The file system: 1 and 2 as reported, anything else as 2.
        const int expected[] = {2, 1, 2, 2, 2, 2, 2};
        for (int code = 0; code <= 6; ++code)
            QCOMPARE(FormatTask::FileSystemFor(code), expected[code]);
        QCOMPARE(FormatTask::FileSystemFor(-1), 2);
    }
};

// The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestRecorderReplies)
#include "tst_recorderreplies.moc"
