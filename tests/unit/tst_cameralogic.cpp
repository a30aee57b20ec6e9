// The camera page's decisions without a widget: the add/remove pass over the recorder's
// channels, the cameras read from the recorder's texts, the tick rules and the choices
// remembered across searches, and the camera password rules.

#include "CameraChoice.h"
#include "CameraPass.h"
#include "CameraPassword.h"
#include "Text.h"

#include <QTest>

namespace {
// "a3+" an added camera on channel 3, ticked; "a?" added where the recorder does not
// say; "n+" a new camera, ticked; "r" after the channel: its password changed.
std::vector<CameraPass::Camera> Cameras(const QString& layout) {
    std::vector<CameraPass::Camera> cameras;
    for (const QString& token : layout.split(' ', Qt::SkipEmptyParts)) {
        CameraPass::Camera c;
        c.added = token.startsWith('a');
        c.ticked = token.endsWith('+');
        c.refresh = token.contains('r');
        if (c.added) {
            QString digits;
            for (QChar ch : token.mid(1))
                if (ch.isDigit()) digits += ch;
            c.channel = digits.isEmpty() ? -1 : digits.toInt();
        }
        cameras.push_back(c);
    }
    return cameras;
}

// Runs the pass with the outcomes given ("1" ok, "0" failed, for request after request;
// requests beyond them succeed) and writes its steps ("R0 A2") and what each camera ends
// as ("2" on channel 2, "-" not on the recorder, "!" its change failed).
void Run(const QString& layout, const QString& outcomes, QString* steps, QString* result) {
    CameraPass pass(Cameras(layout));
    QStringList s;
    int n = 0;
    while (const auto step = pass.Next()) {
        s << QString("%1%2").arg(step->kind == CameraPass::Kind::Remove ? 'R' : 'A').arg(step->channel);
        pass.Report(n < outcomes.size() ? outcomes[n] == '1' : true);
        ++n;
        QVERIFY2(n < 100, "the pass does not end");
    }
    *steps = s.join(' ');
    QStringList r;
    for (const CameraPass::Outcome& o : pass.Outcomes())
        r << (o.onRecorder ? QString::number(o.channel) : QString("-")) + (o.failed ? "!" : "");
    *result = r.join(' ');
}

QString Repeat(const QString& token, int times) {
    QStringList list;
    for (int i = 0; i < times; ++i)
        list << token.arg(i);
    return list.join(' ');
}
} // namespace

class TestCameraLogic : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Text::OverrideCodePage("UTF-8"); }

    void pass_data() {
        QTest::addColumn<QString>("cameras");
        QTest::addColumn<QString>("outcomes");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("result");
        QTest::newRow("new recorder, three ticked") << "n+ n+ n+"
                                                    << ""
                                                    << "A0 A1 A2"
                                                    << "0 1 2";
        QTest::newRow("two added, the first unticked") << "a0 a1+ n"
                                                       << ""
                                                       << "R0"
                                                       << "- 1 -";
        QTest::newRow("two added, the last unticked") << "a0+ a1"
                                                      << ""
                                                      << "R1"
                                                      << "0 -";
        QTest::newRow("two kept and one new") << "a0+ a1+ n+"
                                              << ""
                                              << "A2"
                                              << "0 1 2";
        // Adds never land on a kept camera, wherever the kept ones sit in the list.
        QTest::newRow("new camera listed first, kept ones on 0 and 2") << "n+ a2+ a0+"
                                                                       << ""
                                                                       << "A1"
                                                                       << "1 2 0";
        QTest::newRow("a failed add consumes no channel") << "n+ n+ n+"
                                                          << "101"
                                                          << "A0 A1 A1"
                                                          << "0 -! 1";
        QTest::newRow("a removal frees its channel for a new camera") << "a0 n+"
                                                                      << "11"
                                                                      << "R0 A0"
                                                                      << "- 0";
        QTest::newRow("a failed removal keeps its channel") << "a0 n+"
                                                            << "01"
                                                            << "R0 A1"
                                                            << "0! 1";
        QTest::newRow("removed by its own channel, not its place") << "a5+ a3 n"
                                                                   << ""
                                                                   << "R3"
                                                                   << "5 - -";
        // Where the recorder does not say where a camera sits, nothing is guessed: it is
        // not removed by its place in the list, and no new camera goes to a channel that
        // may be the one it holds.
        QTest::newRow("no channel named: nothing removed or added") << "a? a?+ n+"
                                                                    << ""
                                                                    << ""
                                                                    << "-1! -1 -!";
        QTest::newRow("one channel unknown among known ones") << "a0+ a? a2 n+"
                                                              << ""
                                                              << "R2"
                                                              << "0 -1! - -!";
        QTest::newRow("one channel claimed twice: neither camera trusted") << "a3 a3+ a5 n+"
                                                                           << ""
                                                                           << "R5"
                                                                           << "-1! -1 - -!";
        QTest::newRow("unknown channel, new password: not added again") << "a?r+"
                                                                        << ""
                                                                        << ""
                                                                        << "-1!";
        QTest::newRow("kept camera with a new password: added again on its channel") << "a4r+ n+"
                                                                                     << ""
                                                                                     << "A4 A0"
                                                                                     << "4 0";
        QTest::newRow("a failed refresh leaves the camera where it was") << "a4r+"
                                                                         << "0"
                                                                         << "A4"
                                                                         << "4!";
        QTest::newRow("nothing ticked, nothing added: no request") << "n n"
                                                                   << ""
                                                                   << ""
                                                                   << "- -";
        QTest::newRow("every channel kept: the new camera fails without a request")
            << Repeat("a%1+", 16) + " n+"
            << ""
            << "" << Repeat("%1", 16) + " -!";
        QTest::newRow("a removal makes room when all channels were taken")
            << Repeat("a%1+", 15) + " a15 n+"
            << ""
            << "R15 A15" << Repeat("%1", 15) + " - 15";
    }
    void pass() {
        QFETCH(QString, cameras);
        QFETCH(QString, outcomes);
        QFETCH(QString, steps);
        QFETCH(QString, result);
        QString s, r;
        Run(cameras, outcomes, &s, &r);
        QCOMPARE(s, steps);
        QCOMPARE(r, result);
    }

    // The recorder's camera texts: fields by position, the channel in field 7.
    void cameraTexts() {
        const std::vector<CameraRecord> r = CameraChoice::ReadCameraTexts(
            {"1;192.0.2.41:8080;00:1b:7e:c0:02:29;Vexaro;VQC-9924;admin;p;3;0", "0;192.0.2.40;h;b;m;;;-1;1",
             "just one field", "1;192.0.2.42;h2;b;m;admin;x;16;1", "1;192.0.2.43;h3;b;m;admin;x;two;1",
             "1;192.0.2.44;h4;b;m;admin;x; 7 ;1", "1;192.0.2.45;h5;b;m;admin;x;-3;1", "1;192.0.2.46;h6;b;m;admin;x"});
        QCOMPARE(r.size(), size_t(8));
        QCOMPARE(r[4].Channel(), -1); // not a number
        QCOMPARE(r[5].Channel(), 7);  // blanks around it
        QCOMPARE(r[6].Channel(), -1); // negative
        QCOMPARE(r[7].Channel(), -1); // missing
        QVERIFY(r[0].IsAdded() && r[0].Channel() == 3 && r[0].UsesDatagramPath());
        QCOMPARE(r[0].reportedPassword, QStringLiteral("p"));
        QVERIFY(!r[1].IsAdded() && r[1].Channel() == -1 && !r[1].UsesDatagramPath());
        QCOMPARE(r[2].addedFlag, QStringLiteral("just one field"));
        QVERIFY(r[2].ip.isEmpty() && r[2].protocolType.isEmpty());
        QCOMPARE(r[3].Channel(), -1); // out of range: named none
    }

    void splitAddress_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::newRow("plain") << "192.0.2.40"
                               << "192.0.2.40" << 80;
        QTest::newRow("port 8080") << "192.0.2.40:8080"
                                   << "192.0.2.40" << 8080;
        QTest::newRow("port 0") << "192.0.2.40:0"
                                << "192.0.2.40" << 80;
        QTest::newRow("not a number") << "192.0.2.40:http"
                                      << "192.0.2.40" << 80;
        QTest::newRow("negative") << "192.0.2.40:-5"
                                  << "192.0.2.40" << 80;
        QTest::newRow("too large") << "192.0.2.40:70000"
                                   << "192.0.2.40" << 80;
    }
    void splitAddress() {
        QFETCH(QString, address);
        QFETCH(QString, host);
        QFETCH(int, port);
        const CameraChoice::HostPort at = CameraChoice::SplitAddress(address);
        QCOMPARE(at.host, host);
        QCOMPARE(int(at.port), port);
    }

    // Which overlay a tick needs: none for a known password, enter for a camera with a
    // password of its own, create for one in its factory state.
    void tickNeeds() {
        using N = CameraChoice::TickNeed;
        CameraRecord factory = CameraRecord::FromText("0;ip;h;b;m;admin;;-1;1");
        CameraRecord secured = CameraRecord::FromText("0;ip;h;b;m;;;-1;1");
        CameraRecord added = CameraRecord::FromText("1;ip;h;b;m;admin;pw;0;1");
        QVERIFY(CameraChoice::Verified(factory) && !CameraChoice::Verified(secured));
        QCOMPARE(CameraChoice::NeedOnTick(factory, {false, true}), N::CreatePassword);
        QCOMPARE(CameraChoice::NeedOnTick(secured, {false, false}), N::EnterPassword);
        QCOMPARE(CameraChoice::NeedOnTick(added, {false, true}), N::None);
        secured.passwordKnown = 1;
        QCOMPARE(CameraChoice::NeedOnTick(secured, {false, true}), N::None);
    }

    // Nine ticks at most; every unticked row greys while nine are ticked.
    void tickLimit() {
        std::vector<CameraChoice::Row> rows(12);
        for (int i = 0; i < 9; ++i)
            rows[size_t(i)].ticked = true;
        QVERIFY(!CameraChoice::CanTick(rows));
        rows[4].ticked = false;
        QVERIFY(CameraChoice::CanTick(rows));
        QCOMPARE(CameraChoice::TickedCount(rows), 8);
    }

    // After a new search, a camera comes back with its tick and password, matched by
    // hostId though its address changed; a camera never verified is not remembered.
    void rememberAcrossSearches() {
        std::vector<CameraRecord> before = CameraChoice::ReadCameraTexts(
            {"0;192.0.2.40;00:1b:7e:c0:02:28;V;A;;;-1;1", "0;192.0.2.41;00:1b:7e:c0:02:29;V;B;;;-1;1",
             "0;192.0.2.42;00:1b:7e:c0:02:2a;V;C;;;-1;1"});
        before[0].password = "first";
        before[0].passwordKnown = 1;
        before[1].password = "second";
        before[1].passwordKnown = 1;
        std::vector<CameraChoice::Row> rows = {{true, true}, {false, true}, {false, false}};
        std::vector<CameraChoice::Remembered> remembered;
        CameraChoice::Remember(remembered, before, rows);
        QCOMPARE(remembered.size(), size_t(2));

        std::vector<CameraRecord> after = CameraChoice::ReadCameraTexts(
            {"0;192.0.2.42;00:1b:7e:c0:02:2a;V;C;;;-1;1", "0;192.0.2.55;00:1b:7e:c0:02:28;V;A;;;-1;1",
             "0;192.0.2.41;00:1b:7e:c0:02:29;V;B;;;-1;1"});
        const std::vector<CameraChoice::Row> restored = CameraChoice::Restore(remembered, after);
        QVERIFY(!restored[0].ticked && !restored[0].verified);
        QVERIFY(restored[1].ticked && restored[1].verified);
        QCOMPARE(after[1].password, QStringLiteral("first"));
        QCOMPARE(after[1].passwordKnown, 1);
        QVERIFY(!restored[2].ticked && restored[2].verified);
        QCOMPARE(after[2].password, QStringLiteral("second"));

        // Unticked later: the entry follows.
        rows = restored;
        rows[1].ticked = false;
        CameraChoice::Remember(remembered, after, rows);
        QCOMPARE(remembered.size(), size_t(2));
        QVERIFY(!CameraChoice::Restore(remembered, after)[1].ticked);
    }

    // Cameras the recorder holds come ticked, and stay so across searches until the user
    // unticks one; ticks count them towards nine, and a remembered new tick beyond nine is
    // dropped, never a kept camera.
    void keptCamerasStayTicked() {
        QStringList texts;
        for (int i = 0; i < 10; ++i)
            texts << QString("%1;192.0.2.%2;00:1b:7e:c0:02:%3;V;M;admin;pw;%4;1")
                         .arg(i < 8 ? "1" : "0")
                         .arg(40 + i)
                         .arg(40 + i, 2, 16, QLatin1Char('0'))
                         .arg(i < 8 ? i : -1);
        std::vector<CameraRecord> records = CameraChoice::ReadCameraTexts(texts);
        std::vector<CameraChoice::Remembered> remembered;
        std::vector<CameraChoice::Row> rows = CameraChoice::Restore(remembered, records);
        QCOMPARE(CameraChoice::TickedCount(rows), 8);
        QVERIFY(rows[0].ticked && rows[0].onRecorder && !rows[8].ticked && !rows[8].onRecorder);

        // The user unticks a kept camera and ticks both new ones (one allowed: nine).
        rows[3].ticked = false;
        rows[8].ticked = rows[9].ticked = true;
        CameraChoice::Remember(remembered, records, rows);
        std::vector<CameraRecord> again = CameraChoice::ReadCameraTexts(texts);
        const std::vector<CameraChoice::Row> back = CameraChoice::Restore(remembered, again);
        QVERIFY(!back[3].ticked && back[3].onRecorder);
        QVERIFY(back[0].ticked && back[7].ticked);
        QVERIFY(back[8].ticked && back[9].ticked);
        QCOMPARE(CameraChoice::TickedCount(back), 9);

        // Taken by the recorder since (field 0 now "1"): ticked, as a kept camera.
        texts[8].replace(0, 1, "1");
        std::vector<CameraRecord> taken = CameraChoice::ReadCameraTexts(texts);
        const std::vector<CameraChoice::Row> now = CameraChoice::Restore(remembered, taken);
        QVERIFY(now[8].ticked && now[8].onRecorder);

        // Nine kept cameras and a remembered new tick: the new one goes, no kept one.
        std::vector<CameraChoice::Remembered> fresh = {{"192.0.2.49", "00:1b:7e:c0:02:31", true, "pw"}};
        QStringList nine = texts;
        for (int i = 0; i < 9; ++i)
            nine[i].replace(0, 1, "1");
        std::vector<CameraRecord> full = CameraChoice::ReadCameraTexts(nine);
        const std::vector<CameraChoice::Row> limited = CameraChoice::Restore(fresh, full);
        QCOMPARE(CameraChoice::TickedCount(limited), 9);
        QVERIFY(!limited[9].ticked);
    }

    void newPassword_data() {
        using P = CameraPassword::Problem;
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<bool>("datagram");
        QTest::addColumn<int>("problem");
        const QString thirty(30, 'a');
        QTest::newRow("30 characters") << thirty << thirty << false << int(P::None);
        QTest::newRow("31 characters") << thirty + "b" << thirty + "b" << false << int(P::Rule);
        QTest::newRow("5 characters") << "abcde"
                                      << "abcde" << false << int(P::Rule);
        QTest::newRow("empty") << ""
                               << "" << false << int(P::Rule);
        QTest::newRow("slash") << "abc/def"
                               << "abc/def" << false << int(P::Rule);
        QTest::newRow("blank") << "abc def"
                               << "abc def" << false << int(P::Rule);
        QTest::newRow("colon") << "abc:def"
                               << "abc:def" << false << int(P::Rule);
        QTest::newRow("ampersand") << "abc&def"
                                   << "abc&def" << false << int(P::Rule);
        QTest::newRow("number sign and other punctuation") << "a#b%c+d=e!"
                                                           << "a#b%c+d=e!" << false << int(P::None);
        QTest::newRow("mismatch before the rule") << "a/b"
                                                  << "a/c" << false << int(P::Mismatch);
        QTest::newRow("case counts") << "Secret1"
                                     << "secret1" << false << int(P::Mismatch);
        QTest::newRow("non-Latin letters")
            << QString::fromUtf8("пароль123") << QString::fromUtf8("пароль123") << true << int(P::None);
        // 30 CJK letters are 90 bytes in UTF-8: too long for the 64-byte field alone.
        const QString cjk = QString::fromUtf8("密").repeated(30);
        QTest::newRow("30 CJK letters, HTTP camera") << cjk << cjk << false << int(P::None);
        QTest::newRow("30 CJK letters, datagram camera") << cjk << cjk << true << int(P::TooLongForField);
        const QString cjk21 = QString::fromUtf8("密").repeated(21);
        QTest::newRow("21 CJK letters fit the field (63 bytes)") << cjk21 << cjk21 << true << int(P::None);
    }
    void newPassword() {
        QFETCH(QString, password);
        QFETCH(QString, confirm);
        QFETCH(bool, datagram);
        QFETCH(int, problem);
        QCOMPARE(int(CameraPassword::CheckNew(password, confirm, datagram)), problem);
    }

    // What the code page cannot hold would arrive as "?": refused, on either path.
    void passwordOutsideTheCodePage() {
        Text::OverrideCodePage("windows-1252");
        const QString greek = QString::fromUtf8("κωδικός99");
        QCOMPARE(CameraPassword::CheckNew(greek, greek, false), CameraPassword::Problem::NotSendable);
        QCOMPARE(CameraPassword::CheckEntered(greek, true), CameraPassword::Problem::NotSendable);
        QCOMPARE(CameraPassword::CheckEntered(QString::fromUtf8("pässwörd"), true),
                 CameraPassword::Problem::None);
        Text::OverrideCodePage("UTF-8");
        QCOMPARE(CameraPassword::CheckEntered(greek, true), CameraPassword::Problem::None);
        QCOMPARE(CameraPassword::CheckEntered(QString(65, 'x'), true),
                 CameraPassword::Problem::TooLongForField);
        QCOMPARE(CameraPassword::CheckEntered(QString(65, 'x'), false), CameraPassword::Problem::None);
    }
};

QTEST_APPLESS_MAIN(TestCameraLogic)
#include "tst_cameralogic.moc"
