// Regression tests for what the first fuzzing run found, each on the exact
// input from a peer, as plain function calls: camera texts that decoded to nothing (F4),
// a character lost after a lone surrogate (F5), server bytes with control characters
// going back in the client's request (F3), a folded first header line (F1, the part the
// client parses itself), a flood of repeated search replies (F7) and a timer stopped from
// its own callback (F2; the race shows under ThreadSanitizer). The raw peers of the same
// findings are in tests/net/tst_hostilepeers.cpp.

#include "CloudRequests.h"
#include "DiscoveryProtocol.h"
#include "HttpAuth.h"
#include "HttpResponseHead.h"
#include "HttpTransport.h"
#include "IntervalTimer.h"
#include "RecorderWorker.h"
#include "SearchReplies.h"
#include "Text.h"

#include <QElapsedTimer>
#include <QTest>

#include <atomic>
#include <thread>

namespace {
QByteArray SearchReply(const MacBytes& mac, const QByteArray& name) {
    Discovery::SearchReply r;
    r.model = "VQR-7410";
    r.mac = mac;
    r.name = name;
    r.ip = {192, 0, 2, 20};
    return Discovery::BuildSearchReply(r);
}
} // namespace

class TestHostileInput : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { Text::OverrideCodePage({}); }

    // F4: a cut multi-byte sequence or a lone byte-order mark decodes to something.
    void fromAnsiDecodesEachTextWhole_data() {
        QTest::addColumn<QByteArray>("codePage");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("utf-8 cut sequence")
            << QByteArray("UTF-8") << QByteArray("\xC3") << QString(QChar(0xFFFD));
        QTest::newRow("utf-8 byte-order mark")
            << QByteArray("UTF-8") << QByteArray("\xEF\xBB\xBF") << QString(QChar(0xFEFF));
        // Qt's UTF-8 decoder writes one U+FFFD per byte of a cut sequence.
        QTest::newRow("utf-8 cut at the end") << QByteArray("UTF-8") << QByteArray("ab\xE4\xB8")
                                              << QStringLiteral("ab") + QChar(0xFFFD) + QChar(0xFFFD);
        QTest::newRow("big5 cut") << QByteArray("CP950") << QByteArray("x\xA4")
                                  << QStringLiteral("x") + QChar(0xFFFD);
        QTest::newRow("big5 whole") << QByteArray("CP950") << QByteArray("\xA4\xA4")
                                    << QString::fromUtf8("中");
        QTest::newRow("cp1252") << QByteArray("windows-1252") << QByteArray("\xC3") << QString::fromUtf8("Ã");
    }
    void fromAnsiDecodesEachTextWhole() {
        QFETCH(QByteArray, codePage);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        Text::OverrideCodePage(codePage);
        QCOMPARE(Text::FromAnsi(bytes), text);
        QCOMPARE(Text::FromAnsi(bytes), text); // nothing held over from the call before
    }

    // Code page 950 (as ICU has it) marks a byte it cannot read with SUB (U+001A), and
    // reads 0x7F as SUB of its own: the mark becomes U+FFFD, the byte's own SUB stays.
    void fromAnsiMarksInvalidBytesAlike() {
        Text::OverrideCodePage("CP950");
        const QString own = Text::FromAnsi("\x7f");
        QCOMPARE(own.size(), 1);
        QVERIFY(own[0] != QChar(0xFFFD));
        QCOMPARE(Text::FromAnsi("\x7f\x81"), own + QChar(0xFFFD));
        QCOMPARE(Text::FromAnsi("\x81\x7f"), QChar(0xFFFD) + own);
        QCOMPARE(Text::FromCodePage950("\xA4"), QString(QChar(0xFFFD)));
    }

    // F4: a normal camera line, a line that is only \xC3 (or only a byte-order mark),
    // another normal line: three cameras, and the end of the list is told apart.
    void cameraTextsAreNeverEmpty_data() {
        QTest::addColumn<QByteArray>("middle");
        QTest::newRow("cut sequence") << QByteArray("\xC3");
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF");
    }
    void cameraTextsAreNeverEmpty() {
        QFETCH(QByteArray, middle);
        Text::OverrideCodePage("UTF-8");
        const QByteArray reply = "0;192.0.2.40;00:1b:7e:c0:02:28;Vexaro;VQC-9924;admin;;0;1\r\n" + middle +
                                 "\r\n0;192.0.2.41;00:1b:7e:c0:02:29;Vexaro;VQC-9924;;;0;1\r\n";
        const QStringList texts = RecorderWorker::CameraTexts(reply);
        QCOMPARE(texts.size(), 3);
        for (const QString& t : texts)
            QVERIFY(!t.isEmpty());
        QVERIFY(texts[2].startsWith("0;192.0.2.41;"));
    }

    // F5: each unencodable unit is one "?", and what follows it stays.
    void toAnsiLosesNothing_data() {
        QTest::addColumn<QByteArray>("codePage");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        const QString high(QChar(0xD800)), low(QChar(0xDC00));
        for (const QByteArray& cp : {QByteArray("UTF-8"), QByteArray("windows-1252"), QByteArray("CP950")}) {
            QTest::newRow(cp + " lone high surrogate") << cp << high + "abc" << QByteArray("?abc");
            QTest::newRow(cp + " lone high at the end") << cp << "ab" + high << QByteArray("ab?");
            QTest::newRow(cp + " lone low surrogate") << cp << "a" + low + "b" << QByteArray("a?b");
            QTest::newRow(cp + " two high") << cp << high + high + "x" << QByteArray("??x");
        }
        QTest::newRow("cp1252 emoji is one ?")
            << QByteArray("windows-1252") << QString::fromUtf8("x😀y") << QByteArray("x?y");
        QTest::newRow("utf-8 pair kept")
            << QByteArray("UTF-8") << QString::fromUtf8("x😀y") << QByteArray("x\xF0\x9F\x98\x80y");
    }
    void toAnsiLosesNothing() {
        QFETCH(QByteArray, codePage);
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        Text::OverrideCodePage(codePage);
        QCOMPARE(Text::ToAnsi(text), bytes);
    }

    // F3: a challenge with a control character is refused, escaped or not; a tab is a blank.
    void challengeWithControlCharacterRefused() {
        using namespace HttpAuth;
        DigestChallenge d;
        QVERIFY(ParseChallenges({"Digest realm=\"a\rInjected: 1\", nonce=\"n\", qop=\"auth\""}).isEmpty());
        QVERIFY(!PickDigest(ParseChallenges({"Digest realm=\"a\\\rb\", nonce=\"n\""}), d));
        QVERIFY(!PickDigest(ParseChallenges({"Digest realm=\"r\", nonce=\"n\x01\""}), d));
        QVERIFY(!PickDigest(ParseChallenges({"Digest realm=\"r\", nonce=\"n\x7f\""}), d));
        // The other header values still count.
        QVERIFY(PickDigest(
            ParseChallenges({"Digest realm=\"a\nb\", nonce=\"x\"", "Digest realm=\"a\tb\", nonce=\"n\""}),
            d));
        QCOMPARE(d.realm, QByteArray("a\tb"));
        const QByteArray line = DigestHeader(d, "admin", "pw", "GET", "/", "c", "00000001");
        QVERIFY(!line.contains('\r') && !line.contains('\n'));
    }

    // F3: the same rule for the cookie that goes back in the bind's Cookie header.
    void cookieWithControlCharacterRefused() {
        QCOMPARE(Cloud::CookieValue("orbnest=a\rInjected: 1"), QString());
        QCOMPARE(Cloud::CookieValue("orbnest=abc\x01; path=/"), QString());
        QCOMPARE(Cloud::CookieValue("orbnest=ab\tc"), QString());
        QCOMPARE(Cloud::CookieValue("orbnest=abc; path=/"), QStringLiteral("abc"));
    }

    // F3, last line of defence: the transport sends no header line with a line break.
    void transportRefusesBrokenHeaderLines() {
        HttpTransport t;
        t.SetTarget("127.0.0.1", 9, false, HttpTransport::Peer::LanDevice);
        QVERIFY(t.Open("GET", "/"));
        QVERIFY(!t.AddHeader("Authorization: Digest realm=\"a\rInjected: 1\""));
        QVERIFY(!t.AddHeader("X-A: 1\nX-B: 2"));
        QVERIFY(!t.AddHeader(QByteArray("X-A: 1\0", 7)));
        QVERIFY(t.AddHeader("X-A: 1"));
    }

    // F1 (what the client parses itself): a folded line right after the status line
    // continues nothing and is dropped; later ones join the line before.
    void foldedHeaderLines() {
        HttpResponseHead head;
        for (const char* line : {"HTTP/1.1 200 OK\r\n", "  folded: x\r\n", "Content-Length: 0\r\n",
                                 "X-Long: a\r\n", "\t b\r\n", "\r\n"})
            head.AddLine(line);
        QVERIFY(head.Complete());
        QCOMPARE(head.Status(), 200);
        QCOMPARE(head.Lines(), QList<QByteArray>({"HTTP/1.1 200 OK", "Content-Length: 0", "X-Long: a b"}));
        QVERIFY(head.Values("folded").isEmpty());
        QCOMPARE(head.Values("x-long"), QList<QByteArray>({"a b"}));
        QCOMPARE(HttpResponseHead::ParseStatus("HTTP/1.1 -12 x"), 0);
        QCOMPARE(HttpResponseHead::ParseStatus("HTTP/1.1 2000"), 0);
        QCOMPARE(HttpResponseHead::ParseStatus("HTTP/2 204"), 204);
    }

    // F7: one recorder repeating its reply 200,000 times is one record per interface,
    // holding the latest reply; new recorders past 1,024 are dropped and counted.
    void floodOfSearchReplies() {
        SearchReplies replies(2);
        const MacBytes mac{0x00, 0x1b, 0x7e, 0x10, 0x00, 0x20};
        for (int i = 0; i < 200000; ++i) {
            const QByteArray d = SearchReply(mac, "Lobby " + QByteArray::number(i));
            QVERIFY(replies.Add(i % 2, d.constData(), int(d.size())));
        }
        QCOMPARE(replies.RecordCount(), 2);
        QCOMPARE(replies.Repeats(), uint32_t(200000 - 2));
        std::vector<RecorderRecord> records = replies.Records();
        QCOMPARE(records.size(), size_t(2));
        QCOMPARE(records[0].NameText(), QStringLiteral("Lobby 199998"));
        QCOMPARE(records[1].NameText(), QStringLiteral("Lobby 199999"));
        QVERIFY(records[0].unique && !records[1].unique);
        QCOMPARE(records[1].interfaceIndex, 1);

        for (int i = 0; i < 3000; ++i) {
            const MacBytes other{0x02, 0x00, 0x00, uint8_t(i >> 16), uint8_t(i >> 8), uint8_t(i)};
            const QByteArray d = SearchReply(other, "x");
            replies.Add(0, d.constData(), int(d.size()));
        }
        QCOMPARE(replies.RecordCount(), SearchReplies::kMaxRecords);
        QCOMPARE(replies.Dropped(), uint32_t(3000 - (SearchReplies::kMaxRecords - 2)));
        // A recorder already held still updates its record when the table is full.
        const QByteArray d = SearchReply(mac, "Lobby again");
        QVERIFY(replies.Add(0, d.constData(), int(d.size())));
        QCOMPARE(replies.Records()[0].NameText(), QStringLiteral("Lobby again"));
        QVERIFY(!replies.Add(2, d.constData(), int(d.size()))); // no such interface
    }

    // F2: a callback that stops its own timer, many times over; ThreadSanitizer saw the
    // thread object read by the callback while Start still wrote it.
    void timerStoppedByItsOwnCallback() {
        IntervalTimer timer;
        for (int round = 0; round < 200; ++round) {
            std::atomic<int> ticks{0};
            timer.Start(1, [&] {
                ++ticks;
                timer.Stop();
            });
            QElapsedTimer clock;
            clock.start();
            while (timer.Active() && clock.elapsed() < 2000)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            QVERIFY(!timer.Active());
            QCOMPARE(ticks.load(), 1);
        }
    }
};

QTEST_GUILESS_MAIN(TestHostileInput)
#include "tst_hostileinput.moc"
