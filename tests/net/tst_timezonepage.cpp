// The time-zone page against vqr-sim inside the private test network, through the real
// controller (offscreen), clicked where a user clicks: the list in the wizard's language,
// the built-in list on "Access Error", the current zone (also one outside the list), Next
// without a choice, a zone set with recording started, and the recorder's refusals and
// failures, each with what the user is told and what the recorder holds afterwards.

#include "CComboBoxList.h"
#include "CDirivButton.h"
#include "CDirivComboBox.h"
#include "CErrorPage.h"
#include "CErrorStatic.h"
#include "CInterDialog.h"
#include "CNvrTimeZoneDlg.h"
#include "Folders.h"
#include "LanguageCatalog.h"
#include "PageTable.h"
#include "RecorderTimeZones.h"
#include "Resource.h"
#include "TestNetwork.h"
#include "gui/ModalScript.h"

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

namespace {
struct Recorder {
    const char* ip;
    const char* mac;
    int index; // in vqr-sim's state
};
// The recorders' addresses and their MACs (vqr-sim's default: 00:1b:7e and the address's
// last three octets).
const Recorder kFirstZone{"192.0.2.20", "00:1b:7e:00:02:14", 0};    // timezone=1
const Recorder kAccessError{"192.0.2.21", "00:1b:7e:00:02:15", 1};  // its list: "Access Error"
const Recorder kNoSetting{"192.0.2.22", "00:1b:7e:00:02:16", 2};    // timezone=0
const Recorder kLongList{"192.0.2.23", "00:1b:7e:00:02:17", 3};     // 250 zones, timezone=230
const Recorder kRefusesZone{"192.0.2.24", "00:1b:7e:00:02:18", 4};  // 400 Bad Request on setting
const Recorder kNoRecording{"192.0.2.25", "00:1b:7e:00:02:19", 5};  // 500 on manrecord
const Recorder kListFails{"192.0.2.26", "00:1b:7e:00:02:1a", 6};    // 500 on the list
const Recorder kSettingFails{"192.0.2.27", "00:1b:7e:00:02:1b", 7}; // 500 on every datetime request
const Recorder kSetFails{"192.0.2.28", "00:1b:7e:00:02:1c", 8};     // 500 on setting only
const Recorder kNobody{"192.0.2.29", "00:1b:7e:00:02:1d", -1};      // an address where nothing listens

QString FileText(const char* key) {
    const auto values = LanguageCatalog::Parse(
        Resource::Bytes(QStringLiteral("INI"),
                        LanguageCatalog::Info(LanguageCatalog::Instance().currentLanguage).resourceId));
    return values.value(QString::fromLatin1(key).toLower());
}
} // namespace

class TestTimeZonePage : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;
    QString m_stateFile;
    SimProcess m_sim;
    std::unique_ptr<CInterDialog> m_c;

    // What vqr-sim's recorder number index holds now.
    QJsonObject State(int index) const {
        QFile file(m_stateFile);
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QJsonDocument::fromJson(file.readAll())["recorders"][index].toObject();
    }
    // Requests of one recorder (on any of its ports) whose log line holds text.
    int Requests(const char* ip, const QByteArray& text) const {
        int n = 0;
        for (const QByteArray& line : m_sim.Output().split('\n'))
            n += line.contains(QByteArray("recorder ") + ip + ':') && line.contains(" GET " + text);
        return n;
    }
    CNvrTimeZoneDlg* Page() const { return qobject_cast<CNvrTimeZoneDlg*>(m_c->CurrentPage()); }
    // Moves the wizard to the page for recorder r, as Next on the password page does; its
    // load starts 50 ms later.
    CNvrTimeZoneDlg* Open(const Recorder& r) {
        WizardState& state = m_c->Context().State();
        state.recorderAddress = QString::fromLatin1(r.ip);
        state.recorderKey = QString::fromLatin1(r.mac);
        state.adminUser = QStringLiteral("admin");
        state.adminPassword.clear();
        const DeviceSearch& search = m_c->Context().Search();
        const int found = search.FindRecordByMac(state.recorderKey);
        state.chosenRecorder.reset();
        if (found >= 0) state.chosenRecorder = *search.Record(found);
        PostWindowMessage(m_c.get(), WM_WIZARD_NAV, NAV_HOME, 0);
        PostWindowMessage(m_c.get(), WM_WIZARD_NAV, NAV_NEXT, PAGE_TIME_ZONE - PAGE_HOME - 1);
        QCoreApplication::processEvents();
        return m_c->PageIndex() == PAGE_TIME_ZONE ? Page() : nullptr;
    }
    // The page's task is over and no overlay is open.
    static bool Settled(CNvrTimeZoneDlg* page) {
        return !page->IsBusy() && !QApplication::activeModalWidget();
    }
    void ClickNext() {
        QWidget* next = Page()->NextButton();
        ModalScript::ClickAt(Page(), next->geometry().center());
    }
    // An error overlay closed with its button; its text lands in *text.
    static void CloseError(ModalScript& script, QString* text) {
        script.Then("CErrorPage", [text](QWidget* w) {
            *text = static_cast<CErrorPage*>(w)->MessageText();
            ModalScript::ClickAt(w, w->findChild<QWidget*>("close")->geometry().center());
        });
    }

private slots:
    void initTestCase() {
        QString why;
        if (!InsideTestNetwork(&why)) QFAIL(qPrintable("refusing to run outside scripts/netns: " + why));
        Folders::OverrideTempBase(m_home.path());
        Folders::OverrideAppData(m_home.path() + "/appdata");
        LanguageCatalog::Instance().currentLanguage = 0;
        QVERIFY(LanguageCatalog::Instance().LoadLanguage(0));
        m_stateFile = m_home.filePath("state.json");
        QString error;
        QVERIFY2(m_sim.Start({"--state",    m_stateFile,
                              "--recorder", "ip=192.0.2.20,http=8080,timezone=1",
                              "--recorder", "ip=192.0.2.21,timezones=30,web=accesserror@/config/timezonelist",
                              "--recorder", "ip=192.0.2.22,timezone=0",
                              "--recorder", "ip=192.0.2.23,timezones=250,timezone=230",
                              "--recorder", "ip=192.0.2.24,web=400@/config/datetime?timezone",
                              "--recorder", "ip=192.0.2.25,web=500@/config/manrecord",
                              "--recorder", "ip=192.0.2.26,web=500@/config/timezonelist",
                              "--recorder", "ip=192.0.2.27,web=500@/config/datetime",
                              "--recorder", "ip=192.0.2.28,web=500@/config/datetime?"},
                             &error),
                 qPrintable(error));
        m_c = std::make_unique<CInterDialog>(WizardPageTable());
        m_c->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_c.get()));
        // The port each recorder announced comes from the search.
        QCOMPARE(m_c->Context().Search().StartSearch(), int32_t(DeviceSearch::Searching));
        QTRY_COMPARE_WITH_TIMEOUT(m_c->Context().Search().State(), int32_t(DeviceSearch::Finished), 10000);
    }
    void cleanupTestCase() {
        m_c.reset();
        QVERIFY(m_sim.Stop());
    }
    void cleanup() {
        LanguageCatalog::Instance().currentLanguage = 0;
        LanguageCatalog::Instance().LoadLanguage(0);
        PostWindowMessage(m_c.get(), WM_WIZARD_STORAGE_POLL, 1, 0);
        QCoreApplication::processEvents();
    }

    // The list comes in the wizard's language (the number sent follows the catalog), in
    // UTF-8, with nothing of the reply's line end in the last entry; timezone=1 shows
    // the first entry.
    void listInTheLanguage_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("recorderCode");
        QTest::addColumn<QString>("brussels");
        QTest::newRow("English") << 0 << 4 << "(GMT+01:00) Brussels";
        QTest::newRow("German") << 6 << 2 << QString::fromUtf8("(GMT+01:00) Brüssel");
    }
    void listInTheLanguage() {
        QFETCH(int, language);
        QFETCH(QString, brussels);
        LanguageCatalog::Instance().currentLanguage = language;
        QVERIFY(LanguageCatalog::Instance().LoadLanguage(language));
        CNvrTimeZoneDlg* page = Open(kFirstZone);
        QVERIFY(page);
        QTRY_VERIFY_WITH_TIMEOUT(Settled(page) && !page->ZoneList()->Items().isEmpty(), 15000);
        const QStringList zones = page->ZoneList()->Items();
        QCOMPARE(zones.size(), 154);
        QCOMPARE(zones[47], brussels);
        QCOMPARE(zones.last(), QString("(GMT+13:00) Samoa"));
        QCOMPARE(page->ChosenZone(), 1);
        QCOMPARE(page->ZoneList()->Selected(), 0);
        QCOMPARE(zones[page->ZoneList()->Selected()], QString("(GMT-12:00) International Date Line West"));
        QVERIFY(page->NextButton()->isEnabled());
        QTEST(State(kFirstZone.index)["language"].toInt(), "recorderCode");
    }

    void builtInListOnAccessError() {
        CNvrTimeZoneDlg* page = Open(kAccessError);
        QVERIFY(page);
        QTRY_VERIFY_WITH_TIMEOUT(Settled(page) && !page->ZoneList()->Items().isEmpty(), 15000);
        QCOMPARE(page->ZoneList()->Items(), RecorderTimeZones::BuiltIn()); // not its 30 made-up ones
        QCOMPARE(page->ChosenZone(), 19);
    }

    // A zone outside the list, or beyond the table's 200 places: no choice shown, the
    // user picks one. Next before that shows the error line and sends nothing.
    void noChoiceUntilPicked() {
        CNvrTimeZoneDlg* page = Open(kLongList);
        QVERIFY(page);
        QTRY_VERIFY_WITH_TIMEOUT(Settled(page) && !page->ZoneList()->Items().isEmpty(), 15000);
        QCOMPARE(page->ZoneList()->Items().size(), 200);
        QCOMPARE(page->ChosenZone(), int(TimeZoneTask::kNoZone));
        QCOMPARE(page->ZoneList()->Selected(), -1);
        QVERIFY(page->NextButton()->isEnabled());
        ClickNext();
        QTRY_VERIFY(page->ErrorLine()->isVisible());
        QCOMPARE(page->ErrorLine()->Text(), FileText("SetupTimeZone_error"));
        QTest::qWait(300);
        QCOMPARE(Requests(kLongList.ip, "/config/datetime?timezone"), 0);
        QCOMPARE(m_c->PageIndex(), int(PAGE_TIME_ZONE));

        // The last of the 200 rows, picked from the list.
        PostWindowMessage(page->ZoneList(), WM_COMBO_SELECT, 199, 0);
        QTRY_COMPARE(page->ChosenZone(), 200);
        QVERIFY(!page->ErrorLine()->isVisible());
        ClickNext();
        QTRY_COMPARE_WITH_TIMEOUT(m_c->PageIndex(), int(PAGE_HARD_DRIVES), 15000);
        QCOMPARE(State(kLongList.index)["timezone"].toInt(), 200);
    }

    // Setting 0 is no choice; the first row, clicked in the open list, sends
    // timezone=1, recording starts, and the page leaves forward with the storage polling
    // started for the hard-drive page.
    void firstRowSetsZoneOne() {
        CNvrTimeZoneDlg* page = Open(kNoSetting);
        QVERIFY(page);
        QTRY_VERIFY_WITH_TIMEOUT(Settled(page) && !page->ZoneList()->Items().isEmpty(), 15000);
        QCOMPARE(page->ChosenZone(), int(TimeZoneTask::kNoZone));
        ModalScript::ClickAt(page, page->ZoneList()->geometry().center());
        CComboBoxList* list = page->ZoneList()->List();
        QTRY_VERIFY(list && list->isVisible());
        QTest::mouseClick(list, Qt::LeftButton, {},
                          QPoint(list->width() / 2, CDropList::kBorder + CDropList::kRowHeight / 2));
        QTRY_COMPARE(page->ChosenZone(), 1);
        QCOMPARE(State(kNoSetting.index)["recording"].toBool(), false);
        ClickNext();
        QTRY_COMPARE_WITH_TIMEOUT(m_c->PageIndex(), int(PAGE_HARD_DRIVES), 15000);
        QCOMPARE(Requests(kNoSetting.ip, "/config/datetime?timezone=1 -> 200"), 1);
        QCOMPARE(State(kNoSetting.index)["timezone"].toInt(), 1);
        QCOMPARE(State(kNoSetting.index)["recording"].toBool(), true);
        QVERIFY(m_c->StorageJobActive());
    }

    // What the user is told when the recorder refuses or fails, where the wizard goes
    // on, and what the recorder holds then.
    void applyOutcomes_data() {
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QString>("mac");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("overlayKey"); // the error overlay's text; empty: none
        QTest::addColumn<bool>("errorLine");     // "400 Bad Request" on the page
        QTest::addColumn<int>("pageAfter");
        QTest::addColumn<bool>("zoneSet");
        QTest::addColumn<bool>("recording");
        auto row = [](const char* name, const Recorder& r, const char* overlay, bool line, int after,
                      bool set, bool recording) {
            QTest::newRow(name) << r.ip << r.mac << r.index << overlay << line << after << set << recording;
        };
        row("set, recording", kFirstZone, "", false, PAGE_HARD_DRIVES, true, true);
        row("400 Bad Request", kRefusesZone, "", true, PAGE_TIME_ZONE, false, true);
        row("recording fails", kNoRecording, "timezone_x_norecording", false, PAGE_HARD_DRIVES, true, false);
        row("setting fails", kSetFails, "Check Network Failed!", false, PAGE_TIME_ZONE, false, false);
    }
    void applyOutcomes() {
        QFETCH(QString, ip);
        QFETCH(QString, mac);
        QFETCH(int, index);
        QFETCH(QString, overlayKey);
        const QByteArray ipBytes = ip.toLatin1(), macBytes = mac.toLatin1();
        CNvrTimeZoneDlg* page = Open({ipBytes.constData(), macBytes.constData(), index});
        QVERIFY(page);
        QTRY_VERIFY_WITH_TIMEOUT(Settled(page) && !page->ZoneList()->Items().isEmpty(), 15000);
        const int before = State(index)["timezone"].toInt();
        PostWindowMessage(page->ZoneList(), WM_COMBO_SELECT, 57, 0); // Berlin
        QTRY_COMPARE(page->ChosenZone(), 58);

        ModalScript script;
        QString shown;
        if (!overlayKey.isEmpty()) CloseError(script, &shown);
        ClickNext();
        QTRY_VERIFY_WITH_TIMEOUT(Requests(ipBytes.constData(), "/config/datetime?timezone=58") > 0, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(script.Done() && (m_c->PageIndex() != PAGE_TIME_ZONE || Settled(Page())),
                                 15000);
        QFETCH(int, pageAfter);
        QTRY_COMPARE(m_c->PageIndex(), pageAfter);
        if (!overlayKey.isEmpty()) QCOMPARE(shown, FileText(qPrintable(overlayKey)));
        QVERIFY(!script.Seen().contains("CErrorPage") || !overlayKey.isEmpty());
        QFETCH(bool, errorLine);
        if (pageAfter == PAGE_TIME_ZONE) {
            QCOMPARE(Page()->ErrorLine()->isVisible(), errorLine);
            if (errorLine) QVERIFY(Page()->ErrorLine()->Text().contains("400 Bad Request"));
        }
        QFETCH(bool, zoneSet);
        QCOMPARE(State(index)["timezone"].toInt(), zoneSet ? 58 : before);
        QTEST(State(index)["recording"].toBool(), "recording");
    }

    // The list or the setting that cannot be read, and a recorder that cannot be
    // reached at all: the error overlay, no choice, Next disabled.
    void loadFailures_data() {
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QString>("mac");
        QTest::addColumn<int>("zones");
        QTest::newRow("list fails") << kListFails.ip << kListFails.mac << 0;
        QTest::newRow("setting fails") << kSettingFails.ip << kSettingFails.mac << 154;
        QTest::newRow("nothing listens") << kNobody.ip << kNobody.mac << 0;
    }
    void loadFailures() {
        QFETCH(QString, ip);
        QFETCH(QString, mac);
        const QByteArray ipBytes = ip.toLatin1(), macBytes = mac.toLatin1();
        ModalScript script;
        QString shown;
        CloseError(script, &shown);
        CNvrTimeZoneDlg* page = Open({ipBytes.constData(), macBytes.constData(), -1});
        QVERIFY(page);
        QTRY_VERIFY_WITH_TIMEOUT(script.Done() && Settled(page), 15000);
        QCOMPARE(shown, FileText("Check Network Failed!"));
        QTEST(int(page->ZoneList()->Items().size()), "zones");
        QCOMPARE(page->ChosenZone(), int(TimeZoneTask::kNoZone));
        QVERIFY(!page->NextButton()->isEnabled());
        ClickNext();
        QTest::qWait(200);
        QCOMPARE(m_c->PageIndex(), int(PAGE_TIME_ZONE));
    }
};

QTEST_MAIN(TestTimeZonePage)
#include "tst_timezonepage.moc"
