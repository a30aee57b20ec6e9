// Offscreen pictures of the wizard's pages and overlays, as a user would see them, in
// any of the 22 languages, plus a fit report: every text that needs more room than its
// control has, every caption wider than its button, every footer label cut short or
// crowding a separator, and a footer whose labels stand unevenly apart.
//
//   vqr-screenshots <out-dir> [languages] [screens]
//   vqr-screenshots --check       the fit report alone, over every screen in every
//                                 language; exits 1 when anything does not fit (a test)
// languages: "all", or file names without ".ini" separated by commas (EN,DE,TW);
// screens: "all", "dense" (the welcome page and the densest pages and overlays), or
// names separated by commas (see kScreens), or "strip": one screen of each page of a
// whole run, also put side by side as small pictures in <LANG>-strip.png.
// With VQR_SCREENSHOT_MAP set, every screen also prints where its visible controls lie in
// the window (an overlay as it stands centred over the page): a map for the end-to-end
// driver, which clicks at window coordinates.

#include "CAboutPage.h"
#include "CAlarmDisplayPage.h"
#include "CBaseStatic.h"
#include "CBaseStatic2.h"
#include "CCameraPwd2Page.h"
#include "CDirivButton.h"
#include "CDirivComboBox.h"
#include "CDropList.h"
#include "CErrorPage.h"
#include "CHddFormatDlg.h"
#include "CInstallCamPage.h"
#include "CInterDialog.h"
#include "CLEDRedPage.h"
#include "CLinkMenu.h"
#include "CMacDisplayPage.h"
#include "CMyEditCtrl2.h"
#include "CNetAlarmPage.h"
#include "CNoDevicePage.h"
#include "CNvrPwdDlg.h"
#include "CNvrSearchDlg.h"
#include "CNvrUnreachablePage.h"
#include "CNvrTimeZoneDlg.h"
#include "CQuestionPage.h"
#include "COrbnestServiceDlg.h"
#include "CResetPage.h"
#include "CSummaryScrollView.h"
#include "CTermPage.h"
#include "CTransparentPage.h"
#include "CWaitingPage.h"
#include "DatagramCommand.h"
#include "DeviceSearch.h"
#include "DiscoveryProtocol.h"
#include "CameraScreens.h"
#include "Folders.h"
#include "LanguageCatalog.h"
#include "NetworkInterfaces.h"
#include "PageTable.h"
#include "RecorderTimeZones.h"
#include "SkinFont.h"
#include "WizardState.h"

#include <QApplication>
#include <QDir>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>

namespace {
// Same fields, order and defaults as ScreenTable::Screen. The positional braces in kScreens below
// depend on this field order.
struct Screen {
    const char* name;
    bool dense;
    int page;                               // the page shown (beneath an overlay)
    std::function<COverlayPage*()> overlay; // null for a page alone
    // Puts the page into the state shown (null: as it opens).
    std::function<void(QWidget* page)> prepare = {};
    // The overlay places itself (beside what it belongs to) instead of in the middle.
    bool placed = false;
    // The state the page is built from (null: as the earlier screens left it).
    std::function<void(CInterDialog&)> setup = {};
};

// A search's result as the recorder search page receives it, made up for the pictures.
RecorderRecord FakeRecorder(const char* ip, const char* mac) {
    // The reply goes through BuildSearchReply and back through FromDatagram, so the record is
    // parsed exactly as a received datagram would be. unique is then forced on.
    Discovery::SearchReply reply;
    reply.model = "VQR-7410";
    Discovery::ParseIpText(QString::fromLatin1(ip), &reply.ip);
    Discovery::ParseMacText(QString::fromLatin1(mac), &reply.mac);
    const QByteArray bytes = Discovery::BuildSearchReply(reply);
    RecorderRecord record = RecorderRecord::FromDatagram(bytes.constData(), int(bytes.size()), 0);
    record.unique = true;
    return record;
}

// A finished search with the records behind a shared const vector and a single local interface,
// which the table's addresses are placed around.
CNvrSearchDlg::SearchResult FakeSearch(std::vector<RecorderRecord> records, const QString& typed = {}) {
    CNvrSearchDlg::SearchResult result;
    result.state = DeviceSearch::Finished;
    result.typedAddress = typed;
    result.records = std::make_shared<const std::vector<RecorderRecord>>(std::move(records));
    result.locals = {{QStringLiteral("192.168.1.10"), QStringLiteral("eth0"), 2, 24}};
    return result;
}

// The result is rebuilt by make each time the screen is prepared, once per language.
std::function<void(QWidget*)> ShowSearch(std::function<CNvrSearchDlg::SearchResult()> make) {
    return [make](QWidget* page) { static_cast<CNvrSearchDlg*>(page)->ShowResult(make()); };
}

// The MAC and leading 0 are the same for every row. Only the problem, the address and detail vary.
RecorderListing::Row UnreachableRow(RecorderListing::Problem problem, const char* address,
                                    const char* detail) {
    return {0, QString::fromLatin1(address), QStringLiteral("00:1b:7e:0a:33:14"), problem,
            QString::fromLatin1(detail)};
}

// Typing into a field of the password page, and leaving it, as a user does.
void Type(QWidget* page, CMyEditCtrl2* edit, const QString& text, bool leave) {
    // Flushes events after the text and again after the optional kill-focus post, so each step is
    // handled before the next.
    edit->setText(text);
    QApplication::processEvents();
    if (leave) PostWindowMessage(page, WM_COMMAND, edit->ControlId(), EN_KILLFOCUS);
    QApplication::processEvents();
}

// The page on screen while a screen's overlay is made.
QWidget* g_page = nullptr;

// The time-zone page with the recorder's list, at zone (1-based, or none).
std::function<void(QWidget*)> TimeZones(int zone, const char* errorKey = nullptr, const char* error = nullptr,
                                        bool open = false) {
    // Copies every argument into the lambda. The two char pointers point at literals, so they stay
    // valid after TimeZones returns.
    return [=](QWidget* page) {
        auto* tz = qobject_cast<CNvrTimeZoneDlg*>(page);
        TimeZoneTask::Loaded loaded;
        loaded.outcome = TimeZoneTask::Loaded::kLoaded;
        loaded.list.zones = RecorderTimeZones::BuiltIn();
        loaded.zone = zone;
        tz->ShowLoaded(loaded);
        if (errorKey) tz->ShowError(Tr(QLatin1String(errorKey), QString::fromUtf8(error)));
        // The list opens last, after the load and any error, so it opens on the finished page.
        if (open) tz->ZoneList()->OpenList();
    };
}
// The time-zone page after a load that failed: no list, Next disabled.
void TimeZonesFailed(QWidget* page) {
    // Left as constructed, not marked kLoaded and with no zones filled in.
    TimeZoneTask::Loaded failed;
    qobject_cast<CNvrTimeZoneDlg*>(page)->ShowLoaded(failed);
}
std::function<void(QWidget*)> Drive(bool present) {
    return [present](QWidget* page) { qobject_cast<CHddFormatDlg*>(page)->ShowDrive(present); };
}
COverlayPage* Formatting(int percent) {
    // A flag at 1 that nothing here lowers, shared by every formatting page this function makes.
    static std::atomic<int32_t> busy{1};
    static std::atomic<int32_t> shown[101];
    // Slots 0 to 100 only. Each percent writes its own slot, and static storage keeps it valid
    // behind its page.
    shown[percent] = percent;
    return new CWaitingPage(nullptr, &busy, 1000, CWaitingPage::kModeFormatting, &shown[percent]);
}

// The cloud and summary pages: a recorder that offers the cloud service, its state
// after the earlier pages, and what a user typed.
void CloudState(CInterDialog& wizard, const QString& email, int cameras) {
    // Writes the recorder, admin, cameras and cloud fields directly, as the earlier pages would
    // have left them.
    WizardState& s = wizard.Context().State();
    s.recorderAddress = QStringLiteral("192.168.1.20");
    s.recorderKey = QStringLiteral("00:1b:7e:12:34:56");
    s.adminUser = QStringLiteral("admin");
    s.adminPassword = QStringLiteral("Lobby2026");
    Discovery::SearchReply reply;
    reply.model = "VQR-7410";
    reply.httpPort = 8080;
    // Parsed back through FromDatagram like FakeRecorder, giving a chosen recorder with port 8080.
    const QByteArray bytes = Discovery::BuildSearchReply(reply);
    s.chosenRecorder = RecorderRecord::FromDatagram(bytes.constData(), int(bytes.size()), 0);
    // setup can run again on the same wizard, so the list is emptied before it is refilled to
    // exactly cameras entries.
    s.cameras.clear();
    const char* models[] = {"VQC-9924", "VQC-9931", "VQC-1120"};
    for (int i = 0; i < cameras; ++i) {
        // i = 7 gives address part 47, MAC ending 47 (decimal, not hex) and models[1], since 7 % 3
        // = 1.
        auto camera = std::make_unique<CameraRecord>(
            CameraRecord::FromText(QStringLiteral("1;192.168.1.%1;00:1b:7e:c0:02:%2;Vexaro;%3;admin;;-1;1")
                                       .arg(40 + i)
                                       .arg(40 + i)
                                       .arg(QLatin1String(models[i % 3]))));
        camera->selected = 1;
        s.cameras.push_back(std::move(camera));
    }
    s.cloudEmail = email;
    // A password is set only alongside an email.
    s.cloudPassword = email.isEmpty() ? QString() : QStringLiteral("orbnest#2026");
    wizard.Context().Cloud() = CloudTexts::FromPortalText(QStringLiteral(
        "0&1&https://portal.orbnest.com/&72001020&001B7E123456&VQR-7410&http://192.168.1.20:8080/"));
}

void CloudOption(QWidget* page, int option, const QString& email, const QString& password,
                 const QString& confirm) {
    // The option is chosen first, then the named fields are filled. Option 1 goes with the sign-in
    // screens, 2 with sign-up and 3 with none.
    SendWindowMessage(page, WM_BUTTON_SELECTED, option, 0);
    const auto type = [page](const char* name, const QString& text) {
        // A missing field is skipped silently.
        if (auto* edit = page->findChild<CMyEditCtrl2*>(QLatin1String(name))) edit->setText(text);
    };
    type("email", email);
    type("password", password);
    type("confirm", confirm);
    type("firstName", QStringLiteral("Anna"));
    type("lastName", QStringLiteral("Lindqvist"));
    QApplication::processEvents(); // the edits' change messages come before anything else
}

void TickTerms(QWidget* page) {
    // Checks the box and then sends the click its handler expects, so page and box agree.
    if (auto* terms = page->findChild<CDirivButton*>(QStringLiteral("terms"))) terms->SetChecked(true);
    SendWindowMessage(page, WM_COMMAND, COrbnestServiceDlg::IDC_TERMS_BOX, BN_CLICKED);
}

void ClickNext(QWidget* page) {
    // The command the Next button itself sends.
    SendWindowMessage(page, WM_COMMAND, IDC_NEXT, BN_CLICKED);
}

// The table of screens in run order. A screen with no setup inherits what earlier screens left in
// the wizard, so reordering entries can change what a screen shows.
const Screen kScreens[] = {
    {"01-welcome", true, 1, {}},
    {"02-requirements", true, 2, {}},
    {"03-hardware", true, 3, {}},
    {"04-power", false, 4, {}},
    {"05-network", false, 5, {}},
    {"06-led", true, 6, {}},
    {"about", true, 1, [] { return new CAboutPage(nullptr); }},
    {"led-help", true, 6, [] { return new CLEDRedPage(nullptr); }},
    {"reset-help", true, 6, [] { return new CResetPage(nullptr); }},
    {"mac-label", false, 7, [] { return new CMacDisplayPage(nullptr, QStringLiteral("0012A3B4C5D6")); }},
    {"alarm-format", true, 10, [] { return new CAlarmDisplayPage(nullptr, 0); }},
    {"alarm-nodrive", true, 10,
     [] { return new CAlarmDisplayPage(nullptr, CAlarmDisplayPage::kModeNoDrive); }},
    {"install-camera", false, 11, [] { return new CInstallCamPage(nullptr); }},
    {"terms", false, 12, [] { return new CTermPage(nullptr); },
     {}, false, [](CInterDialog& w) { CloudState(w, QString(), 0); }},
    {"net-alarm", true, 12, [] { return new CNetAlarmPage(nullptr); }},
    {"no-device", true, 7, [] { return new CNoDevicePage(nullptr); }},
    {"error", false, 8, [] { return new CErrorPage(nullptr, QString()); }},
    {"07-searching", false, 7, {}, [](QWidget* page) { static_cast<CNvrSearchDlg*>(page)->ShowSearching(); }},
    {"07-listed", true, 7, {}, ShowSearch([] {
         // Two recorders on the local interface's network, each with its own MAC.
         return FakeSearch({FakeRecorder("192.168.1.20", "00:1b:7e:0a:33:14"),
                            FakeRecorder("192.168.1.23", "00:1b:7e:0a:52:e0")});
     })},
    {"07-unreachable-rows", true, 7, {}, ShowSearch([] {
         // One row outside the local network, one link-local, and two sharing an address with
         // different MACs.
         return FakeSearch({FakeRecorder("192.168.1.20", "00:1b:7e:0a:33:14"),
                            FakeRecorder("198.51.100.20", "00:1b:7e:0a:33:15"),
                            FakeRecorder("169.254.7.9", "00:1b:7e:0a:33:16"),
                            FakeRecorder("192.168.1.30", "00:1b:7e:0a:33:17"),
                            FakeRecorder("192.168.1.30", "00:1b:7e:0a:33:18")});
     })},
    {"07-empty", true, 7, {}, ShowSearch([] {
         // One record whose address is all zeros.
         return FakeSearch({FakeRecorder("0.0.0.0", "00:1b:7e:0a:33:14")});
     })},
    {"07-no-network", true, 7, {}, ShowSearch([] {
         // A result carrying only a failure, with no records.
         CNvrSearchDlg::SearchResult result;
         result.failure = DeviceSearch::Failure::NoAddress;
         return result;
     })},
    {"07-typed-address",
     true,
     7,
     {},
     [](QWidget* page) {
         auto* search = static_cast<CNvrSearchDlg*>(page);
         // The field and typedAddress carry the same text.
         search->AddressEdit()->setText(QStringLiteral("10.20.30.40"));
         search->ShowResult(FakeSearch({}, QStringLiteral("10.20.30.40")));
     }},
    {"07-bad-address",
     false,
     7,
     {},
     [](QWidget* page) {
         auto* search = static_cast<CNvrSearchDlg*>(page);
         search->ShowResult(FakeSearch({FakeRecorder("192.168.1.20", "00:1b:7e:0a:33:14")}));
         // The partial address goes in after a good result is listed. The posted click is then
         // handled by the next flush.
         search->AddressEdit()->setText(QStringLiteral("192.168.1"));
         QApplication::processEvents();
         PostWindowMessage(page, WM_COMMAND, CNvrSearchDlg::IDC_ADDRESS_SEARCH, BN_CLICKED);
         QApplication::processEvents();
     }},
    {"unreachable-subnet", true, 7,
     [] {
         return new CNvrUnreachablePage(nullptr, UnreachableRow(RecorderListing::Problem::OutsideSubnet,
                                                                "198.51.100.20", "192.168.1.0/24"));
     }},
    {"unreachable-link-local", true, 7,
     [] {
         return new CNvrUnreachablePage(
             nullptr, UnreachableRow(RecorderListing::Problem::LinkLocal, "169.254.7.9", ""));
     }},
    {"unreachable-conflict", true, 7,
     [] {
         return new CNvrUnreachablePage(nullptr, UnreachableRow(RecorderListing::Problem::AddressConflict,
                                                                "192.168.1.30", "00:1b:7e:0a:33:18"));
     }},
    {"08-create",
     true,
     8,
     {},
     [](QWidget* page) {
         auto* pwd = static_cast<CNvrPwdDlg*>(page);
         // Fills only the first field and does not leave it.
         Type(page, pwd->PasswordEdit(), QStringLiteral("abc"), false);
     }},
    {"08-create-mismatch",
     false,
     8,
     {},
     [](QWidget* page) {
         auto* pwd = static_cast<CNvrPwdDlg*>(page);
         Type(page, pwd->PasswordEdit(), QStringLiteral("Secret123"), false);
         // The confirmation lacks one character, and its field is left so the page reacts to the
         // pair.
         Type(page, pwd->ConfirmEdit(), QStringLiteral("Secret12"), true);
     }},
    {"08-enter",
     true,
     8,
     {},
     [](QWidget* page) {
         auto* pwd = static_cast<CNvrPwdDlg*>(page);
         // Switched to the enter-password mode before typing.
         pwd->SetMode(CNvrPwdDlg::kEnterPassword);
         Type(page, pwd->PasswordEdit(), QStringLiteral("guess"), false);
         // Shown a kRefused outcome directly.
         pwd->ShowApplyResult(DatagramCommand::kRefused, QString());
     }},
    {"08-no-answer",
     false,
     8,
     {},
     [](QWidget* page) {
         auto* pwd = static_cast<CNvrPwdDlg*>(page);
         pwd->SetMode(CNvrPwdDlg::kEnterPassword);
         Type(page, pwd->PasswordEdit(), QStringLiteral("Secret1"), false);
         // Same as 08-enter, but with a kTimedOut outcome.
         pwd->ShowApplyResult(DatagramCommand::kTimedOut, QString());
     }},
    {"password-unreachable", true, 8,
     [] {
         return new CErrorPage(nullptr,
                               Tr(QStringLiteral("nvrpwd_x_unreachable"), QStringLiteral("unreachable")));
     }},
    {"error-open", true, 6,
     [] {
         // What the footer shows when no program could open a document.
         return new CErrorPage(
             nullptr, Tr(QStringLiteral("open_02"), QStringLiteral("No program could open this document.")),
             QStringLiteral("/home/user/.local/share/Vexaro/vqr-wizard/VQR-7410 User Manual.pdf"));
     }},
    {"waiting-format", true, 10,
     [] {
         // Each waiting overlay in this table has its own static flag at 1. Being static, it
         // outlives the lambda call that hands out its address.
         static std::atomic<int32_t> busy{1};
         return new CWaitingPage(nullptr, &busy, 1000, CWaitingPage::kModeFormatting);
     }},
    {"12-cloud-signin",
     true,
     12,
     {},
     [](QWidget* page) {
         CloudOption(page, 1, QStringLiteral("anna@example.com"), QStringLiteral("secret"), {});
     }, false, [](CInterDialog& w) { CloudState(w, QString(), 0); }},
    {"12-cloud-signin-error",
     false,
     12,
     {},
     [](QWidget* page) {
         // An email without an @ sign, with Next clicked after the fields are in.
         CloudOption(page, 1, QStringLiteral("anna.example.com"), QStringLiteral("secret"), {});
         ClickNext(page);
     }, false, [](CInterDialog& w) { CloudState(w, QString(), 0); }},
    {"12-cloud-signup",
     true,
     12,
     {},
     [](QWidget* page) {
         CloudOption(page, 2, QStringLiteral("anna@example.com"), QStringLiteral("secret1"),
                     QStringLiteral("secret1"));
         TickTerms(page);
     }, false, [](CInterDialog& w) { CloudState(w, QString(), 0); }},
    {"12-cloud-signup-error",
     true,
     12,
     {},
     [](QWidget* page) {
         CloudOption(page, 2, QStringLiteral("anna@example.com"), QStringLiteral("secret1"),
                     QStringLiteral("secret2"));
         TickTerms(page);
         // The password and confirmation differ, and the terms box is ticked first, so Next meets
         // only the mismatch.
         ClickNext(page);
     }, false, [](CInterDialog& w) { CloudState(w, QString(), 0); }},
    {"12-cloud-none",
     false,
     12,
     {},
     [](QWidget* page) { CloudOption(page, 3, {}, {}, {}); }, false, [](CInterDialog& w) { CloudState(w, QString(), 0); }},
    {"13-summary",
     true,
     13,
     {},
     {}, false, [](CInterDialog& w) { CloudState(w, QStringLiteral("anna@example.com"), 3); }},
    {"13-summary-nocloud", false, 13, {}, {}, false, [](CInterDialog& w) { CloudState(w, QString(), 2); }},
    {"13-summary-nine",
     true,
     13,
     {},
     [](QWidget* page) {
         // With nine cameras the summary scrolls, so it is moved to its end. A page without the
         // view is left as it is.
         if (auto* view = page->findChild<CSummaryScrollView*>())
             view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
     }, false, [](CInterDialog& w) { CloudState(w, QStringLiteral("anna@example.com"), 9); }},
    {"waiting-plain", false, 8,
     [] {
         static std::atomic<int32_t> busy{1};
         // The same plain waiting page is reused by 09-timezone-loading below.
         return new CWaitingPage(nullptr, &busy, 1000, CWaitingPage::kModePlain);
     }},
    {"09-timezone-loading", false, 9,
     [] {
         static std::atomic<int32_t> busy{1};
         // Over a time-zone page with no zone chosen.
         return new CWaitingPage(nullptr, &busy, 1000, CWaitingPage::kModePlain);
     },
     TimeZones(TimeZoneTask::kNoZone)},
    {"09-timezone", true, 9, {}, TimeZones(19)},
    {"09-timezone-list", true, 9, {}, TimeZones(58, nullptr, nullptr, true)},
    {"09-timezone-none",
     false,
     9,
     {},
     TimeZones(TimeZoneTask::kNoZone, "SetupTimeZone_error", "Please choose a time zone for your NVR.")},
    {"09-timezone-refused",
     true,
     9,
     {},
     TimeZones(58, "timezone_x_refused",
               "The NVR refused this time zone. Please choose another one.")},
    {"09-timezone-failed", false, 9, [] { return new CErrorPage(nullptr, QString()); }, TimeZonesFailed},
    {"09-timezone-norecording", true, 9,
     [] {
         // An error overlay over a page prepared with zone 58.
         return new CErrorPage(nullptr, Tr(QStringLiteral("timezone_x_norecording"),
                                           QStringLiteral("The time zone was set, but recording could not be "
                                                          "started. You can start recording later in the "
                                                          "NVR's menu.")));
     },
     TimeZones(58)},
    {"10-drive-absent", true, 10, {}, Drive(false)},
    {"10-drive-present", false, 10, {}, Drive(true)},
    {"10-format-0", false, 10, [] { return Formatting(0); }, Drive(true)},
    {"10-format-42", true, 10, [] { return Formatting(42); }, Drive(true)},
    {"10-format-100", false, 10, [] { return Formatting(100); }, Drive(true)},
    {"10-format-failed", true, 10,
     [] { return new CErrorPage(nullptr, CHddFormatDlg::FailureText(FormatTask::Outcome::kPollFailed)); },
     Drive(false)},
    {"10-format-refused", false, 10,
     [] { return new CErrorPage(nullptr, CHddFormatDlg::FailureText(FormatTask::Outcome::kRefused)); },
     Drive(true)},
    {"10-format-still", true, 10,
     [] {
         // A two-answer question over a page that shows a drive as present.
         return new CQuestionPage(
             nullptr, Tr(QStringLiteral("hddformat_x_busy_title"), QStringLiteral("Still formatting")),
             CHddFormatDlg::StillFormattingText(87),
             Tr(QStringLiteral("hddformat_x_keep"), QStringLiteral("Keep waiting")),
             Tr(QStringLiteral("hddformat_x_stop"), QStringLiteral("Stop waiting")));
     },
     Drive(true)},
    {"leave-unfinished", true, 9, [] { return CWizardPage::LeaveUnfinishedQuestion(nullptr); }},
    {"12-cloud-unreachable", true, 12, [] { return COrbnestServiceDlg::CloudUnreachableQuestion(nullptr); }},
    {"11-cameras-searching", false, 11, {}, [](QWidget* p) { CameraScreens::Searching(p); }},
    {"11-cameras-listed", true, 11, {}, [](QWidget* p) { CameraScreens::Listed(p, false); }},
    {"11-cameras-full", false, 11, {}, [](QWidget* p) { CameraScreens::Listed(p, true); }},
    {"11-cameras-none", false, 11, {}, [](QWidget* p) { CameraScreens::Empty(p, true); }},
    {"11-cameras-no-answer", true, 11, {}, [](QWidget* p) { CameraScreens::Empty(p, false); }},
    {"camera-password-enter", true, 11, [] { return CameraScreens::EnterPassword(); },
     [](QWidget* p) { CameraScreens::Listed(p, false); }},
    {"camera-password-create", true, 11, [] { return CameraScreens::CreatePassword(); },
     [](QWidget* p) { CameraScreens::Listed(p, false); }},
    {"camera-password-wrong", false, 11, [] { return CameraScreens::Wrong(); }},
    {"camera-password-rule", false, 11, [] { return new CErrorPage(nullptr, CCameraPwd2Page::RuleText()); }},
    {"camera-password-too-long", true, 11, [] { return CameraScreens::TooLong(); }},
    {"camera-report", true, 11, [] { return CameraScreens::Report(); },
     [](QWidget* p) { CameraScreens::Listed(p, false); }},
    {"camera-preview", false, 11, [] { return CameraScreens::Preview(g_page); },
     [](QWidget* p) { CameraScreens::Listed(p, false); }, true},
};

// Running totals over every language and screen. main prints both, and with --check g_problems
// decides the exit status.
int g_problems = 0;
int g_checked = 0;

// Counts one problem and prints a FIT line naming the widget by object name, or by class name when
// it has none.
void Report(const QString& where, const QWidget* w, const QString& what) {
    ++g_problems;
    const QString name =
        w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    std::printf("FIT %s %s: %s\n", qPrintable(where), qPrintable(name), qPrintable(what));
}

// The footer as a reader sees it: every label whole, none closer than kClearance
// pixels to a separator, and the room beside the labels about even (no label alone in
// a wide cell while another is squeezed).
void CheckFooter(const QString& where, const CLinkMenu* menu) {
    // kClearance is the least free room allowed on either side of a separator. kUneven is the
    // largest gap allowed between the widest and narrowest room.
    constexpr int kClearance = 6;
    constexpr int kUneven = 8;
    // Widths are measured in Arial at CLinkMenu::kFontSize, built through SkinFont.
    const QFontMetrics m(SkinFont::Make(QStringLiteral("Arial"), CLinkMenu::kFontSize));
    struct Room {
        int pixels;
        QString beside;
    };
    QList<Room> rooms;
    for (int i = 0; i < menu->EntryCount(); ++i) {
        const QString label = menu->EntryAt(i).label;
        const QRect box = menu->LabelRect(i);
        // A label wider than its rect is reported as cut.
        if (m.horizontalAdvance(label) > box.width())
            Report(where, menu, QStringLiteral("footer label cut: \"%1\"").arg(label));
        // A label rect must lie wholly inside the menu's own rect.
        if (!menu->rect().contains(box))
            Report(where, menu, QStringLiteral("footer label outside the footer: \"%1\"").arg(label));
        // The first label has no separator before it, so it adds no rooms.
        if (i == 0) continue;
        const QRect bar = menu->SeparatorRect(i);
        const QRect before = menu->LabelRect(i - 1);
        // Adds two rooms per separator: the free pixels from the previous label to the separator,
        // then from the separator to this label. QRect::right() is the last pixel, hence the -1. A
        // label ending at x 49 and a separator starting at x 56 leave 6 pixels, exactly
        // kClearance.
        rooms << Room{bar.left() - before.right() - 1, menu->EntryAt(i - 1).label}
              << Room{box.left() - bar.right() - 1, label};
        // Only the two rooms just added are tested, so each room is reported at most once.
        for (const Room& room : {rooms[rooms.size() - 2], rooms.last()})
            if (room.pixels < kClearance)
                Report(where, menu,
                       QStringLiteral("footer label %1 px from its separator: \"%2\"")
                           .arg(room.pixels)
                           .arg(room.beside));
    }
    // A footer with fewer than two entries has no separator and nothing to compare.
    if (rooms.isEmpty()) return;
    // A middle label counts twice, once on each side. Rooms of 6 and 15 pixels differ by 9, more
    // than kUneven, so they are reported.
    const auto [least, most] = std::minmax_element(
        rooms.begin(), rooms.end(), [](const Room& a, const Room& b) { return a.pixels < b.pixels; });
    if (most->pixels - least->pixels > kUneven)
        Report(where, menu,
               QStringLiteral("footer room uneven: %1 px beside \"%2\", %3 px beside \"%4\"")
                   .arg(least->pixels)
                   .arg(least->beside)
                   .arg(most->pixels)
                   .arg(most->beside));
}

// Every text control of a window: does its text fit?
void CheckFit(const QString& where, QWidget* root) {
    // findChildren walks every descendant, not only the direct children.
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(root) || w->isWindow()) continue; // pop-ups lie where they open
        // Counts every visible non-window descendant, whether or not a branch below tests it.
        ++g_checked;
        // The casts are tried in this order and only the first match is tested, so a widget that
        // casts to CBaseStatic2 never reaches the CBaseStatic branch.
        if (auto* s = qobject_cast<CBaseStatic2*>(w)) {
            // Empty text is skipped. Only the first 60 characters are printed.
            if (!s->Text().isEmpty() && s->TextHeight() > s->height())
                Report(where, w,
                       QStringLiteral("text needs %1 px, has %2: \"%3\"")
                           .arg(s->TextHeight())
                           .arg(s->height())
                           .arg(s->Text().left(60)));
        } else if (auto* b = qobject_cast<CBaseStatic*>(w)) {
            if (!b->Text().isEmpty() && b->TextHeight() > b->height())
                Report(where, w,
                       QStringLiteral("text needs %1 px, has %2: \"%3\"")
                           .arg(b->TextHeight())
                           .arg(b->height())
                           .arg(b->Text().left(60)));
        } else if (auto* button = qobject_cast<CDirivButton*>(w)) {
            // The caption must leave 8 pixels of the button's width free.
            if (!button->Caption().isEmpty() && button->CaptionWidth() > button->width() - 8)
                Report(where, w,
                       QStringLiteral("caption needs %1 px, button %2: \"%3\"")
                           .arg(button->CaptionWidth())
                           .arg(button->width())
                           .arg(button->Caption()));
        } else if (auto* menu = qobject_cast<CLinkMenu*>(w)) {
            CheckFooter(where, menu);
        } else if (auto* combo = qobject_cast<CDirivComboBox*>(w)) {
            // Items are measured in the default skin family at size 14, and each must fit in the
            // combo's width less 40.
            const QFontMetrics m(SkinFont::Make(SkinFont::DefaultFamily(), 14));
            for (const QString& item : combo->Items())
                if (m.horizontalAdvance(item) > combo->width() - 40)
                    Report(where, w, QStringLiteral("item cut: ") + item);
        }
        // Inside the window.
        const QRect inRoot(w->mapTo(root, QPoint(0, 0)), w->size());
        // Every checked widget, of any class, must lie wholly inside root, measured from its
        // mapped top-left corner.
        if (!root->rect().contains(inRoot)) Report(where, w, QStringLiteral("lies outside its window"));
    }
}

// One line per visible control: its name (or class), and its rectangle in the window.
void PrintMap(const QString& where, QWidget* page, QWidget* overlay) {
    // Prints every visible descendant of root, shifted by offset.
    const auto print = [&](QWidget* root, QPoint offset) {
        for (QWidget* w : root->findChildren<QWidget*>()) {
            // Windows are not skipped here, unlike in CheckFit.
            if (!w->isVisibleTo(root)) continue;
            const QRect r(w->mapTo(root, QPoint(0, 0)) + offset, w->size());
            const QString name =
                w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
            std::printf("map %s %s %d,%d %dx%d\n", qPrintable(where), qPrintable(name), r.x(), r.y(), r.width(),
                        r.height());
        }
    };
    // The page's controls are printed at their own positions.
    print(page, {});
    // The offset is half the size difference, so a 400 by 300 overlay over an 800 by 600 page
    // starts at (200, 150). A placed overlay gets the same centred offset.
    if (overlay)
        print(overlay, QPoint((page->width() - overlay->width()) / 2, (page->height() - overlay->height()) / 2));
}

// The pages of a run as small pictures in two rows, numbered, in the wizard's colours.
void SaveStrip(const QStringList& names, const QHash<QString, QImage>& images, const QString& file) {
    // Seven cells per row. Each row also keeps 18 pixels below its thumbnails for the numbers.
    constexpr int kThumbWidth = 215, kThumbHeight = 160, kGap = 12, kPerRow = 7;
    // Rounds up: the 13-name strip needs (13 + 6) / 7 = 2 rows.
    const int rows = (int(names.size()) + kPerRow - 1) / kPerRow;
    // For 7 columns and 2 rows this is 12 + 7 × 227 = 1601 pixels wide and 12 + 2 × 190 = 392
    // high.
    QImage strip(kGap + kPerRow * (kThumbWidth + kGap), kGap + rows * (kThumbHeight + kGap + 18), QImage::Format_RGB32);
    strip.fill(QColor(0xF2, 0xF5, 0xF8));
    QPainter p(&strip);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QFont font = p.font();
    font.setPixelSize(12);
    p.setFont(font);
    for (int i = 0; i < names.size(); ++i) {
        // A name with no picture gives a null image, and its cell keeps only its frame and number.
        const QImage image = images.value(names[i]);
        // Cell i sits in column i % 7 and row i / 7, so picture 8 starts the second row.
        const QRect cell(kGap + (i % kPerRow) * (kThumbWidth + kGap), kGap + (i / kPerRow) * (kThumbHeight + kGap + 18),
                         kThumbWidth, kThumbHeight);
        if (!image.isNull())
            p.drawImage(cell, image.scaled(cell.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        p.setPen(QColor(0xD0, 0xD6, 0xDC));
        p.drawRect(cell.adjusted(0, 0, -1, -1));
        p.setPen(QColor(0x44, 0x4B, 0x55));
        // Cells are numbered from 1, centred under each one.
        p.drawText(QRect(cell.left(), cell.bottom() + 2, cell.width(), 16), Qt::AlignCenter,
                   QStringLiteral("%1").arg(i + 1));
    }
    // The painter is ended before save, so all drawing is in the image when it is written.
    p.end();
    strip.save(file);
}

QImage Compose(QWidget* wizard, COverlayPage* overlay, bool placed) {
    // ARGB32 so the veil and the overlay can be blended on top of the grabbed window.
    QImage image = wizard->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    QPainter p(&image);
    // Drop-down lists open over the page are windows of their own.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && qobject_cast<CDropList*>(w)) p.drawPixmap(w->pos() - wizard->pos(), w->grab());
    if (!overlay) return image;
    p.setRenderHint(QPainter::Antialiasing);
    // Waiting overlays go over the page with no veil.
    if (!qobject_cast<CWaitingPage*>(overlay)) {
        QColor veil = CTransparentPage::VeilColor();
        veil.setAlpha(CTransparentPage::kVeilAlpha);
        p.fillRect(image.rect(), veil);
    }
    // The painter works in the window's units whatever the picture's pixel ratio.
    const QSize logical = (QSizeF(image.size()) / image.devicePixelRatio()).toSize();
    // A placed overlay is a window of its own, so its position minus the wizard's global origin
    // gives its place in the picture. Otherwise it is centred in the logical size.
    const QPoint at =
        placed ? overlay->pos() - wizard->mapToGlobal(QPoint(0, 0))
               : QPoint((logical.width() - overlay->width()) / 2, (logical.height() - overlay->height()) / 2);
    if (placed) {
        // A shaped overlay: its own picture's transparency is its outline.
        p.drawImage(at, overlay->grab().toImage());
        // Drawn without a clip, so only the overlay's own transparency shapes it.
        return image;
    }
    QPainterPath shape;
    // A centred overlay is clipped to its rectangle with 3-pixel rounded corners before it is
    // drawn.
    shape.addRoundedRect(QRectF(at, overlay->size()), 3, 3);
    p.setClipPath(shape);
    p.drawPixmap(at, overlay->grab());
    return image;
}
} // namespace

int main(int argc, char** argv) {
    // Set before QApplication is created, which reads it, so no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // With no first argument there is neither an out dir nor --check, so usage is printed and the
    // exit code is 2.
    if (argc < 2) {
        std::fprintf(stderr, "usage: vqr-screenshots <out-dir> [languages|all] [screens|dense|all]\n");
        return 2;
    }
    const bool checkOnly = qstrcmp(argv[1], "--check") == 0;
    const QString out = checkOnly ? QString() : QString::fromLocal8Bit(argv[1]);
    // --check always takes every language. Otherwise the second argument is used, or EN, DE and TW
    // when it is absent.
    const QString langArg = checkOnly  ? QStringLiteral("all")
                            : argc > 2 ? QString::fromLocal8Bit(argv[2])
                                       : QStringLiteral("EN,DE,TW");
    // Under --check any third argument is ignored and every screen runs.
    const QString screenArg =
        argc > 3 && !checkOnly ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("all");
    // mkpath also creates any missing parent folders.
    if (!checkOnly) QDir().mkpath(out);
    // The temporary dir lives until main returns, so the folder overrides point at a real folder
    // for the whole run. It is removed afterwards.
    QTemporaryDir home;
    // The search page searches by itself; here it finds no address to search from.
    OverrideLocalIPv4Addresses(std::vector<LocalIPv4>{});
    // Temp files and app data go under the temporary dir, so a run writes into no existing folder.
    Folders::OverrideTempBase(home.path());
    Folders::OverrideAppData(home.path() + QStringLiteral("/appdata"));

    QList<int> languages;
    for (int i = 0; i < kLanguageCount; ++i) {
        // The code is the catalog file name up to its first dot, and it is matched against the
        // list without regard to case.
        const QString code =
            QString::fromLatin1(LanguageCatalog::Info(i).fileName).section(QLatin1Char('.'), 0, 0);
        if (langArg == QLatin1String("all") ||
            langArg.split(QLatin1Char(',')).contains(code, Qt::CaseInsensitive))
            languages << i;
    }
    // The strip: one screen per page, as a user meets them in one run.
    const QStringList strip = {"01-welcome", "02-requirements", "03-hardware", "04-power", "05-network",
                               "06-led", "07-listed", "08-create", "09-timezone", "10-format-42",
                               "11-cameras-listed", "12-cloud-signin", "13-summary"};
    const bool makeStrip = screenArg == QLatin1String("strip");
    // Strip mode takes only the strip's names. Otherwise the comma list is used. all and dense
    // match no name in wanted, but take tests them on their own.
    const QStringList wanted = makeStrip ? strip : screenArg.split(QLatin1Char(','));
    int written = 0;
    for (int language : languages) {
        LanguageCatalog& catalog = LanguageCatalog::Instance();
        catalog.currentLanguage = language;
        // The language is loaded before the wizard is built, so its pages come up in it.
        catalog.LoadLanguage(language);
        const QString code =
            QString::fromLatin1(LanguageCatalog::Info(language).fileName).section(QLatin1Char('.'), 0, 0);
        // A new wizard for each language, so state left by one language's screens never reaches
        // the next.
        CInterDialog wizard(WizardPageTable());
        wizard.show();
        QHash<QString, QImage> stripImages;
        // Screens always run in table order, whatever order the names were given in.
        for (const Screen& screen : kScreens) {
            const QString name = QLatin1String(screen.name);
            const bool take = screenArg == QLatin1String("all") ||
                              (screenArg == QLatin1String("dense") && screen.dense) || wanted.contains(name);
            if (!take) continue;
            // setup comes before ShowPage, so the page is built from the state it writes.
            if (screen.setup) screen.setup(wizard);
            wizard.ShowPage(screen.page);
            QApplication::processEvents();
            // Set before prepare and the overlay maker, which may read it.
            g_page = wizard.CurrentPage();
            if (screen.prepare) {
                screen.prepare(wizard.CurrentPage());
                QApplication::processEvents();
            }
            std::unique_ptr<COverlayPage> overlay;
            if (screen.overlay) {
                overlay.reset(screen.overlay());
                overlay->show();
                QApplication::processEvents();
            }
            const QString where = code + QLatin1Char(' ') + name;
            // With an overlay, only the overlay is checked, not the page beneath it.
            if (overlay)
                CheckFit(where, overlay.get());
            else
                CheckFit(where, wizard.CurrentPage());
            // Counts screens taken, even under --check, where no picture is saved.
            ++written;
            if (qEnvironmentVariableIsSet("VQR_SCREENSHOT_MAP"))
                PrintMap(where, wizard.CurrentPage(), overlay.get());
            // --check stops here, so it saves no pictures and builds no strip.
            if (checkOnly) continue;
            const QImage image = Compose(&wizard, overlay.get(), screen.placed);
            // Saved as <code>-<name>.png in out, replacing any earlier file of that name.
            image.save(QDir(out).filePath(code + QLatin1Char('-') + name + QStringLiteral(".png")));
            if (makeStrip) stripImages.insert(name, image);
        }
        // Names in the strip that were not taken leave blank numbered cells.
        if (makeStrip && !checkOnly) SaveStrip(strip, stripImages, QDir(out).filePath(code + "-strip.png"));
    }
    if (checkOnly) {
        std::printf("%d screens; %d controls checked, %d fit problems\n", written, g_checked, g_problems);
        // Also fails when no screen ran, so a check that matched nothing cannot pass.
        return g_problems == 0 && written > 0 ? 0 : 1;
    }
    std::printf("%d pictures in %s; %d controls checked, %d fit problems\n", written, qPrintable(out),
                g_checked, g_problems);
    // Without --check the run succeeds whatever fit problems it found.
    return 0;
}
