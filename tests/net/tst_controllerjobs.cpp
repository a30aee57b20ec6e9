// The controller's administrator check and storage polling against vqr-sim inside the
// private test network, through the real CInterDialog (offscreen): the check's outcomes,
// the storage messages on the first cycle and on changes, restarts while a job runs, and
// a controller destroyed while both jobs wait on the network.

#include "CInterDialog.h"
#include "Folders.h"
#include "PageTable.h"
#include "TestNetwork.h"
#include "WizardMessages.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

namespace {
// Records the numbered messages a page receives.
class MessageLog : public QObject {
public:
    struct Entry {
        unsigned msg;
        WPARAM wParam;
        LPARAM lParam;
    };
    std::vector<Entry> entries;

    int Count(unsigned msg) const {
        int n = 0;
        for (const Entry& e : entries)
            n += e.msg == msg;
        return n;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == WindowMessageEvent::EventType()) {
            const auto* m = static_cast<WindowMessageEvent*>(event);
            entries.push_back({m->msg, m->wParam, m->lParam});
        }
        return QObject::eventFilter(watched, event);
    }
};

struct Recorder {
    const char* ip;
    const char* mac;
};
const Recorder kFactory{"192.0.2.20", "00:1b:7e:00:02:14"};   // factory login, drive ready
const Recorder kSecured{"192.0.2.21", "00:1b:7e:00:02:15"};   // password set, drive plugged in later
const Recorder kMute{"192.0.2.22", "00:1b:7e:00:02:16"};      // never answers a command
const Recorder kSilentWeb{"192.0.2.23", "00:1b:7e:00:02:17"}; // never answers a web request
const Recorder kAbsent{"192.0.2.29", "00:1b:7e:00:02:1d"};    // not on the network

// Plain windows in place of the pages: what is tested is the jobs and whom they tell,
// not how a page answers them.
WizardPages PlainPages() {
    WizardPages pages;
    pages.create = [](int index, PageContext&, QWidget* parent) -> QWidget* {
        auto* page = new MessageWindow<QWidget>(parent);
        page->setObjectName(QStringLiteral("page%1").arg(index));
        return page;
    };
    return pages;
}
} // namespace

class TestControllerJobs : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;
    SimProcess m_sim;
    std::unique_ptr<CInterDialog> m_c;
    MessageLog m_log;

    // Puts page `index` on screen with the chosen recorder and starts logging its messages.
    void Choose(const Recorder& r, int index, const QString& password = QString()) {
        m_c->Context().State().recorderAddress = (QString::fromLatin1(r.ip));
        m_c->Context().State().recorderKey = (QString::fromLatin1(r.mac));
        m_c->Context().State().adminUser = QString("admin");
        m_c->Context().State().adminPassword = (password);
        m_c->ShowPage(index);
        m_log.entries.clear();
        m_c->CurrentPage()->installEventFilter(&m_log);
    }
    void Post(unsigned msg, WPARAM wParam = 0) {
        PostWindowMessage(m_c.get(), msg, wParam, 0);
        QCoreApplication::processEvents();
    }
    // Waits for the administrator check to end; returns how long it ran.
    qint64 FinishAdminCheck() {
        QElapsedTimer clock;
        clock.start();
        while ((m_c->AdminJobActive() || m_c->Context().AdminCheck().running.load()) &&
               clock.elapsed() < 15000)
            QTest::qWait(10);
        QTest::qWait(50); // a message posted at the end arrives
        return clock.elapsed();
    }

private slots:
    void initTestCase() {
        QString why;
        if (!InsideTestNetwork(&why)) QFAIL(qPrintable("refusing to run outside scripts/netns: " + why));
        Folders::OverrideTempBase(m_home.path());
        Folders::OverrideAppData(m_home.path() + "/appdata");
        QString error;
        QVERIFY2(m_sim.Start({"--quiet", "--recorder", "ip=192.0.2.20,http=8080,layout=2", "--recorder",
                              "ip=192.0.2.21,password=Secret1,disk=plug:1500,layout=3", "--recorder",
                              "ip=192.0.2.22,fault=mute,disk=none", "--recorder", "ip=192.0.2.23,web=silent"},
                             &error),
                 qPrintable(error));
        m_c = std::make_unique<CInterDialog>(PlainPages());
        m_c->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_c.get()));
        // One search for every test: the jobs find the recorders in its records.
        QCOMPARE(m_c->Context().Search().StartSearch(), int32_t(DeviceSearch::Searching));
        QTRY_COMPARE_WITH_TIMEOUT(m_c->Context().Search().State(), int32_t(DeviceSearch::Finished), 10000);
        QCOMPARE(m_c->Context().Search().RecordCount(),
                 2 * 4); // four recorders, each heard on both addresses
    }
    void cleanupTestCase() {
        m_c.reset();
        QVERIFY(m_sim.Stop());
    }

    void adminCheck_data() {
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QString>("mac");
        QTest::addColumn<int>("decided");
        QTest::addColumn<int>("unreachable"); // messages to the password page
        QTest::addColumn<int>("minMs");       // the check takes at least this long
        QTest::newRow("factory login accepted") << kFactory.ip << kFactory.mac << 1 << 0 << 0;
        QTest::newRow("password already set") << kSecured.ip << kSecured.mac << 0 << 0 << 0;
        QTest::newRow("no answer: unreachable") << kMute.ip << kMute.mac << 1 << 1 << 2900;
        QTest::newRow("not found by the search") << kAbsent.ip << kAbsent.mac << 1 << 1 << 0;
        QTest::newRow("no recorder chosen") << ""
                                            << "" << 1 << 1 << 0;
    }
    void adminCheck() {
        QFETCH(QString, ip);
        QFETCH(QString, mac);
        QFETCH(int, decided);
        QFETCH(int, unreachable);
        QFETCH(int, minMs);
        Choose({qPrintable(ip), qPrintable(mac)}, PAGE_PASSWORD);
        m_c->Context().State().recorderAddress = (ip);
        m_c->Context().State().recorderKey = (mac);
        Post(WM_WIZARD_ADMIN_CHECK);
        QVERIFY(m_c->AdminJobActive() || m_c->Context().AdminCheck().running.load() == 0);
        const qint64 ms = FinishAdminCheck();
        QVERIFY2(ms >= minMs && ms < 8000, qPrintable(QString::number(ms)));
        QCOMPARE(m_c->Context().AdminCheck().decided.load(), decided);
        QCOMPARE(m_c->Context().AdminCheck().undecided.load(), 1 - decided);
        QCOMPARE(m_c->Context().AdminCheck().running.load(), 0);
        QCOMPARE(m_log.Count(WM_RECORDER_UNREACHABLE), unreachable);
    }

    // A second request while a check waits stops the first at once and starts afresh:
    // the results are reset, and only the new check reports.
    void adminCheckRestart() {
        Choose(kMute, PAGE_PASSWORD);
        Post(WM_WIZARD_ADMIN_CHECK);
        QTRY_COMPARE(m_c->Context().AdminCheck().running.load(), 1);
        QTest::qWait(1500);
        QElapsedTimer clock;
        clock.start();
        Post(WM_WIZARD_ADMIN_CHECK);
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
        QTRY_COMPARE(m_c->Context().AdminCheck().running.load(), 1);
        QCOMPARE(m_c->Context().AdminCheck().decided.load(), 0);
        QCOMPARE(m_c->Context().AdminCheck().undecided.load(), 1);
        FinishAdminCheck();
        QVERIFY2(clock.elapsed() >= 2900, qPrintable(QString::number(clock.elapsed()))); // a full new wait
        QCOMPARE(m_c->Context().AdminCheck().decided.load(), 1);
        QCOMPARE(m_log.Count(WM_RECORDER_UNREACHABLE), 1);
    }

    // The first cycle reports at once with the drive's state; an
    // unchanged drive is not reported again; a stop ends the job.
    void storageFirstCycle() {
        Choose(kFactory, PAGE_HARD_DRIVES);
        Post(WM_WIZARD_STORAGE_POLL, 0);
        QTRY_COMPARE_WITH_TIMEOUT(m_log.Count(WM_STORAGE_INFO), 1, 3000);
        const MessageLog::Entry e = m_log.entries.front();
        QCOMPARE(e.wParam, WPARAM(1)); // ready
        QCOMPARE(e.lParam, LPARAM(1)); // plugged
        QCOMPARE(m_c->Context().Storage().ready.load(), 1);
        QCOMPARE(m_c->Context().Storage().plugged.load(), 1);
        QCOMPARE(m_c->Context().Storage().layout.load(), 2);
        QTest::qWait(2500); // two more cycles, nothing new
        QCOMPARE(m_log.Count(WM_STORAGE_INFO), 1);
        Post(WM_WIZARD_STORAGE_POLL, 1);
        QVERIFY(!m_c->StorageJobActive());
    }

    // A drive that appears is reported when "ready" changes.
    void storageChange() {
        Choose(kSecured, PAGE_HARD_DRIVES, "Secret1");
        Post(WM_WIZARD_STORAGE_POLL, 0);
        QTRY_COMPARE_WITH_TIMEOUT(m_log.Count(WM_STORAGE_INFO), 1, 3000);
        QCOMPARE(m_c->Context().Storage().ready.load(), 0); // the drive comes 1.5 s after the first question
        QCOMPARE(m_c->Context().Storage().plugged.load(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(m_log.Count(WM_STORAGE_INFO), 2, 4000);
        QCOMPARE(m_c->Context().Storage().ready.load(), 1);
        QCOMPARE(m_c->Context().Storage().plugged.load(), 1);
        QCOMPARE(m_c->Context().Storage().layout.load(), 3);
        Post(WM_WIZARD_STORAGE_POLL, 1);
    }

    // A refused request (wrong password) reports no drive. Starting the job again while it
    // runs stops the old thread and clears the results: the new first cycle reports again.
    // Only the page on screen at the hard-drive index hears it.
    void storageRestartAndRefusal() {
        Choose(kSecured, PAGE_HARD_DRIVES, "wrong");
        Post(WM_WIZARD_STORAGE_POLL, 0);
        QTRY_COMPARE_WITH_TIMEOUT(m_log.Count(WM_STORAGE_INFO), 1, 3000);
        QCOMPARE(m_c->Context().Storage().ready.load(), 0);
        QCOMPARE(m_c->Context().Storage().plugged.load(), 0);
        const_cast<StorageStatus&>(m_c->Context().Storage()).layout =
            4; // a refused request never sets it; the restart clears it
        QElapsedTimer clock;
        clock.start();
        Post(WM_WIZARD_STORAGE_POLL, 0);
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
        QTRY_COMPARE_WITH_TIMEOUT(m_log.Count(WM_STORAGE_INFO), 2, 3000);
        QCOMPARE(m_c->Context().Storage().layout.load(), 0);

        m_c->ShowPage(PAGE_REQUIREMENTS); // another page: the job keeps polling, nobody is told
        MessageLog other;
        m_c->CurrentPage()->installEventFilter(&other);
        QTest::qWait(1500);
        QCOMPARE(other.Count(WM_STORAGE_INFO), 0);
        QVERIFY(m_c->StorageJobActive());
        Post(WM_WIZARD_STORAGE_POLL, 1);
    }

    // A controller destroyed while both jobs wait on the network (a web request that is
    // never answered, a login that is never answered) ends them promptly.
    void destroyedWhileJobsWait() {
        auto c = std::make_unique<CInterDialog>(WizardPageTable());
        QCOMPARE(c->Context().Search().StartSearch(), int32_t(DeviceSearch::Searching));
        QTRY_COMPARE_WITH_TIMEOUT(c->Context().Search().State(), int32_t(DeviceSearch::Finished), 10000);
        c->Context().State().recorderAddress = (kSilentWeb.ip);
        c->Context().State().recorderKey = (kSilentWeb.mac);
        c->Context().State().adminUser = QString("admin");
        PostWindowMessage(c.get(), WM_WIZARD_STORAGE_POLL, 0, 0);
        QCoreApplication::processEvents();
        c->Context().State().recorderAddress = (kMute.ip);
        c->Context().State().recorderKey = (kMute.mac);
        PostWindowMessage(c.get(), WM_WIZARD_ADMIN_CHECK, 0, 0);
        QCoreApplication::processEvents();
        QTest::qWait(1000);
        QVERIFY(c->StorageJobActive());
        QVERIFY(c->AdminJobActive());
        QElapsedTimer clock;
        clock.start();
        c.reset();
        QVERIFY2(clock.elapsed() < 1500, qPrintable(QString::number(clock.elapsed())));
    }
};

QTEST_MAIN(TestControllerJobs)
#include "tst_controllerjobs.moc"
