// The screens of the wizard; see ScreenTable.h.

#include "ScreenTable.h"

#include "CAboutPage.h"
#include "CAlarmDisplayPage.h"
#include "CCameraSearchDlg.h"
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
#include <QScrollBar>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>

namespace ScreenTable {
namespace {
// A search's result as the recorder search page receives it, made up for the pictures.
RecorderRecord FakeRecorder(const char* ip, const char* mac) {
    // The reply is built, serialised and parsed back, so the record comes out of the same datagram
    // parser a real search uses. Only unique is set by hand afterwards.
    Discovery::SearchReply reply;
    reply.model = "VQR-7410";
    Discovery::ParseIpText(QString::fromLatin1(ip), &reply.ip);
    Discovery::ParseMacText(QString::fromLatin1(mac), &reply.mac);
    const QByteArray bytes = Discovery::BuildSearchReply(reply);
    RecorderRecord record = RecorderRecord::FromDatagram(bytes.constData(), int(bytes.size()), 0);
    record.unique = true;
    return record;
}

// Gives a finished search with exactly one local interface, which the addresses in the table's
// records are chosen around. The records reach the page through a shared pointer to a const
// vector.
CNvrSearchDlg::SearchResult FakeSearch(std::vector<RecorderRecord> records, const QString& typed = {}) {
    CNvrSearchDlg::SearchResult result;
    result.state = DeviceSearch::Finished;
    result.typedAddress = typed;
    result.records = std::make_shared<const std::vector<RecorderRecord>>(std::move(records));
    result.locals = {{QStringLiteral("192.168.1.10"), QStringLiteral("eth0"), 2, 24}};
    return result;
}

// make runs every time the screen is prepared, so each language's page gets a fresh result rather
// than one built once.
std::function<void(QWidget*)> ShowSearch(std::function<CNvrSearchDlg::SearchResult()> make) {
    return [make](QWidget* page) { static_cast<CNvrSearchDlg*>(page)->ShowResult(make()); };
}

// Every row carries the same MAC and a leading 0. The conflict overlay puts the other recorder's
// MAC in detail.
RecorderListing::Row UnreachableRow(RecorderListing::Problem problem, const char* address,
                                    const char* detail) {
    return {0, QString::fromLatin1(address), QStringLiteral("00:1b:7e:0a:33:14"), problem,
            QString::fromLatin1(detail)};
}

// Typing into a field of the password page, and leaving it, as a user does.
void Type(QWidget* page, CMyEditCtrl2* edit, const QString& text, bool leave) {
    // Events run after the text changes, so the edit's change handling is done before any
    // kill-focus message. The second pass handles the posted kill-focus before the caller goes on.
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
    // The lambda captures by value. errorKey and error point at string literals, which outlive it.
    return [=](QWidget* page) {
        auto* tz = qobject_cast<CNvrTimeZoneDlg*>(page);
        TimeZoneTask::Loaded loaded;
        loaded.outcome = TimeZoneTask::Loaded::kLoaded;
        // Every screen built this way shows the same built-in zone list. Only the chosen zone, the
        // error and whether the list is open differ.
        loaded.list.zones = RecorderTimeZones::BuiltIn();
        loaded.zone = zone;
        tz->ShowLoaded(loaded);
        // The error goes in after ShowLoaded, so it is set on a page that already has its list.
        if (errorKey) tz->ShowError(Tr(QLatin1String(errorKey), QString::fromUtf8(error)));
        if (open) tz->ZoneList()->OpenList();
    };
}
// The time-zone page after a load that failed: no list, Next disabled.
void TimeZonesFailed(QWidget* page) {
    // Nothing is set on this Loaded, unlike in TimeZones, which marks it kLoaded and fills in the
    // zones.
    TimeZoneTask::Loaded failed;
    qobject_cast<CNvrTimeZoneDlg*>(page)->ShowLoaded(failed);
}
std::function<void(QWidget*)> Drive(bool present) {
    return [present](QWidget* page) { qobject_cast<CHddFormatDlg*>(page)->ShowDrive(present); };
}
// One busy flag at 1, never lowered here, passed to every waiting overlay this table makes. Its
// static storage keeps the address valid for each page's life.
std::atomic<int32_t> g_busy{1};
COverlayPage* Formatting(int percent) {
    // One slot per percent from 0 to 100, so percent must lie in that range. Pages for different
    // percents read separate values, and static storage keeps each slot alive behind its page.
    static std::atomic<int32_t> shown[101];
    shown[percent] = percent;
    return new CWaitingPage(nullptr, &g_busy, 1000, CWaitingPage::kModeFormatting, &shown[percent]);
}
std::function<COverlayPage*()> Waiting(int mode) {
    // The returned maker builds a new waiting page in mode on each call, so every screen that
    // shows it gets its own overlay.
    return [mode] { return new CWaitingPage(nullptr, &g_busy, 1000, mode); };
}

// The cloud and summary pages: a recorder that offers the cloud service, its state
// after the earlier pages, and what a user typed.
void CloudState(CInterDialog& wizard, const QString& email, int cameras) {
    // Writes straight into the wizard's state, as the earlier pages would leave it, before the
    // cloud or summary page is shown.
    WizardState& s = wizard.Context().State();
    s.recorderAddress = QStringLiteral("192.168.1.20");
    s.recorderKey = QStringLiteral("00:1b:7e:12:34:56");
    s.adminUser = QStringLiteral("admin");
    s.adminPassword = QStringLiteral("Lobby2026");
    Discovery::SearchReply reply;
    reply.model = "VQR-7410";
    reply.httpPort = 8080;
    // Built and parsed back as in FakeRecorder, so chosenRecorder also passes through the datagram
    // parser. This reply adds port 8080.
    const QByteArray bytes = Discovery::BuildSearchReply(reply);
    s.chosenRecorder = RecorderRecord::FromDatagram(bytes.constData(), int(bytes.size()), 0);
    // Setup can run again on the same wizard. Clearing first keeps each screen at exactly cameras
    // entries instead of adding to the last screen's list.
    s.cameras.clear();
    const char* models[] = {"VQC-9924", "VQC-9931", "VQC-1120"};
    // Both the address and the MAC end in 40 + i, written in decimal, and models cycle every
    // three. i = 4 gives address part 44, MAC ending 44 and models[1].
    for (int i = 0; i < cameras; ++i) {
        auto camera = std::make_unique<CameraRecord>(
            CameraRecord::FromText(QStringLiteral("1;192.168.1.%1;00:1b:7e:c0:02:%2;Vexaro;%3;admin;;-1;1")
                                       .arg(40 + i)
                                       .arg(40 + i)
                                       .arg(QLatin1String(models[i % 3]))));
        // Every camera is marked selected.
        camera->selected = 1;
        s.cameras.push_back(std::move(camera));
    }
    s.cloudEmail = email;
    // No email means no password too. The summary-nocloud screen passes an empty email.
    s.cloudPassword = email.isEmpty() ? QString() : QStringLiteral("orbnest#2026");
    // Cloud() is replaced whole by what FromPortalText reads from this fixed text.
    wizard.Context().Cloud() = CloudTexts::FromPortalText(QStringLiteral(
        "0&1&https://portal.orbnest.com/&72001020&001B7E123456&VQR-7410&http://192.168.1.20:8080/"));
}

void CloudOption(QWidget* page, int option, const QString& email, const QString& password,
                 const QString& confirm) {
    // The option is chosen before any field is looked up. The 12-cloud screens pass 1 on sign-in,
    // 2 on sign-up and 3 on none.
    SendWindowMessage(page, WM_BUTTON_SELECTED, option, 0);
    const auto type = [page](const char* name, const QString& text) {
        // Fields are found by object name, and a field the page lacks is skipped without error.
        if (auto* edit = page->findChild<CMyEditCtrl2*>(QLatin1String(name))) edit->setText(text);
    };
    type("email", email);
    type("password", password);
    type("confirm", confirm);
    type("firstName", QStringLiteral("Anna"));
    type("lastName", QStringLiteral("Lindqvist"));
    // The existing comment names what this flush orders. Callers such as the error screens click
    // Next only after it.
    QApplication::processEvents(); // the edits' change messages come before anything else
}

void TickTerms(QWidget* page) {
    // The box is checked first and the click message then reaches the page's handler, so the box
    // and the page agree, as after a real click.
    if (auto* terms = page->findChild<CDirivButton*>(QStringLiteral("terms"))) terms->SetChecked(true);
    SendWindowMessage(page, WM_COMMAND, COrbnestServiceDlg::IDC_TERMS_BOX, BN_CLICKED);
}

void ClickNext(QWidget* page) {
    // Sends the same command the Next button sends, so the page handles what was typed as it would
    // on a real click.
    SendWindowMessage(page, WM_COMMAND, IDC_NEXT, BN_CLICKED);
}

// Each entry's fields come in this order: name, dense, page, overlay, prepare, placed, setup. A
// screen without setup keeps whatever state the screens before it left, so the order of entries
// matters. Every cloud and summary screen resets that state through CloudState.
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
    {"alarm-format-used", true, 10,
     [] { return new CAlarmDisplayPage(nullptr, CAlarmDisplayPage::kModeFormatUsed); }},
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
         // These rows are chosen against the one local interface: one address lies in another
         // network, one is link-local, and two share an address with different MACs. These are the
         // cases the unreachable-* overlays below show with their problems.
         return FakeSearch({FakeRecorder("192.168.1.20", "00:1b:7e:0a:33:14"),
                            FakeRecorder("198.51.100.20", "00:1b:7e:0a:33:15"),
                            FakeRecorder("169.254.7.9", "00:1b:7e:0a:33:16"),
                            FakeRecorder("192.168.1.30", "00:1b:7e:0a:33:17"),
                            FakeRecorder("192.168.1.30", "00:1b:7e:0a:33:18")});
     })},
    {"07-empty", true, 7, {}, ShowSearch([] {
         // A single record whose address is all zeros.
         return FakeSearch({FakeRecorder("0.0.0.0", "00:1b:7e:0a:33:14")});
     })},
    {"07-no-network", true, 7, {}, ShowSearch([] {
         // This result carries only a failure, with no state set and no records.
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
         // The same text goes into the field and into typedAddress, so the field and the result
         // agree.
         search->AddressEdit()->setText(QStringLiteral("10.20.30.40"));
         search->ShowResult(FakeSearch({}, QStringLiteral("10.20.30.40")));
     }},
    {"07-bad-address",
     false,
     7,
     {},
     [](QWidget* page) {
         auto* search = static_cast<CNvrSearchDlg*>(page);
         // A good result is shown first, and the incomplete address is typed over it afterwards.
         search->ShowResult(FakeSearch({FakeRecorder("192.168.1.20", "00:1b:7e:0a:33:14")}));
         search->AddressEdit()->setText(QStringLiteral("192.168.1"));
         QApplication::processEvents();
         // The click is posted only after the typed text's events have run, and the following
         // flush handles it.
         PostWindowMessage(page, WM_COMMAND, CNvrSearchDlg::IDC_ADDRESS_SEARCH, BN_CLICKED);
         QApplication::processEvents();
     }},
    {"unreachable-subnet", true, 7,
     [] {
         // detail is the local network this address lies outside of.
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
         // Only the first field is filled, and focus is not left, so no kill-focus message goes
         // out.
         Type(page, pwd->PasswordEdit(), QStringLiteral("abc"), false);
     }},
    {"08-create-mismatch",
     false,
     8,
     {},
     [](QWidget* page) {
         auto* pwd = static_cast<CNvrPwdDlg*>(page);
         Type(page, pwd->PasswordEdit(), QStringLiteral("Secret123"), false);
         // The confirmation lacks the password's last character, and leaving its field sends the
         // kill-focus message.
         Type(page, pwd->ConfirmEdit(), QStringLiteral("Secret12"), true);
     }},
    {"08-enter",
     true,
     8,
     {},
     [](QWidget* page) {
         auto* pwd = static_cast<CNvrPwdDlg*>(page);
         // The mode is switched before typing, so the text goes into the enter-password layout.
         pwd->SetMode(CNvrPwdDlg::kEnterPassword);
         Type(page, pwd->PasswordEdit(), QStringLiteral("guess"), false);
         // The page is shown kRefused directly, with an empty second argument.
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
         // Like 08-enter, but shows the kTimedOut result instead.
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
     Waiting(CWaitingPage::kModeFormatting)},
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
         // This email has no @ sign.
         CloudOption(page, 1, QStringLiteral("anna.example.com"), QStringLiteral("secret"), {});
         // Next comes after the flush in CloudOption, so the page sees the typed fields when it
         // handles the click.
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
         // The password and confirmation differ and the terms are ticked, so Next meets only the
         // mismatch.
         ClickNext(page);
     }, false, [](CInterDialog& w) { CloudState(w, QString(), 0); }},
    {"12-cloud-none",
     false,
     12,
     {},
     [](QWidget* page) { CloudOption(page, 3, {}, {}, {}); }, false, [](CInterDialog& w) { CloudState(w, QString(), 0); }},
    {"12-cloud-registering", false, 12, Waiting(CWaitingPage::kModeRegistering),
     [](QWidget* page) {
         CloudOption(page, 1, QStringLiteral("anna@example.com"), QStringLiteral("secret"), {});
     }, false, [](CInterDialog& w) { CloudState(w, QString(), 0); }},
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
         // Nine cameras come from setup, and the view is scrolled to its end so the last rows
         // show. Nothing happens if the page has no such view.
         if (auto* view = page->findChild<CSummaryScrollView*>())
             view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
     }, false, [](CInterDialog& w) { CloudState(w, QStringLiteral("anna@example.com"), 9); }},
    {"waiting-password", false, 8,
     Waiting(CWaitingPage::kModeCheckingPassword)},
    {"09-timezone-loading", false, 9,
     Waiting(CWaitingPage::kModeReadingZones),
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
         // An error overlay over the page prepared with zone 58.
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
         // A question with two answers, over a page that shows a drive as present.
         return new CQuestionPage(
             nullptr, Tr(QStringLiteral("hddformat_x_busy_title"), QStringLiteral("Still formatting")),
             CHddFormatDlg::StillFormattingText(87),
             Tr(QStringLiteral("hddformat_x_keep"), QStringLiteral("Keep waiting")),
             Tr(QStringLiteral("hddformat_x_stop"), QStringLiteral("Stop waiting")));
     },
     Drive(true)},
    {"11-cameras-adding", false, 11, Waiting(CWaitingPage::kModeAddingCameras),
     [](QWidget* p) { CameraScreens::Listed(p, false); }},
    {"leave-unfinished", true, 9, [] { return CWizardPage::LeaveUnfinishedQuestion(nullptr); }},
    {"09-zones-unread", true, 9, [] { return CNvrTimeZoneDlg::ZonesUnreadQuestion(nullptr); }},
    {"11-cloud-unread", true, 11, [] { return CCameraSearchDlg::CloudUnreadQuestion(nullptr); }},
    {"12-cloud-unreachable", true, 12, [] { return COrbnestServiceDlg::CloudUnreachableQuestion(nullptr); }},
    {"12-cloud-pending", true, 12, [] { return COrbnestServiceDlg::UnconfirmedQuestion(nullptr); }},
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
} // namespace

// Returns pointers into kScreens, which lives for the whole program, in table order.
QList<const Screen*> All() {
    QList<const Screen*> all;
    for (const Screen& screen : kScreens)
        all << &screen;
    return all;
}

// Exact, case-sensitive match on name. The first match wins, and null means no screen has that
// name.
const Screen* Find(const QString& name) {
    for (const Screen& screen : kScreens)
        if (name == QLatin1String(screen.name)) return &screen;
    return nullptr;
}

std::unique_ptr<COverlayPage> Show(CInterDialog& wizard, const Screen& screen) {
    // Setup runs before ShowPage, so the page is built from the state it prepared.
    if (screen.setup) screen.setup(wizard);
    wizard.ShowPage(screen.page);
    // Lets the page finish showing before anything reads it.
    QApplication::processEvents();
    // Recorded before prepare and the overlay maker, which may read it.
    g_page = wizard.CurrentPage();
    if (screen.prepare) {
        screen.prepare(wizard.CurrentPage());
        QApplication::processEvents();
    }
    std::unique_ptr<COverlayPage> overlay;
    if (screen.overlay) {
        // The returned unique_ptr owns the overlay. Each maker in kScreens returns a new page, so
        // show() is never called on null.
        overlay.reset(screen.overlay());
        overlay->show();
        // As while a page waits: its Back, SKIP and Next read as unavailable.
        if (qobject_cast<CWaitingPage*>(overlay.get()))
            for (CDirivButton* b : wizard.CurrentPage()->findChildren<CDirivButton*>())
                if (b->ControlId() == IDC_BACK || b->ControlId() == IDC_NEXT ||
                    b->ControlId() == CHddFormatDlg::IDC_SKIP)
                    b->SetHeld(true);
        // Lets the overlay and any held buttons repaint before the caller looks at the window.
        QApplication::processEvents();
    }
    return overlay;
}
} // namespace ScreenTable
