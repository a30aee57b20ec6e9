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
#include "CNvrTimeZoneDlg.h"
#include "CQuestionPage.h"
#include "RecorderPageFixture.h"
#include "RecorderTimeZones.h"
#include "gui/ModalScript.h"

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

} // namespace

class TestTimeZonePage : public QObject {
    Q_OBJECT
    RecorderPageFixture m_f;

    CNvrTimeZoneDlg* Page() const { return qobject_cast<CNvrTimeZoneDlg*>(m_f.Wizard().CurrentPage()); }
    // The page for recorder r, reached by Next from the page before; its load starts
    // 50 ms later.
    CNvrTimeZoneDlg* Open(const Recorder& r) {
        m_f.Choose(r.ip, r.mac);
        return m_f.GoTo<CNvrTimeZoneDlg>(PAGE_TIME_ZONE);
    }
    int PageIndex() const { return m_f.Wizard().PageIndex(); }
    // The page's task is over and no overlay is open.
    static bool Settled(CNvrTimeZoneDlg* page) {
        return !page->IsBusy() && !Overlays::Current();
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
        QString error;
        QVERIFY2(
            m_f.Start({"--recorder", "ip=192.0.2.20,http=8080,timezone=1", "--recorder",
                       "ip=192.0.2.21,timezones=30,web=accesserror@/config/timezonelist", "--recorder",
                       "ip=192.0.2.22,timezone=0", "--recorder", "ip=192.0.2.23,timezones=250,timezone=230",
                       "--recorder", "ip=192.0.2.24,web=400@/config/datetime?timezone", "--recorder",
                       "ip=192.0.2.25,web=500@/config/manrecord", "--recorder",
                       "ip=192.0.2.26,web=500@/config/timezonelist", "--recorder",
                       "ip=192.0.2.27,web=500@/config/datetime", "--recorder",
                       "ip=192.0.2.28,web=500@/config/datetime?"},
                      &error),
            qPrintable(error));
    }
    void cleanupTestCase() { QVERIFY(m_f.Stop()); }
    void cleanup() {
        LanguageCatalog::Instance().currentLanguage = 0;
        LanguageCatalog::Instance().LoadLanguage(0);
        m_f.Post(WM_WIZARD_STORAGE_POLL, 1);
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
        QTEST(m_f.State(kFirstZone.index)["language"].toInt(), "recorderCode");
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
        QCOMPARE(page->ErrorLine()->Text(), RecorderPageFixture::FileText("SetupTimeZone_error"));
        QTest::qWait(300);
        QCOMPARE(m_f.Requests(kLongList.ip, "/config/datetime?timezone"), 0);
        QCOMPARE(PageIndex(), int(PAGE_TIME_ZONE));

        // The last of the 200 rows, picked from the list.
        PostWindowMessage(page->ZoneList(), WM_COMBO_SELECT, 199, 0);
        QTRY_COMPARE(page->ChosenZone(), 200);
        QVERIFY(!page->ErrorLine()->isVisible());
        ClickNext();
        QTRY_COMPARE_WITH_TIMEOUT(PageIndex(), int(PAGE_HARD_DRIVES), 15000);
        QCOMPARE(m_f.State(kLongList.index)["timezone"].toInt(), 200);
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
        QCOMPARE(m_f.State(kNoSetting.index)["recording"].toBool(), false);
        ClickNext();
        QTRY_COMPARE_WITH_TIMEOUT(PageIndex(), int(PAGE_HARD_DRIVES), 15000);
        QCOMPARE(m_f.Requests(kNoSetting.ip, "/config/datetime?timezone=1 -> 200"), 1);
        QCOMPARE(m_f.State(kNoSetting.index)["timezone"].toInt(), 1);
        QCOMPARE(m_f.State(kNoSetting.index)["recording"].toBool(), true);
        QVERIFY(m_f.Wizard().StorageJobActive());
    }

    // What the user is told when the recorder refuses or fails, where the wizard goes
    // on, and what the recorder holds then.
    void applyOutcomes_data() {
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QString>("mac");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("overlayKey"); // the error overlay's text; empty: none
        QTest::addColumn<bool>("errorLine");     // the refusal said on the page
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
        const int before = m_f.State(index)["timezone"].toInt();
        PostWindowMessage(page->ZoneList(), WM_COMBO_SELECT, 57, 0); // Berlin
        QTRY_COMPARE(page->ChosenZone(), 58);

        ModalScript script;
        QString shown;
        if (!overlayKey.isEmpty()) CloseError(script, &shown);
        ClickNext();
        QTRY_VERIFY_WITH_TIMEOUT(m_f.Requests(ipBytes.constData(), "/config/datetime?timezone=58") > 0,
                                 15000);
        QTRY_VERIFY_WITH_TIMEOUT(script.Done() && (PageIndex() != PAGE_TIME_ZONE || Settled(Page())), 15000);
        QFETCH(int, pageAfter);
        QTRY_COMPARE(PageIndex(), pageAfter);
        if (!overlayKey.isEmpty()) QCOMPARE(shown, RecorderPageFixture::FileText(qPrintable(overlayKey)));
        QVERIFY(!script.Seen().contains("CErrorPage") || !overlayKey.isEmpty());
        QFETCH(bool, errorLine);
        if (pageAfter == PAGE_TIME_ZONE) {
            QCOMPARE(Page()->ErrorLine()->isVisible(), errorLine);
            if (errorLine)
                QCOMPARE(Page()->ErrorLine()->Text(), RecorderPageFixture::FileText("timezone_x_refused"));
        }
        QFETCH(bool, zoneSet);
        QCOMPARE(m_f.State(index)["timezone"].toInt(), zoneSet ? 58 : before);
        QTEST(m_f.State(index)["recording"].toBool(), "recording");
    }

    // The list or the setting that cannot be read, and a recorder that cannot be
    // reached at all: the page says so and offers RETRY, which asks the recorder again;
    // CANCEL leaves the recorder's list as far as it came (else the wizard's own) to
    // choose from, with nothing chosen until the user picks.
    void loadFailures_data() {
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QString>("mac");
        QTest::addColumn<int>("zones");
        const int builtIn = int(RecorderTimeZones::BuiltIn().size());
        QTest::newRow("list fails") << kListFails.ip << kListFails.mac << builtIn;
        QTest::newRow("setting fails") << kSettingFails.ip << kSettingFails.mac << 154;
        QTest::newRow("nothing listens") << kNobody.ip << kNobody.mac << builtIn;
    }
    void loadFailures() {
        QFETCH(QString, ip);
        QFETCH(QString, mac);
        const QByteArray ipBytes = ip.toLatin1(), macBytes = mac.toLatin1();
        const int asked = m_f.Requests(ipBytes.constData(), "/config/timezonelist");
        ModalScript script;
        QStringList questions;
        for (const char* answer : {"ok", "cancel"}) // RETRY once, then CANCEL
            script.Then("CQuestionPage", [&questions, answer](QWidget* w) {
                questions << static_cast<CQuestionPage*>(w)->MessageText();
                ModalScript::ClickAt(w, w->findChild<QWidget*>(answer)->geometry().center());
            });
        CNvrTimeZoneDlg* page = Open({ipBytes.constData(), macBytes.constData(), -1});
        QVERIFY(page);
        QTRY_VERIFY_WITH_TIMEOUT(script.Done() && Settled(page), 30000);
        QCOMPARE(questions.size(), 2);
        QCOMPARE(questions.first(), RecorderPageFixture::FileText("timezone_x_unread_text"));
        if (ip != kNobody.ip) // asked again on RETRY
            QVERIFY(m_f.Requests(ipBytes.constData(), "/config/timezonelist") >= asked + 2);
        QTEST(int(page->ZoneList()->Items().size()), "zones");
        QCOMPARE(page->ChosenZone(), int(TimeZoneTask::kNoZone));
        QVERIFY(page->NextButton()->isEnabled());
        QVERIFY(!script.Seen().contains("CErrorPage"));
    }
};

QTEST_MAIN(TestTimeZonePage)
#include "tst_timezonepage.moc"
#include "Overlays.h"
