// The hard-drive page against vqr-sim inside the private test network, through the real
// controller (offscreen) and its storage polling, clicked where a user clicks: a drive
// plugged in while the page is open, no drive, a format followed in per cent to 100 %
// with the file system sent, the recorder's refusal, failed and senseless progress
// reports, a format that outlasts the waiting overlay's limit, odd answers to the format
// request (followed, never asked again), and Skip and Back, which stop the polling.

#include "CAlarmDisplayPage.h"
#include "CDirivButton.h"
#include "CErrorPage.h"
#include "CGroupImageBox.h"
#include "CHddFormatDlg.h"
#include "CQuestionPage.h"
#include "CWaitingPage.h"
#include "RecorderPageFixture.h"
#include "gui/ModalScript.h"

#include <QTimer>

namespace {
struct Recorder {
    const char* ip;
    const char* mac; // vqr-sim's default: 00:1b:7e and the address's last three octets
};
// vqr-sim's recorders, in the order of its state.
enum Which : int {
    kPluggedLater, // a drive 1.5 s after the first question, layout 0
    kSingleVolume, // layout 1
    kNoDrive,
    kRefuses,     // 500 on the format request
    kPollFails,   // 500 on the progress request
    kPollGarbage, // bytes that say nothing
    kSlow,        // a format of a minute
    kTakesAWhile, // a format of 3 s
    kOddAnswer,   // formats, but answers the request with bytes that say nothing
    kDropsAnswer, // formats, but drops the connection mid-answer, then fails every progress request
};
const Recorder kRecorders[] = {
    {"192.0.2.20", "00:1b:7e:00:02:14"}, {"192.0.2.21", "00:1b:7e:00:02:15"},
    {"192.0.2.22", "00:1b:7e:00:02:16"}, {"192.0.2.23", "00:1b:7e:00:02:17"},
    {"192.0.2.24", "00:1b:7e:00:02:18"}, {"192.0.2.25", "00:1b:7e:00:02:19"},
    {"192.0.2.26", "00:1b:7e:00:02:1a"}, {"192.0.2.27", "00:1b:7e:00:02:1b"},
    {"192.0.2.28", "00:1b:7e:00:02:1c"}, {"192.0.2.29", "00:1b:7e:00:02:1d"},
};
const char* Ip(int which) {
    return kRecorders[which].ip;
}

QString Text(const char* key) {
    return RecorderPageFixture::FileText(key);
}
} // namespace

class TestHddPage : public QObject {
    Q_OBJECT
    RecorderPageFixture m_f;

    int PageIndex() const { return m_f.Wizard().PageIndex(); }
    // The page for recorder r with the storage polling started, as the time-zone page
    // leaves it.
    CHddFormatDlg* Open(int which) {
        m_f.Choose(kRecorders[which].ip, kRecorders[which].mac);
        m_f.Post(WM_WIZARD_STORAGE_POLL, 0);
        return m_f.GoTo<CHddFormatDlg>(PAGE_HARD_DRIVES);
    }
    static void Click(QWidget* page, QWidget* button) {
        ModalScript::ClickAt(page, button->geometry().center());
    }
    // The format warning answered with OK.
    static void ConfirmWarning(ModalScript& script, QString* title) {
        script.Then("CAlarmDisplayPage", [title](QWidget* w) {
            *title = static_cast<CAlarmDisplayPage*>(w)->TitleText();
            Click(w, w->findChild<QWidget*>("ok"));
        });
    }
    static void CloseError(ModalScript& script, QString* text) {
        script.Then("CErrorPage", [text](QWidget* w) {
            *text = static_cast<CErrorPage*>(w)->MessageText();
            Click(w, w->findChild<QWidget*>("close"));
        });
    }
    // Every change of the percentage the waiting overlay shows.
    struct PercentLog {
        QList<int> shown;
        QTimer timer;
        PercentLog() {
            timer.setInterval(10);
            QObject::connect(&timer, &QTimer::timeout, [this] {
                auto* waiting = qobject_cast<CWaitingPage*>(Overlays::Current());
                if (waiting && (shown.isEmpty() || shown.last() != waiting->ShownPercent()))
                    shown << waiting->ShownPercent();
            });
            timer.start();
        }
    };

private slots:
    void initTestCase() {
        QString error;
        QVERIFY2(m_f.Start({"--recorder", "ip=192.0.2.20,http=8080,disk=plug:1500,format=2500", "--recorder",
                            "ip=192.0.2.21,layout=1,format=1500", "--recorder", "ip=192.0.2.22,disk=none",
                            "--recorder", "ip=192.0.2.23,web=500@/config/storageformat?", "--recorder",
                            "ip=192.0.2.24,web=500@/config/storageformatpoll", "--recorder",
                            "ip=192.0.2.25,web=garbage:64@/config/storageformatpoll", "--recorder",
                            "ip=192.0.2.26,format=60000", "--recorder", "ip=192.0.2.27,format=3000",
                            "--recorder", "ip=192.0.2.28,format=2500,web=garbage:40@/config/storageformat?",
                            "--recorder",
                            "ip=192.0.2.29,format=2500,web=drop@/config/storageformat?,"
                            "web=500@/config/storageformatpoll"},
                           &error),
                 qPrintable(error));
    }
    void cleanupTestCase() { QVERIFY(m_f.Stop()); }
    void cleanup() { m_f.Post(WM_WIZARD_STORAGE_POLL, 1); }

    // The picture turns green when the drive comes; Next then formats it, and the
    // overlay shows the recorder's percentages up to 100 %; the recorder has the drive
    // formatted with the file system the page sent (the reported one when it is 1 or 2,
    // else 2), and the wizard moves on with the polling stopped.
    void formatToTheEnd_data() {
        QTest::addColumn<int>("recorder");
        QTest::addColumn<int>("fs");
        QTest::newRow("drive plugged in later, layout 0") << int(kPluggedLater) << 2;
        QTest::newRow("layout 1 kept") << int(kSingleVolume) << 1;
        // An answer that says neither yes nor no is no failure: the progress shows it.
        QTest::newRow("format answered with bytes that say nothing") << int(kOddAnswer) << 2;
    }
    void formatToTheEnd() {
        QFETCH(int, recorder);
        CHddFormatDlg* page = Open(recorder);
        QVERIFY(page);
        if (recorder == kPluggedLater) {
            QTest::qWait(700);
            QVERIFY(!page->DrivePresent()); // not yet: it comes 1.5 s after the first question
            QCOMPARE(page->Drives()->State(), 0);
        }
        QTRY_VERIFY_WITH_TIMEOUT(page->DrivePresent(), 5000);
        QCOMPARE(page->Drives()->State(), 1); // HD1 with its green check

        ModalScript script;
        QString title;
        ConfirmWarning(script, &title);
        PercentLog log;
        Click(page, page->NextButton());
        QTRY_COMPARE_WITH_TIMEOUT(PageIndex(), int(PAGE_CAMERAS), 20000);
        QCOMPARE(title, Text("hddformat_04"));
        QVERIFY(!script.Seen().contains("CErrorPage") && !script.Seen().contains("CQuestionPage"));
        // Steps that only rise, from the start to 100 %, with figures between.
        QString steps;
        for (int percent : log.shown)
            steps += QString::number(percent) + ' ';
        QVERIFY2(log.shown.size() >= 3 && log.shown.first() < 50 && log.shown.last() == 100,
                 qPrintable(steps));
        for (int i = 1; i < log.shown.size(); ++i)
            QVERIFY(log.shown[i] > log.shown[i - 1]);
        const QJsonObject disk = m_f.State(recorder)["disk"].toObject();
        QCOMPARE(disk["formats"].toInt(), 1);
        QTEST(disk["fs"].toInt(), "fs");
        QCOMPARE(disk["progress"].toInt(), 100);
        QTEST(disk["layout"].toInt(), "fs");
        QVERIFY(!m_f.Wizard().StorageJobActive());
    }

    // Next without a drive: "No HD Found", nothing is asked of the recorder.
    void noDrive() {
        CHddFormatDlg* page = Open(kNoDrive);
        QVERIFY(page);
        QTest::qWait(1000); // the first report: no drive
        QVERIFY(!page->DrivePresent());
        ModalScript script;
        QString title;
        ConfirmWarning(script, &title);
        Click(page, page->NextButton());
        QTRY_VERIFY(script.Done());
        QTRY_VERIFY(!Overlays::Current());
        QCOMPARE(title, Text("hddformat_06"));
        QTest::qWait(1500);
        QCOMPARE(PageIndex(), int(PAGE_HARD_DRIVES));
        QCOMPARE(m_f.Requests(Ip(kNoDrive), "/config/storageformat"), 0);
    }

    // A refusal, a failed progress request and progress reports that are no percentage:
    // each says why the format failed, the page stays, nothing is taken for done, and
    // the polling watches for the drive again. A request whose answer was lost and whose
    // progress cannot be read is not called failed: the recorder may be formatting, and
    // Next follows that format again, with no second warning or request.
    void formatFailures_data() {
        QTest::addColumn<int>("recorder");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("mayRun");
        const QString failed = Text("hddformat_x_failed") + ' ';
        QTest::newRow("format refused") << int(kRefuses) << failed + Text("hddformat_x_refused") << false;
        QTest::newRow("progress request fails") << int(kPollFails) << failed + Text("hddformat_x_noprogress") << true;
        QTest::newRow("progress is no number") << int(kPollGarbage) << failed + Text("hddformat_x_noprogress")
                                               << true;
        QTest::newRow("answer lost, no progress") << int(kDropsAnswer) << Text("hddformat_x_unconfirmed") << true;
    }
    void formatFailures() {
        QFETCH(int, recorder);
        QFETCH(QString, message);
        QFETCH(bool, mayRun);
        CHddFormatDlg* page = Open(recorder);
        QVERIFY(page);
        QTRY_VERIFY_WITH_TIMEOUT(page->DrivePresent(), 5000);
        ModalScript script;
        QString title, error;
        ConfirmWarning(script, &title);
        CloseError(script, &error);
        Click(page, page->NextButton());
        QTRY_VERIFY_WITH_TIMEOUT(script.Done(), 20000);
        QTRY_VERIFY(!Overlays::Current());
        QCOMPARE(error, message);
        QCOMPARE(PageIndex(), int(PAGE_HARD_DRIVES));
        QVERIFY(!page->IsFormatting());
        QTRY_VERIFY(m_f.Wizard().StorageJobActive());
        if (mayRun) {
            CloseError(script, &error);
            Click(page, page->NextButton());
            QTRY_VERIFY_WITH_TIMEOUT(script.Done(), 20000);
            QTRY_VERIFY(!Overlays::Current());
            QCOMPARE(script.Seen().count("CAlarmDisplayPage"), 1); // the first Next's warning only
            QCOMPARE(m_f.State(recorder)["disk"].toObject()["formats"].toInt(), 1);
            QTRY_VERIFY(m_f.Wizard().StorageJobActive());
        }
        const int asked = m_f.Requests(Ip(recorder), "/config/storageinfo");
        QTRY_VERIFY_WITH_TIMEOUT(m_f.Requests(Ip(recorder), "/config/storageinfo") > asked, 3000);
    }

    // The overlay's limit (shortened here) passes while the recorder still formats: the
    // user is asked, with the figure so far. Stopping the wait leaves the page where it
    // is; keeping on waiting follows the format to its end.
    void formatOutlastsTheLimit_data() {
        QTest::addColumn<bool>("keepWaiting");
        QTest::newRow("stop waiting") << false;
        QTest::newRow("keep waiting") << true;
    }
    void formatOutlastsTheLimit() {
        QFETCH(bool, keepWaiting);
        const int recorder = keepWaiting ? kTakesAWhile : kSlow;
        CHddFormatDlg* page = Open(recorder);
        QVERIFY(page);
        page->SetFormatTickLimit(keepWaiting ? 10 : 40);
        QTRY_VERIFY_WITH_TIMEOUT(page->DrivePresent(), 5000);
        ModalScript script;
        QString title;
        QStringList questions;
        ConfirmWarning(script, &title);
        std::function<void(QWidget*)> answer = [&](QWidget* w) {
            questions << static_cast<CQuestionPage*>(w)->MessageText();
            if (keepWaiting) script.Then("CQuestionPage", answer); // as often as it asks
            Click(w, w->findChild<QWidget*>(keepWaiting ? "ok" : "cancel"));
        };
        script.Then("CQuestionPage", answer);
        Click(page, page->NextButton());
        if (keepWaiting) {
            QTRY_COMPARE_WITH_TIMEOUT(PageIndex(), int(PAGE_CAMERAS), 20000);
            QCOMPARE(m_f.State(recorder)["disk"].toObject()["progress"].toInt(), 100);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(!questions.isEmpty() && !Overlays::Current(), 20000);
            // With the figure the recorder had reported by then.
            bool figure = false;
            for (int percent = 1; percent < 100; ++percent)
                figure = figure || questions.first() == CHddFormatDlg::StillFormattingText(percent);
            QVERIFY2(figure, qPrintable(questions.first()));
            QTest::qWait(1000);
            QCOMPARE(PageIndex(), int(PAGE_HARD_DRIVES));
            QVERIFY(!page->IsFormatting());
            QVERIFY(m_f.Wizard().StorageJobActive());
            QVERIFY(m_f.State(recorder)["disk"].toObject()["progress"].toInt() < 100);
        }
        QVERIFY(!questions.isEmpty());
        QVERIFY(!script.Seen().contains("CErrorPage"));
    }

    // Stopping the wait leaves a format running: Next, on this page or after Back and
    // Next, follows it to the end without a second request or warning.
    void stoppedWaitIsFollowedLater() {
        CHddFormatDlg* page = Open(kTakesAWhile);
        QVERIFY(page);
        page->SetFormatTickLimit(15); // after the request (1 s of settling), before the end (3 s)
        QTRY_VERIFY_WITH_TIMEOUT(page->DrivePresent(), 5000);
        const int before = m_f.State(kTakesAWhile)["disk"].toObject()["formats"].toInt();
        ModalScript script;
        QString title;
        ConfirmWarning(script, &title);
        script.Then("CQuestionPage", [](QWidget* w) { Click(w, w->findChild<QWidget*>("cancel")); });
        Click(page, page->NextButton());
        QTRY_VERIFY_WITH_TIMEOUT(script.Done() && !Overlays::Current() && !page->IsFormatting(), 10000);
        QCOMPARE(PageIndex(), int(PAGE_HARD_DRIVES));

        // The page made again, as Back and Next make it.
        page = m_f.GoTo<CHddFormatDlg>(PAGE_HARD_DRIVES);
        QVERIFY(page);
        Click(page, page->NextButton());
        QTRY_COMPARE_WITH_TIMEOUT(PageIndex(), int(PAGE_CAMERAS), 20000);
        QCOMPARE(script.Seen().count("CAlarmDisplayPage"), 1); // the first Next's warning only
        QCOMPARE(m_f.State(kTakesAWhile)["disk"].toObject()["formats"].toInt(), before + 1);
        QCOMPARE(m_f.State(kTakesAWhile)["disk"].toObject()["progress"].toInt(), 100);
    }

    // Skip and Back stop the storage polling before the page goes: the recorder is not
    // asked again.
    void skipAndBackStopPolling_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("pageAfter");
        QTest::newRow("Skip") << "skip" << int(PAGE_CAMERAS);
        QTest::newRow("Back") << "back" << int(PAGE_TIME_ZONE);
    }
    void skipAndBackStopPolling() {
        QFETCH(QString, button);
        QFETCH(int, pageAfter);
        CHddFormatDlg* page = Open(kSingleVolume);
        QVERIFY(page);
        const int before = m_f.Requests(Ip(kSingleVolume), "/config/storageinfo");
        QTRY_VERIFY_WITH_TIMEOUT(m_f.Requests(Ip(kSingleVolume), "/config/storageinfo") >= before + 2, 5000);
        Click(page, page->findChild<QWidget*>(button));
        QTRY_COMPARE(PageIndex(), pageAfter);
        QVERIFY(!m_f.Wizard().StorageJobActive());
        const int asked = m_f.Requests(Ip(kSingleVolume), "/config/storageinfo");
        QTest::qWait(2500);
        QCOMPARE(m_f.Requests(Ip(kSingleVolume), "/config/storageinfo"), asked);
        QTRY_VERIFY_WITH_TIMEOUT(!Overlays::Current(), 10000); // the time-zone page's load
    }
};

QTEST_MAIN(TestHddPage)
#include "tst_hddpage.moc"
#include "Overlays.h"
