// The camera page against vqr-sim inside the private test network, through the real
// controller on the offscreen platform, clicking the list's cells: what the recorder
// holds after Next, failed adds and removes reported, the tick limit, ticks and
// passwords kept across a Rescan, both password overlays on both paths, a search that
// gets no answer, and the live preview.

#include "CBaseStatic.h"
#include "CCamListCtrl.h"
#include "CCameraPasswordOverlay.h"
#include "CCameraReportPage.h"
#include "CCameraSearchDlg.h"
#include "CDirivButton.h"
#include "CDirivButton2.h"
#include "CErrorPage.h"
#include "CInterDialog.h"
#include "CMyEditCtrl2.h"
#include "CPreview.h"
#include "CPreviewPage.h"
#include "CQuestionPage.h"
#include "DeviceSearch.h"
#include "Folders.h"
#include "PageTable.h"
#include "TestNetwork.h"
#include "Text.h"
#include "WizardState.h"
#include "gui/ModalScript.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {
const QString kRecorder = "ip=192.0.2.20,http=8080,password=Admin123";
const QString kCameraPassword = QString::fromUtf8("Cam#%+=!äö1");

// The requests for a path in a piece of vqr-sim's log, whatever the answer (a Digest
// challenge, 401, and the same request sent again with the answer count once).
int Served(const QByteArray& log, const char* path) {
    int n = 0;
    for (const QByteArray& line : log.split('\n'))
        if (line.contains(path) && !line.contains("-> 401")) ++n;
    return n;
}

// "00:1b:7e:c0:02:29" -> "41": the camera's last address octet, as the default hostId ends.
QString Octet(const QString& hostId) {
    return QString::number(hostId.section(':', -1).toInt(nullptr, 16));
}
} // namespace

class TestCameraPage : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    std::unique_ptr<SimProcess> m_sim;
    std::unique_ptr<CInterDialog> m_c;
    std::optional<RecorderRecord> m_record;

    bool StartSim(const QStringList& cameras, const QString& recorderExtra = {}, bool quiet = true) {
        m_sim.reset(); // the last one ends first: the addresses are the same
        m_sim = std::make_unique<SimProcess>();
        QStringList args = {"--state", m_dir.filePath("state.json"), "--recorder",
                            kRecorder + (recorderExtra.isEmpty() ? QString() : "," + recorderExtra)};
        if (quiet) args << "--quiet";
        for (const QString& c : cameras)
            args << "--camera" << c;
        QString error;
        if (!m_sim->Start(args, &error)) {
            qWarning("%s", qPrintable(error));
            return false;
        }
        return true;
    }
    QJsonObject State() const {
        QFile f(m_dir.filePath("state.json"));
        f.open(QIODevice::ReadOnly);
        return QJsonDocument::fromJson(f.readAll()).object();
    }
    QJsonObject Recorder() const { return State()["recorders"].toArray()[0].toObject(); }
    // "0=40 1=42": channel and camera of each channel the recorder holds.
    QString Channels() const {
        QStringList list;
        for (const QJsonValue v : Recorder()["channels"].toArray())
            list << QString("%1=%2").arg(v["avdevid"].toInt()).arg(Octet(v["hostid"].toString()));
        return list.join(' ');
    }
    QString CameraPassword(int i) const {
        return State()["cameras"].toArray()[i].toObject()["password"].toString();
    }

    CCameraSearchDlg* Page() const { return qobject_cast<CCameraSearchDlg*>(m_c->CurrentPage()); }
    CCamListCtrl* List() const { return Page() ? Page()->List() : nullptr; }
    std::vector<std::unique_ptr<CameraRecord>>& Cameras() { return m_c->Context().State().cameras; }

    // Page 11 for the recorder, its first search done.
    bool Open() {
        WizardState& s = m_c->Context().State();
        s.recorderAddress = "192.0.2.20";
        s.recorderKey = m_record ? m_record->MacText() : QString();
        s.adminUser = "admin";
        s.adminPassword = "Admin123";
        s.chosenRecorder = m_record;
        s.cameras.clear();
        // From the first page, so that Next from this one always leads to a page.
        SendWindowMessage(m_c.get(), WM_WIZARD_NAV, NAV_HOME, 0);
        m_c->ShowPage(PAGE_CAMERAS);
        return WaitSearch();
    }
    bool WaitSearch() {
        QElapsedTimer clock;
        clock.start();
        QTest::qWait(700); // the start timer, and the search under way
        while (Page() && Page()->Searching() && clock.elapsed() < 40000)
            QTest::qWait(20);
        QTest::qWait(20);
        return Page() && !Page()->Searching();
    }
    void ClickCell(int row, int column) {
        CCamListCtrl* list = List();
        QVERIFY(list);
        list->EnsureVisible(row);
        const QPoint at = list->CellRect(row, column).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
    }
    void Rescan() {
        QTest::mouseClick(Page()->RescanButton(), Qt::LeftButton);
        QCoreApplication::processEvents();
        QVERIFY(WaitSearch());
    }
    // Clicks a row's tick box and answers a password overlay, should one open, with the
    // password (in both fields of the create overlay). False when an overlay stayed open.
    bool Tick(int row, const QString& password = kCameraPassword) {
        bool answered = false;
        QTimer watch;
        watch.setInterval(15);
        connect(&watch, &QTimer::timeout, this, [&] {
            QWidget* modal = Overlays::Current();
            if (answered || !modal || !qobject_cast<CCameraPasswordOverlay*>(modal)) return;
            answered = true;
            for (CMyEditCtrl2* e : modal->findChildren<CMyEditCtrl2*>())
                e->setText(password);
            QTest::mouseClick(modal->findChild<CDirivButton*>("apply"), Qt::LeftButton);
        });
        watch.start();
        ClickCell(row, CCamListCtrl::kTickColumn);
        QTest::qWait(300);
        // Whatever opened has closed again.
        QElapsedTimer clock;
        clock.start();
        while (Overlays::Current() && clock.elapsed() < 20000)
            QTest::qWait(20);
        return !Overlays::Current();
    }
    // Unticks a row. A camera the recorder holds asks first (its question is kept in
    // asked), answered with remove; false when an overlay stayed open.
    bool Untick(int row, bool remove = true, QString* asked = nullptr) {
        ModalScript script;
        script.Then("CQuestionPage", [&](QWidget* w) {
            if (asked) *asked = static_cast<CQuestionPage*>(w)->MessageText();
            static_cast<QDialog*>(w)->done(remove ? COverlayPage::kOk : COverlayPage::kCancel);
        });
        ClickCell(row, CCamListCtrl::kTickColumn);
        QElapsedTimer clock;
        clock.start();
        while (Overlays::Current() && clock.elapsed() < 10000)
            QTest::qWait(20);
        return !Overlays::Current();
    }
    // Next, answering a report of failures with the choices in turn; true once the page
    // has been left.
    bool Next(const QList<int>& reportChoices = {}, QStringList* reports = nullptr) {
        ModalScript script;
        for (int choice : reportChoices)
            script.Then("CCameraReportPage", [choice, reports](QWidget* w) {
                if (reports) *reports << static_cast<CCameraReportPage*>(w)->MessageText();
                QTest::mouseClick(
                    w->findChild<CDirivButton*>(choice == CCameraReportPage::kRetry ? "retry" : "continue"),
                    Qt::LeftButton);
            });
        // Left when this page is gone (the next may be page 11 again, built anew).
        QPointer<CCameraSearchDlg> page = Page();
        QTest::mouseClick(page->NextButton(), Qt::LeftButton);
        QElapsedTimer clock;
        clock.start();
        while (page && clock.elapsed() < 60000)
            QTest::qWait(20);
        return !page && script.Done();
    }

private slots:
    void initTestCase() {
        QString why;
        if (!InsideTestNetwork(&why)) QFAIL(qPrintable("refusing to run outside scripts/netns: " + why));
        Text::OverrideCodePage("UTF-8");
        qputenv("LC_ALL", "C.UTF-8");
        Folders::OverrideTempBase(m_dir.path());
        Folders::OverrideAppData(m_dir.path() + "/appdata");
        QVERIFY(StartSim({}));
        m_c = std::make_unique<CInterDialog>(WizardPageTable());
        m_c->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_c.get()));
        // The recorder as the search page would have chosen it: announced port 8080.
        DeviceSearch& search = m_c->Context().Search();
        QCOMPARE(search.StartSearch(), int32_t(DeviceSearch::Searching));
        QTRY_COMPARE_WITH_TIMEOUT(search.State(), int32_t(DeviceSearch::Finished), 10000);
        QVERIFY(search.RecordCount() > 0);
        m_record = *search.Record(0);
        QCOMPARE(int(m_record->HttpPort()), 8080);
    }
    void cleanupTestCase() {
        m_c.reset();
        m_sim.reset();
    }

    // After Next the recorder holds exactly the ticked cameras, each once; kept cameras
    // stay on their channels, new ones take free channels, and a refused add is
    // reported (tried again on RETRY) and consumes no channel.
    void addAndRemove_data() {
        QTest::addColumn<QStringList>("cameras");
        QTest::addColumn<QList<int>>("tick");
        QTest::addColumn<QList<int>>("untick"); // cameras on the recorder, removal confirmed
        QTest::addColumn<QList<int>>("reportChoices");
        QTest::addColumn<QString>("channels");
        QTest::addColumn<QString>("selected"); // the summary's cameras, in list order
        QTest::addColumn<QString>("removed");
        QTest::newRow("new recorder, three ticked")
            << QStringList{"ip=192.0.2.40", "ip=192.0.2.41", "ip=192.0.2.42"} << QList<int>{0, 1, 2}
            << QList<int>{} << QList<int>{} << "0=40 1=41 2=42"
            << "1 1 1"
            << "";
        QTest::newRow("two added, the first unticked")
            << QStringList{"ip=192.0.2.40,password=p40,added=0", "ip=192.0.2.41,password=p41,added=1"}
            << QList<int>{} << QList<int>{0} << QList<int>{} << "1=41"
            << "0 1"
            << "40";
        QTest::newRow("two added, the last unticked")
            << QStringList{"ip=192.0.2.40,password=p40,added=0", "ip=192.0.2.41,password=p41,added=1"}
            << QList<int>{} << QList<int>{1} << QList<int>{} << "0=40"
            << "1 0"
            << "41";
        QTest::newRow("two kept and one new")
            << QStringList{"ip=192.0.2.40,password=p40,added=0", "ip=192.0.2.41,password=p41,added=1",
                           "ip=192.0.2.42"}
            << QList<int>{2} << QList<int>{} << QList<int>{} << "0=40 1=41 2=42"
            << "1 1 1"
            << "";
        // Listed in channel order (41 on 0, 40 on 2): the new camera takes channel 1.
        QTest::newRow("kept on channels 0 and 2, one new")
            << QStringList{"ip=192.0.2.40,password=p40,added=2", "ip=192.0.2.41,password=p41,added=0",
                           "ip=192.0.2.42"}
            << QList<int>{2} << QList<int>{} << QList<int>{} << "0=41 1=42 2=40"
            << "1 1 1"
            << "";
        QTest::newRow("a failed add in the middle, retried, then left out")
            << QStringList{"ip=192.0.2.40", "ip=192.0.2.41,refuse=add", "ip=192.0.2.42"}
            << QList<int>{0, 1, 2} << QList<int>{} << QList<int>{CCameraReportPage::kRetry, CCameraReportPage::kGoOn}
            << "0=40 1=42"
            << "1 0 1"
            << "";
        QTest::newRow("a failed remove: reported, and the camera still counted")
            << QStringList{"ip=192.0.2.40,password=p40,added=0,refuse=remove", "ip=192.0.2.41"}
            << QList<int>{1} << QList<int>{0} << QList<int>{CCameraReportPage::kGoOn} << "0=40 1=41"
            << "1 1"
            << "";
        // A recorder set up before: its cameras come ticked and nothing is sent for them.
        QTest::newRow("three on the recorder, nothing touched")
            << QStringList{"ip=192.0.2.40,password=p40,added=0", "ip=192.0.2.41,password=p41,added=1",
                           "ip=192.0.2.42,password=p42,added=2"}
            << QList<int>{} << QList<int>{} << QList<int>{} << "0=40 1=41 2=42"
            << "1 1 1"
            << "";
    }
    void addAndRemove() {
        QFETCH(QStringList, cameras);
        QFETCH(QList<int>, tick);
        QFETCH(QList<int>, untick);
        QFETCH(QList<int>, reportChoices);
        QFETCH(QString, channels);
        QFETCH(QString, selected);
        QFETCH(QString, removed);
        QVERIFY(StartSim(cameras, {}, false));
        QVERIFY(Open());
        QCOMPARE(List()->RowCount(), int(cameras.size()));
        for (int row = 0; row < List()->RowCount(); ++row) {
            const bool kept = cameras[row].contains("added=");
            QCOMPARE(Page()->Rows()[size_t(row)].ticked, kept);
            QCOMPARE(List()->RowOnRecorder(row), kept);
        }
        for (int row : tick)
            QVERIFY(Tick(row));
        for (int row : untick)
            QVERIFY(Untick(row));
        for (int row : tick)
            QVERIFY2(Page()->Rows()[size_t(row)].ticked, qPrintable(QString::number(row)));
        const qsizetype before = m_sim->Output().size();
        QStringList reports;
        QVERIFY(Next(reportChoices, &reports));
        QCOMPARE(Channels(), channels);
        QStringList flags;
        for (const auto& r : Cameras())
            flags << QString::number(r->selected);
        QCOMPARE(flags.join(' '), selected);
        QStringList gone;
        for (const QJsonValue v : Recorder()["removed"].toArray())
            gone << Octet(v.toString());
        QCOMPARE(gone.join(' '), removed);
        // Nothing sent for a camera the recorder keeps.
        const QByteArray sent = m_sim->Output().mid(before);
        QCOMPARE(Served(sent, "/config/delavdev"), int(untick.size()));
        if (tick.isEmpty()) QCOMPARE(Served(sent, "/config/addavdev"), 0);
        QCOMPARE(reports.size(), reportChoices.size());
        for (const QString& report : reports) // only the camera that failed is named
            QVERIFY2(
                report.contains(cameras.contains("ip=192.0.2.41,refuse=add") ? "192.0.2.41" : "192.0.2.40") &&
                    !report.contains("192.0.2.42"),
                qPrintable(report));
        // The cloud texts were read on the way.
        QCOMPARE(m_c->Context().Cloud().cloudSupported, QStringLiteral("1"));
    }

    // Two cameras added, the cloud or summary page reached, Back and Next again: the
    // recorder still holds both and receives no removal; an untick of one asks, Cancel
    // keeps it, and a confirmed untick removes that one only.
    void backAndNextKeepsCameras() {
        QVERIFY(StartSim({"ip=192.0.2.40", "ip=192.0.2.41"}, {}, false));
        QVERIFY(Open());
        QVERIFY(Tick(0));
        QVERIFY(Tick(1));
        QVERIFY(Next());
        QCOMPARE(Channels(), QStringLiteral("0=40 1=41"));
        // Back from the next page: page 11 is built again and searches again.
        m_c->ShowPage(PAGE_CAMERAS);
        QVERIFY(WaitSearch());
        QVERIFY(Page()->Rows()[0].ticked && Page()->Rows()[1].ticked);
        QVERIFY(List()->RowOnRecorder(0) && List()->RowOnRecorder(1));
        QString asked;
        QVERIFY(Untick(1, false, &asked));
        QVERIFY(Page()->Rows()[1].ticked);
        QVERIFY2(asked.contains("192.0.2.41") && asked.contains(Cameras()[1]->model), qPrintable(asked));
        qsizetype before = m_sim->Output().size();
        QVERIFY(Next());
        QCOMPARE(Channels(), QStringLiteral("0=40 1=41"));
        QCOMPARE(Served(m_sim->Output().mid(before), "/config/delavdev"), 0);

        m_c->ShowPage(PAGE_CAMERAS);
        QVERIFY(WaitSearch());
        QVERIFY(Untick(0, true));
        QVERIFY(!Page()->Rows()[0].ticked && Page()->Rows()[1].ticked);
        // The choice survives a Rescan.
        Rescan();
        QVERIFY(!Page()->Rows()[0].ticked && Page()->Rows()[1].ticked);
        before = m_sim->Output().size();
        QVERIFY(Next());
        QCOMPARE(Channels(), QStringLiteral("1=41"));
        QCOMPARE(Served(m_sim->Output().mid(before), "/config/delavdev"), 1);
    }

    // What scripts/demo offers: the four cameras ticked with their passwords set and
    // entered, a live picture of the streaming one, and all four on the recorder.
    void demoPath() {
        QVERIFY(StartSim({"ip=192.0.2.40,model=VQC-9924", "ip=192.0.2.41,model=VQC-9924,password=camera1",
                          "ip=192.0.2.42,model=VQC-9931,brand=Vexaro,password=camera2,jpeg=endless",
                          "ip=192.0.2.43,model=VQC-1120,protocoltype=0,hostid=00:1b:7e:c0:02:2b"}));
        QVERIFY(Open());
        QCOMPARE(List()->RowCount(), 4);
        QVERIFY(Tick(0, "Front#door1"));
        QVERIFY(Tick(1, "camera1"));
        QVERIFY(Tick(2, "camera2"));
        QVERIFY(Tick(3, QString::fromUtf8("Garage+ü2")));
        QCOMPARE(CameraChoice::TickedCount(Page()->Rows()), 4);
        int frames = 0;
        ModalScript script;
        script.Then("CPreviewPage", [&](QWidget* w) {
            auto* bubble = static_cast<CPreviewPage*>(w);
            QTRY_VERIFY_WITH_TIMEOUT(bubble->Preview()->FramesShown() >= 2, 10000);
            frames = bubble->Preview()->FramesShown();
            QTest::mouseClick(bubble->CloseBox(), Qt::LeftButton);
        });
        ClickCell(2, CCamListCtrl::kIconColumn);
        QTRY_VERIFY_WITH_TIMEOUT(script.Done() && !Overlays::Current(), 20000);
        QVERIFY(frames >= 2);
        QVERIFY(Next());
        QCOMPARE(Channels(), QStringLiteral("0=40 1=41 2=42 3=43"));
        QCOMPARE(CameraPassword(0), QStringLiteral("Front#door1"));
        QCOMPARE(CameraPassword(3), QString::fromUtf8("Garage+ü2"));
        const QJsonArray channels = Recorder()["channels"].toArray();
        QCOMPARE(channels[3].toObject()["pass"].toString(), QString::fromUtf8("Garage+ü2"));
        QCOMPARE(channels[3].toObject()["protocoltype"].toInt(), 0);
    }

    // Nine ticks at most, counting the cameras the recorder keeps: the tenth box is
    // refused with a word why and the unticked rows grey; unticking one allows the tenth
    // again.
    void tickLimit() {
        QStringList cameras;
        for (int i = 0; i < 10; ++i)
            cameras << QString("ip=192.0.2.%1,password=p%2").arg(40 + i).arg(i) +
                           (i < 4 ? QString(",added=%1").arg(i) : QString());
        QVERIFY(StartSim(cameras));
        QVERIFY(Open());
        QCOMPARE(List()->RowCount(), 10);
        QCOMPARE(CameraChoice::TickedCount(Page()->Rows()), 4);
        for (int row = 4; row < 9; ++row)
            QVERIFY(Tick(row, QString("p%1").arg(row)));
        QCOMPARE(CameraChoice::TickedCount(Page()->Rows()), 9);
        QVERIFY(List()->RowGreyed(9) && !List()->RowGreyed(0));
        ModalScript script;
        QString why;
        script.Then("CErrorPage", [&](QWidget* w) {
            why = static_cast<CErrorPage*>(w)->MessageText();
            static_cast<QDialog*>(w)->done(COverlayPage::kCancel);
        });
        QVERIFY(Tick(9));
        QVERIFY(script.Done());
        QVERIFY2(why.contains("nine"), qPrintable(why));
        QVERIFY(!Page()->Rows()[9].ticked);
        QVERIFY(Untick(3));
        QVERIFY(!Page()->Rows()[3].ticked && !List()->RowGreyed(9));
        QVERIFY(Tick(9, "p9"));
        QVERIFY(Page()->Rows()[9].ticked);
        QCOMPARE(CameraChoice::TickedCount(Page()->Rows()), 9);
        QVERIFY(List()->RowGreyed(3));
    }

    // A camera verified and ticked keeps its tick and password across a Rescan, matched
    // by its hostId though its address changed meanwhile.
    void rescanKeepsChoices() {
        QVERIFY(StartSim({"ip=192.0.2.44,password=secret44", "ip=192.0.2.46,password=secret46"}));
        QVERIFY(Open());
        QVERIFY(Tick(0, "secret44"));
        QVERIFY(Tick(1, "secret46"));
        Untick(1);
        QVERIFY(Page()->Rows()[0].ticked && Page()->Rows()[1].verified && !Page()->Rows()[1].ticked);
        // The first camera comes back at another address.
        QVERIFY(StartSim(
            {"ip=192.0.2.46,password=secret46", "ip=192.0.2.45,hostid=00:1b:7e:c0:02:2c,password=secret44"}));
        Rescan();
        QCOMPARE(List()->RowCount(), 2);
        QCOMPARE(Cameras()[1]->ip, QStringLiteral("192.0.2.45"));
        QVERIFY(Page()->Rows()[1].ticked && Page()->Rows()[1].verified);
        QCOMPARE(Cameras()[1]->password, QStringLiteral("secret44"));
        QVERIFY(!Page()->Rows()[0].ticked && Page()->Rows()[0].verified);
        QCOMPARE(Cameras()[0]->password, QStringLiteral("secret46"));
        QVERIFY(List()->RowVerified(0) && List()->RowVerified(1));
    }

    // Both overlays on both paths: the create overlay sets the password on the camera as
    // typed; the enter overlay refuses a wrong password and takes the right one at the
    // next Apply; a camera at ip:port is checked at its port.
    void passwords_data() {
        QTest::addColumn<QString>("camera");
        QTest::addColumn<QString>("overlay");
        QTest::addColumn<QString>("wrong"); // tried first, when not empty
        QTest::addColumn<QString>("right");
        QTest::newRow("HTTP, factory: create") << "ip=192.0.2.40"
                                               << "CCameraPwd2Page"
                                               << "" << kCameraPassword;
        QTest::newRow("HTTP, with a password: wrong, then right") << "ip=192.0.2.41,password=pw41#"
                                                                  << "CCameraPwdPage"
                                                                  << "nope41"
                                                                  << "pw41#";
        QTest::newRow("HTTP at port 8080") << "ip=192.0.2.42,http=8080,password=pw8080"
                                           << "CCameraPwdPage"
                                           << ""
                                           << "pw8080";
        QTest::newRow("datagram, factory: create") << "ip=192.0.2.43,protocoltype=0,hostid=00:1b:7e:c0:02:2b"
                                                   << "CCameraPwd2Page"
                                                   << "" << QString::fromUtf8("Dg#%+=ü2x");
        QTest::newRow("datagram, with a password: wrong, then right")
            << "ip=192.0.2.44,protocoltype=0,hostid=00:1b:7e:c0:02:2c,password=dg44"
            << "CCameraPwdPage"
            << "wrong44"
            << "dg44";
    }
    void passwords() {
        QFETCH(QString, camera);
        QFETCH(QString, overlay);
        QFETCH(QString, wrong);
        QFETCH(QString, right);
        QVERIFY(StartSim({camera}));
        QVERIFY(Open());
        QCOMPARE(List()->RowCount(), 1);
        QStringList errors;
        QString title;
        ModalScript script;
        auto apply = [](QWidget* w, const QString& text) {
            for (CMyEditCtrl2* e : w->findChildren<CMyEditCtrl2*>())
                e->setText(text);
            QTest::mouseClick(w->findChild<CDirivButton*>("apply"), Qt::LeftButton);
        };
        QPointer<QWidget> pwd;
        script.Then(overlay, [&](QWidget* w) {
            pwd = w;
            title = static_cast<CCameraPasswordOverlay*>(w)->TitleText();
            apply(w, wrong.isEmpty() ? right : wrong);
        });
        if (!wrong.isEmpty()) {
            script.Then("CErrorPage", [&](QWidget* w) {
                errors << static_cast<CErrorPage*>(w)->MessageText();
                static_cast<QDialog*>(w)->done(2);
            });
            // Back on the overlay: the right password at the next Apply.
            script.Then(overlay, [&](QWidget* w) { apply(w, right); });
        }
        ClickCell(0, CCamListCtrl::kTickColumn);
        QTRY_VERIFY_WITH_TIMEOUT(script.Done() && !Overlays::Current(), 30000);
        QVERIFY2(title.contains("VQC-9924"), qPrintable(title));
        QCOMPARE(errors,
                 wrong.isEmpty() ? QStringList() : QStringList{"Incorrect password. Please try again."});
        QVERIFY(Page()->Rows()[0].ticked && Page()->Rows()[0].verified);
        QCOMPARE(Cameras()[0]->password, right);
        QCOMPARE(CameraPassword(0), right); // the camera's own password, as typed
    }

    // A password too long for a datagram camera's 64-byte field is refused on the
    // overlay with its own message, and nothing is sent to the camera. A camera that does
    // not answer is not told "Incorrect password" either. The overlay stays for another
    // try; the row stays unticked.
    void refusalsThatAreNotWrongPasswords_data() {
        QTest::addColumn<QString>("camera");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::newRow("too long for the datagram field")
            << "ip=192.0.2.43,protocoltype=0,hostid=00:1b:7e:c0:02:2b,password=dg43"
            << QString::fromUtf8("密").repeated(30) << "too long";
        QTest::newRow("no answer") << "ip=192.0.2.43,password=pw43,web=silent@/userlist.cgi"
                                   << "pw43"
                                   << "did not answer";
    }
    void refusalsThatAreNotWrongPasswords() {
        QFETCH(QString, camera);
        QFETCH(QString, password);
        QFETCH(QString, message);
        QVERIFY(StartSim({camera}, {}, false));
        QVERIFY(Open());
        QString shown;
        ModalScript script;
        script.Then("CCameraPwdPage", [&](QWidget* w) {
            w->findChild<CMyEditCtrl2*>("password")->setText(password);
            QTest::mouseClick(w->findChild<CDirivButton*>("apply"), Qt::LeftButton);
        });
        script.Then("CErrorPage", [&](QWidget* w) {
            shown = static_cast<CErrorPage*>(w)->MessageText();
            static_cast<QDialog*>(w)->done(2);
        });
        script.Then("CCameraPwdPage", [&](QWidget* w) { static_cast<QDialog*>(w)->done(2); });
        ClickCell(0, CCamListCtrl::kTickColumn);
        QTRY_VERIFY_WITH_TIMEOUT(script.Done() && !Overlays::Current(), 30000);
        QVERIFY2(shown.contains(message), qPrintable(shown));
        QCOMPARE(m_sim->CountLines("192.0.2.43: Login"), 0); // nothing went out by datagram
        QVERIFY(!Page()->Rows()[0].ticked && !Page()->Rows()[0].verified);
    }

    // A search that fails is not an empty silence: the page says the recorder did not
    // answer, and Rescan is there. An answer with no camera says so instead.
    void searchFailure() {
        QVERIFY(StartSim({"ip=192.0.2.40"}, "web=500@/config/orbnestdiscovery"));
        QVERIFY(Open());
        QCOMPARE(List()->RowCount(), 0);
        QVERIFY(Page()->EmptyMessage()->isVisible());
        QVERIFY2(Page()->EmptyMessage()->Text().contains("did not answer"),
                 qPrintable(Page()->EmptyMessage()->Text()));
        QVERIFY(Page()->RescanButton()->isEnabled());
        QVERIFY(StartSim({}));
        Rescan();
        QCOMPARE(Page()->EmptyMessage()->Text(), QStringLiteral("No camera found!"));
        QVERIFY(Page()->EmptyMessage()->isVisible());
    }

    // The recorder's cloud information cannot be read: Next asks; RETRY asks the recorder
    // again, CONTINUE adds the cameras all the same and goes on without the cloud page.
    void cloudInformationUnread() {
        QVERIFY(StartSim({"ip=192.0.2.40"}, "web=500*4@/config/orbnestportal", false));
        QVERIFY(Open());
        QVERIFY(Tick(0));
        ModalScript script;
        QStringList asked;
        for (const char* answer : {"ok", "cancel"}) // RETRY (refused again), then CONTINUE
            script.Then("CQuestionPage", [&asked, answer](QWidget* w) {
                asked << static_cast<CQuestionPage*>(w)->MessageText();
                ModalScript::ClickAt(w, w->findChild<QWidget*>(answer)->geometry().center());
            });
        QVERIFY2(Next(), qPrintable(asked.join('|') + " / " + script.Seen().join(' ')));
        QVERIFY2(script.Done(), qPrintable(asked.join('|') + " / " + script.Seen().join(' ')));
        QCOMPARE(asked.size(), 2);
        QVERIFY2(asked.first().contains("orbnest"), qPrintable(asked.first()));
        QCOMPARE(Served(m_sim->Output(), "/config/orbnestportal"), 4); // twice per reading
        QCOMPARE(Channels(), QStringLiteral("0=40"));
        QVERIFY(!m_c->Context().Cloud().OffersRegistration()); // the controller skips the cloud page
    }

    // The preview of a streaming camera shows different pictures one after another and
    // closes at once while a read waits; a snapshot camera refreshes request by request.
    void preview_data() {
        QTest::addColumn<QString>("jpeg");
        QTest::newRow("multipart stream") << "endless";
        QTest::newRow("one picture per request") << "single";
    }
    void preview() {
        QFETCH(QString, jpeg);
        QVERIFY(StartSim({"ip=192.0.2.42,password=cam42,added=0,jpeg=" + jpeg}));
        QVERIFY(Open());
        QVERIFY(List()->RowVerified(0));
        QPointer<CPreviewPage> bubble;
        int shown = 0;
        bool differ = false;
        QElapsedTimer closing;
        QPoint anchorOffset;
        ModalScript script;
        script.Then("CPreviewPage", [&](QWidget* w) {
            bubble = static_cast<CPreviewPage*>(w);
            anchorOffset = w->mapToGlobal(QPoint(0, 0)) - bubble->Anchor();
            QImage first;
            QElapsedTimer clock;
            clock.start();
            while (clock.elapsed() < 10000 && !differ) {
                QTest::qWait(50);
                const QImage now = bubble->Preview()->Frame();
                if (first.isNull())
                    first = now;
                else if (!now.isNull() && now != first)
                    differ = true;
            }
            shown = bubble->Preview()->FramesShown();
            closing.start(); // while the frame thread waits for the camera's next bytes
            QTest::mouseClick(bubble->CloseBox(), Qt::LeftButton);
        });
        QElapsedTimer open;
        open.start();
        ClickCell(0, CCamListCtrl::kIconColumn);
        QTRY_VERIFY_WITH_TIMEOUT(script.Done() && !bubble, 20000);
        const qint64 closeMs = closing.elapsed();
        if (jpeg == "single") {
            // One picture per request, and a pause after each body: no request storm.
            const int requests = State()["cameras"].toArray()[0].toObject()["frames"].toInt();
            QVERIFY2(requests >= 2 && requests <= open.elapsed() / 500 + 2,
                     qPrintable(QString("%1 requests in %2 ms").arg(requests).arg(open.elapsed())));
        }
        QTRY_VERIFY_WITH_TIMEOUT(!Overlays::Current(), 5000);
        QVERIFY2(differ && shown >= 2, qPrintable(QString::number(shown)));
        QCOMPARE(anchorOffset, QPoint(0, -CPreviewPage::kPointerY));
        QVERIFY2(closeMs < 1000, qPrintable(QString::number(closeMs)));
    }
};

QTEST_MAIN(TestCameraPage)
#include "tst_camerapage.moc"
#include "Overlays.h"
