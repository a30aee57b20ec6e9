// The whole wizard, run as a user runs it: the real program on a display of its own,
// clicked and typed into (and once driven by the keyboard alone), against vqr-sim inside
// the private test network. The walk goes
// from the welcome page to the desktop link; afterwards the simulator's state says what
// the wizard really set on the devices.

#include "TestNetwork.h"
#include "WizardDriver.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace {
// Where the wizard's controls are (the wizard's own coordinates).
const QPoint kStart(440, 557);
const QPoint kNext(508, 557);       // pages with Back and Next
const QPoint kThirdNext(590, 557);  // pages with Back, a middle button and Next
const QPoint kMiddle(420, 557);     // that middle button (SKIP, Rescan)
const QPoint kClose(841, 14);
const QPoint kPassword(449, 262);   // the recorder password page's two fields
const QPoint kConfirm(449, 316);
const QPoint kAlarmOk(509, 381);    // the format warning's OK
// The camera list: the tick box of a row, the fields and button of the two password overlays.
QPoint TickBox(int row) { return QPoint(182, 220 + 39 * row + 19); }
QPoint CameraIcon(int row) { return QPoint(485, 220 + 39 * row + 19); }
const QPoint kPreviewClose(834, 228); // the close box of the first row's preview bubble
const QPoint kCameraNewPassword(520, 262);
const QPoint kCameraConfirm(520, 304);
const QPoint kCameraCreate(430, 424);
const QPoint kCameraPassword(520, 303);
const QPoint kCameraEnter(430, 383);
// The cloud page: "sign in", its e-mail and password fields.
const QPoint kSignIn(300, 175);
const QPoint kCloudEmail(250, 314);
const QPoint kCloudPassword(250, 370);

const char* const kAccount = "demo@example.com";
const char* const kAccountPassword = "demo1234";

// The devices of a walk: a recorder in its factory state with a drive and the cloud
// service, four cameras (factory state over HTTP, two with passwords, one streaming, one
// answering by datagram), and the portal with one account. A fault scenario adds its
// fault to one of them.
QStringList Devices(const QString& recorderFault = {}, const QString& cameraFault = {},
                    const QString& portalFault = {}) {
    const auto with = [](QString fields, const QString& fault) { return fault.isEmpty() ? fields : fields + "," + fault; };
    return {"--recorder", with("ip=192.0.2.20,name=\"Front office\",http=8080,format=2500", recorderFault),
            "--camera", with("ip=192.0.2.40,model=VQC-9924", cameraFault),
            "--camera", "ip=192.0.2.41,model=VQC-9924,password=camera1",
            "--camera", "ip=192.0.2.42,model=VQC-9931,password=camera2,jpeg=endless",
            "--camera", "ip=192.0.2.43,model=VQC-1120,protocoltype=0,hostid=00:1b:7e:c0:02:2b",
            "--portal", with(QStringLiteral("ip=192.0.2.80,account=%1:%2").arg(kAccount, kAccountPassword), portalFault)};
}
// The same devices, each of them answering every web request late.
QStringList AllSlow(int ms) {
    QStringList devices = Devices();
    for (int i = 1; i < devices.size(); i += 2) devices[i] += QStringLiteral(",web=slow:%1").arg(ms);
    return devices;
}
// The same devices without the portal: the cloud cannot be reached.
QStringList WithoutPortal() {
    QStringList devices = Devices();
    devices.resize(devices.size() - 2);
    return devices;
}

// For the waits benchmark (VQR_E2E_WAIT_LOG names the file): the run's wall time, the
// time the pointer and keyboard took, and the wizard's trace, which says when each page
// came and what ran on it.
void WriteTimeAccount(const WizardDriver& wizard) {
    const QString path = qEnvironmentVariable("VQR_E2E_WAIT_LOG");
    if (path.isEmpty()) return;
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
    out.write(QStringLiteral("wall_ms %1\nfirst_page_ms %2\ninput_ms %3\nsettle_ms %4\n")
                  .arg(wizard.SinceStart())
                  .arg(wizard.FirstPageMs())
                  .arg(wizard.InputMs())
                  .arg(wizard.SettleMs())
                  .toUtf8());
    for (const QString& line : wizard.Trace())
        out.write(("trace " + line + "\n").toUtf8());
}

QJsonObject ReadState(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

QJsonObject Recorder(const QString& file) {
    return ReadState(file).value("recorders").toArray().first().toObject();
}

// The wizard checks the portal's certificate against the system's trust store. In this
// private namespace alone, that store also holds the simulator's test CA.
bool TrustSimulatorCa(const QString& stateFile, const QString& folder, QString* error) {
    const QString ca = ReadState(stateFile).value("ca").toString();
    const QString system = QStringLiteral("/etc/ssl/certs/ca-certificates.crt");
    QFile in(system), extra(ca), out(folder + "/ca-bundle.crt");
    if (ca.isEmpty() || !in.open(QIODevice::ReadOnly) || !extra.open(QIODevice::ReadOnly) ||
        !out.open(QIODevice::WriteOnly)) {
        *error = "no CA bundle to extend (simulator CA: " + ca + ")";
        return false;
    }
    out.write(in.readAll() + "\n" + extra.readAll());
    out.close();
    QProcess mount;
    mount.start("mount", {"--bind", out.fileName(), system});
    if (!mount.waitForFinished(10000) || mount.exitCode() != 0) {
        *error = "mount --bind failed: " + QString::fromLocal8Bit(mount.readAllStandardError());
        return false;
    }
    return true;
}
} // namespace

// One run of the wizard against its own devices, and the steps a user takes through it.
// Each step fails the test (with the end of the trace) when the wizard does not answer
// as it should.
class Walk {
public:
    QTemporaryDir work;
    SimProcess sim;
    WizardDriver wizard;
    QString state;

    // The simulator's CA leaves the trust store with the run (before its file goes).
    ~Walk() {
        if (m_bTrusting) QProcess::execute("umount", {"/etc/ssl/certs/ca-certificates.crt"});
    }
    // trust: the simulator's CA joins the trust store (false: the portal's certificate
    // is one this computer does not trust).
    bool Start(const QStringList& devices, QString* error, bool trust = true) {
        state = work.filePath("state.json");
        if (!sim.Start(QStringList{"--state", state} + devices, error)) return false;
        if (trust && !TrustSimulatorCa(state, work.path(), error)) return false;
        m_bTrusting = trust;
        if (qEnvironmentVariableIsSet("VQR_E2E_STALL_LOG"))
            wizard.SetEnvironment("VQR_STALL_LOG", qEnvironmentVariable("VQR_E2E_STALL_LOG") + "." +
                                                       QString::number(++s_runs));
        return wizard.Start(error);
    }
    // The end of the trace, and when the wizard is gone, how it ended and what it printed last
    // (a sanitizer's report, for one).
    QString Why() {
        QString why = wizard.Trace().mid(wizard.Trace().size() - 25).join('\n');
        if (!wizard.Running())
            why += QStringLiteral("\nthe wizard has ended (exit code %1); its output ends:\n%2")
                       .arg(wizard.ExitCode())
                       .arg(wizard.OutputTail(4000));
        return why;
    }
    QJsonObject RecorderState() const { return Recorder(state); }
    // Every password of the runs (typed into the wizard or held by a device), as typed,
    // percent-encoded and in Base64 (alone and as a Basic login), searched for in the
    // wizard's log: empty when none is there, else what was found. A run without a log
    // fails too, and so does one without a single request when requests were made, so that
    // the search cannot pass by finding nothing to read.
    QString SecretsInLog(bool requestsMade) const {
        const QDir folder(wizard.Home() + "/.local/state/vqr-wizard");
        QByteArray log;
        for (const char* name : {"vqr-wizard.log.1", "vqr-wizard.log"}) {
            QFile file(folder.filePath(name));
            if (file.open(QIODevice::ReadOnly)) log += file.readAll();
        }
        if (!log.contains(" vqr.app: start:")) return "no log at " + folder.path();
        if (requestsMade && !log.contains(" vqr.net.http: ")) return "no request in the log at " + folder.path();
        const QString found = SecretsIn(log);
        return found.isEmpty() ? QString() : "the log holds " + found;
    }
    static QString SecretsIn(const QByteArray& text) {
        const QStringList passwords{"Secret123", "camera9", "camera1", "camera2", kAccountPassword, "Other123"};
        QStringList found;
        for (const QString& password : passwords) {
            const QByteArray plain = password.toUtf8();
            for (const QByteArray& form : {plain, QUrl::toPercentEncoding(password), plain.toBase64(),
                                           plain.toBase64(QByteArray::OmitTrailingEquals),
                                           QByteArray("admin:" + plain).toBase64(QByteArray::OmitTrailingEquals)})
                if (text.contains(form)) found << QString::fromLatin1(form);
        }
        return found.join(", ");
    }
    // "Save a report" on the error overlay shown now: the save dialog opens in the desktop
    // folder, Return takes the name it proposes, the overlay that follows says where the
    // report went, and the report names the failure without a secret. Empty when all
    // that holds, else what did not.
    QString SaveReport(const QString& failure) {
        // The overlay says where its button is once it shows, a moment after it opened.
        if (!wizard.WaitUntil([&] { return wizard.Count(" error report button ") > 0; }, 10000))
            return "no report button in the trace";
        QString line;
        for (const QString& l : wizard.Trace())
            if (l.contains(" error report button ")) line = l;
        const QStringList words = line.split(' ');
        if (words.size() < 2) return "no report button in the trace";
        const QPoint at(words.at(words.size() - 2).toInt(), words.last().toInt());
        const int overlays = wizard.Count("overlay open CErrorPage");
        if (!wizard.Click(at)) return "the click on the report button failed";
        QTest::qWait(2000); // the save dialog opens
        if (!wizard.Key("Return")) return "Return in the save dialog failed";
        if (!wizard.WaitUntil([&] { return wizard.Count("overlay open CErrorPage") > overlays; }, 10000))
            return "no overlay said where the report went";
        const QStringList reports = QDir(wizard.DesktopFolder()).entryList({"vqr-wizard-report-*.txt"}, QDir::Files);
        if (reports.size() != 1) return "reports on the desktop: " + reports.join(", ");
        QFile file(QDir(wizard.DesktopFolder()).filePath(reports.first()));
        if (!file.open(QIODevice::ReadOnly)) return "the report cannot be read";
        const QByteArray report = file.readAll();
        if (!report.contains("VQR-7410 Setup Wizard: support report") ||
            !report.mid(report.indexOf("Failures:")).contains(failure.toUtf8()))
            return "the report does not name the failure:\n" + QString::fromUtf8(report);
        const QString secrets = SecretsIn(report);
        if (!secrets.isEmpty()) return "the report holds " + secrets;
        qInfo("the report %s holds %lld bytes", qPrintable(reports.first()), qint64(report.size()));
        return {};
    }

    // Waits until the page is ready, clicks, and waits for the page that follows.
    bool Next(QPoint button, int page) {
        return wizard.WaitIdle(30000) && wizard.Click(button) && wizard.WaitForPage(page, 60000);
    }
    // The password page shows its fields once the administrator check has decided, with a
    // waiting overlay or, when the check ended first, at once.
    bool PasswordFieldsReady() {
        return wizard.WaitUntil([&] { return wizard.Count("password fields ready") > 0; }, 30000) &&
               wizard.WaitIdle(30000);
    }
    bool TaskDone(const char* page, int count = 1) {
        return wizard.WaitUntil([&] { return wizard.Count(QStringLiteral("task done ") + page) >= count; }, 30000) &&
               wizard.WaitIdle(30000);
    }
    // Welcome page to the recorder search, whose search has ended.
    bool ToSearch() {
        if (!wizard.Click(kStart) || !wizard.WaitForPage(2, 5000)) return false;
        for (int page : {3, 4, 5, 6, 7})
            if (!Next(kNext, page)) return false;
        return TaskDone("CNvrSearchDlg");
    }
    // On to the password page, where the factory login worked: a new password, twice.
    bool ThroughPassword() {
        if (!Next(kThirdNext, 8) || !PasswordFieldsReady()) return false;
        return wizard.Click(kPassword) && wizard.Type("Secret123") && wizard.Click(kConfirm) &&
               wizard.Type("Secret123") && Next(kNext, 9);
    }
    // The time-zone page once its list has loaded.
    bool ToTimeZone() { return ToSearch() && ThroughPassword() && TaskDone("CNvrTimeZoneDlg"); }
    // The hard-drive page with the drive shown.
    bool ToHardDrive() {
        return ToTimeZone() && Next(kNext, 10) &&
               wizard.WaitUntil([&] { return wizard.Count("drive 1") > 0; }, 20000) && wizard.WaitIdle(20000);
    }
    // Next, the warning's OK, and the format followed to the camera page.
    bool Format() {
        return wizard.Click(kThirdNext) && wizard.WaitForOverlay("CAlarmDisplayPage", 10000) &&
               wizard.Click(kAlarmOk);
    }
    bool ToCameras() { return ToHardDrive() && Format() && wizard.WaitForPage(11, 60000) && TaskDone("CCameraSearchDlg"); }
    // Ticks a camera row; the password overlay that opens gets a new password or the one
    // the camera has.
    bool Tick(int row, const QString& existing = "camera1") {
        if (!wizard.Click(TickBox(row)) ||
            !wizard.WaitUntil([&] { return !wizard.OpenOverlay().isEmpty(); }, 10000))
            return false;
        if (wizard.OpenOverlay() == "CCameraPwd2Page")
            return wizard.Click(kCameraNewPassword) && wizard.Type("camera9") && wizard.Click(kCameraConfirm) &&
                   wizard.Type("camera9") && wizard.Click(kCameraCreate);
        return wizard.OpenOverlay() == "CCameraPwdPage" && wizard.Click(kCameraPassword) && wizard.Type(existing) &&
               wizard.Click(kCameraEnter);
    }
    // The keyboard: Tab to a control (by its name) once the page is ready, and Enter on it.
    bool Press(const QString& control) {
        return wizard.WaitIdle(30000) && wizard.TabTo(control) && wizard.Key("Return");
    }
    // Space on the camera row the list is on; the password overlay that opens (on its first
    // field) gets a new password twice or the one the camera has, and Enter applies it.
    bool TickWithKeys(const QString& existing) {
        if (!wizard.Key("space") || !wizard.WaitUntil([&] { return !wizard.OpenOverlay().isEmpty(); }, 10000))
            return false;
        if (wizard.OpenOverlay() == "CCameraPwd2Page")
            return wizard.WaitUntil([&] { return wizard.Focus() == "newPassword"; }, 5000) && wizard.Type("camera9") &&
                   wizard.TabTo("confirmPassword") && wizard.Type("camera9") && wizard.Key("Return");
        return wizard.OpenOverlay() == "CCameraPwdPage" &&
               wizard.WaitUntil([&] { return wizard.Focus() == "password"; }, 5000) && wizard.Type(existing) &&
               wizard.Key("Return");
    }
    bool SignIn(const QString& password = kAccountPassword) {
        return wizard.WaitIdle(20000) && wizard.Click(kSignIn) && wizard.Click(kCloudEmail) && wizard.Type(kAccount) &&
               wizard.Click(kCloudPassword) && wizard.Type(password);
    }

private:
    bool m_bTrusting = false;
    static inline int s_runs = 0;
};

// What the devices and the desktop hold after a whole first set-up (the happy path's).
void CheckSetUp(Walk& walk) {
    const QJsonObject recorder = walk.RecorderState();
    QCOMPARE(recorder.value("password").toString(), QStringLiteral("Secret123"));
    QVERIFY(recorder.value("recording").toBool());
    QVERIFY(recorder.value("timezone").toInt() > 0);
    QStringList held;
    for (const QJsonValue c : recorder.value("channels").toArray())
        held << c.toObject().value("hostname").toString() + "=" + c.toObject().value("pass").toString();
    held.sort();
    QCOMPARE(held, QStringList({"192.0.2.40=camera9", "192.0.2.41=camera1", "192.0.2.42=camera2",
                                "192.0.2.43=camera9"}));
    const QJsonArray cameras = ReadState(walk.state).value("cameras").toArray();
    QCOMPARE(cameras.at(0).toObject().value("password").toString(), QStringLiteral("camera9"));
    QCOMPARE(cameras.at(3).toObject().value("password").toString(), QStringLiteral("camera9"));
    const QJsonObject cloud = recorder.value("cloud").toObject();
    QCOMPARE(cloud.value("email").toString(), QString::fromLatin1(kAccount));
    QVERIFY(cloud.value("regstatus").toInt() != 0);
    const QJsonArray accounts = ReadState(walk.state).value("portal").toObject().value("accounts").toArray();
    QCOMPARE(accounts.size(), 1);
    QCOMPARE(accounts.at(0).toObject().value("hubs").toArray().size(), 1);

    // The desktop link: a link, not a program, to the recorder's page on the portal.
    WizardDriver& wizard = walk.wizard;
    const QStringList links = QDir(wizard.DesktopFolder()).entryList({"*.desktop"}, QDir::Files);
    QCOMPARE(links.size(), 1);
    QFile link(QDir(wizard.DesktopFolder()).filePath(links.first()));
    QVERIFY(link.open(QIODevice::ReadOnly));
    const QByteArray text = link.readAll();
    QVERIFY2(text.contains("Type=Link") && !text.contains("Exec="), text.constData());
    QVERIFY2(text.contains("URL=https://192.0.2.80/"), text.constData());
    const QString secrets = walk.SecretsInLog(true);
    QVERIFY2(secrets.isEmpty(), qPrintable(secrets));
}

class TestEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QString why;
        if (!InsideTestNetwork(&why)) QFAIL(qPrintable("refusing to run outside scripts/netns: " + why));
    }

    // A user's whole first set-up, page by page: the recorder found and its password
    // created, the time zone set with recording, the drive formatted, four cameras ticked
    // with their passwords created or entered, the cloud account signed in to, and FINISH.
    void happyPath() {
        Walk walk;
        WizardDriver& wizard = walk.wizard;
        QString error;
        QVERIFY2(walk.Start(Devices(), &error), qPrintable(error));
        QVERIFY2(walk.ToSearch(), qPrintable(walk.Why()));
        QVERIFY2(walk.ThroughPassword(), qPrintable(walk.Why()));
        QCOMPARE(walk.RecorderState().value("password").toString(), QStringLiteral("Secret123"));

        // 9: the recorder's zone is shown; Next sets it and starts recording.
        QVERIFY2(walk.TaskDone("CNvrTimeZoneDlg") && walk.Next(kNext, 10), qPrintable(walk.Why()));
        QVERIFY(walk.RecorderState().value("recording").toBool());

        // 10: the drive shows once the storage polling has seen it; Next warns, OK formats,
        // and the page moves on at 100 %.
        QVERIFY2(wizard.WaitUntil([&] { return wizard.Count("drive 1") > 0; }, 20000), qPrintable(walk.Why()));
        QVERIFY2(wizard.WaitIdle(20000) && walk.Format(), qPrintable(walk.Why()));
        QVERIFY2(wizard.WaitForPage(11, 60000), qPrintable(walk.Why()));
        const QJsonObject disk = walk.RecorderState().value("disk").toObject();
        QCOMPARE(disk.value("formats").toInt(), 1);
        QCOMPARE(disk.value("progress").toInt(), 100);

        // 11: tick the four cameras; each asks for its password (create or enter).
        QVERIFY2(walk.TaskDone("CCameraSearchDlg"), qPrintable(walk.Why()));
        for (int row = 0; row < 4; ++row) {
            // The cameras that have a password were made with camera1 and camera2.
            const QString existing = wizard.Count("overlay open CCameraPwdPage") == 0 ? "camera1" : "camera2";
            QVERIFY2(walk.Tick(row, existing), qPrintable(walk.Why()));
            QVERIFY2(wizard.WaitIdle(30000), qPrintable(walk.Why()));
        }
        QVERIFY2(walk.Next(kThirdNext, 12), qPrintable(walk.Why()));
        QCOMPARE(walk.RecorderState().value("channels").toArray().size(), 4);

        // 12: sign in with the account; the recorder is bound and registered.
        QVERIFY2(walk.SignIn() && walk.Next(kNext, 13), qPrintable(walk.Why()));

        // 13: FINISH leaves the link on the desktop and ends the program.
        QVERIFY2(wizard.WaitIdle(20000), qPrintable(walk.Why()));
        QVERIFY(wizard.Click(kNext));
        QVERIFY2(wizard.WaitUntil([&] { return !wizard.Running(); }, 20000), qPrintable(walk.Why()));
        QCOMPARE(wizard.ExitCode(), 0);
        WriteTimeAccount(wizard);

        CheckSetUp(walk);
    }

    // The same first set-up with the keyboard alone, as a user without a pointer makes it:
    // Tab to a control, Enter or Space on it, the arrows and Space in the recorder and
    // camera lists, Enter in a field for the default button, Escape to close the preview.
    // No pointer event at all; the display has no window manager, so the wizard must keep
    // its window active through every page and overlay by itself.
    void keyboardOnly() {
        Walk walk;
        WizardDriver& wizard = walk.wizard;
        QString error;
        QVERIFY2(walk.Start(Devices(), &error), qPrintable(error));
        QVERIFY2(walk.Press("start") && wizard.WaitForPage(2, 5000), qPrintable(walk.Why()));
        for (int page : {3, 4, 5, 6, 7})
            QVERIFY2(walk.Press("next") && wizard.WaitForPage(page, 60000), qPrintable(walk.Why()));

        // 7: Space chooses the recorder the list is on, Enter from the list is Next.
        QVERIFY2(walk.TaskDone("CNvrSearchDlg") && wizard.TabTo("recorderList") && wizard.Key("space") &&
                     wizard.Key("Return") && wizard.WaitForPage(8, 60000),
                 qPrintable(walk.Why()));
        // 8: the new password twice; Enter in the second field is Next.
        QVERIFY2(walk.PasswordFieldsReady() && wizard.TabTo("password") && wizard.Type("Secret123") &&
                     wizard.TabTo("confirm") && wizard.Type("Secret123") && wizard.Key("Return") &&
                     wizard.WaitForPage(9, 60000),
                 qPrintable(walk.Why()));
        QVERIFY2(walk.TaskDone("CNvrTimeZoneDlg") && walk.Press("next") && wizard.WaitForPage(10, 60000),
                 qPrintable(walk.Why()));

        // 10: the format warning opens on CANCEL; OK formats.
        QVERIFY2(wizard.WaitUntil([&] { return wizard.Count("drive 1") > 0; }, 20000) && walk.Press("next") &&
                     wizard.WaitForOverlay("CAlarmDisplayPage", 10000) &&
                     wizard.WaitUntil([&] { return wizard.Focus() == "cancel"; }, 5000),
                 qPrintable(walk.Why()));
        QVERIFY2(wizard.TabTo("ok") && wizard.Key("Return") && wizard.WaitForPage(11, 60000), qPrintable(walk.Why()));

        // 11: Space on each row ticks it; its password overlay opens on the first field and
        // Enter applies. The first camera's preview opens from its icon and Escape closes it.
        QVERIFY2(walk.TaskDone("CCameraSearchDlg") && wizard.TabTo("cameraList"), qPrintable(walk.Why()));
        for (int row = 0; row < 4; ++row) {
            const QString existing = wizard.Count("overlay open CCameraPwdPage") == 0 ? "camera1" : "camera2";
            if (row > 0) QVERIFY(wizard.Key("Down"));
            QVERIFY2(walk.TickWithKeys(existing), qPrintable(walk.Why()));
            QVERIFY2(wizard.WaitIdle(30000) && wizard.WaitUntil([&] { return wizard.Focus() == "cameraList"; }, 5000),
                     qPrintable(walk.Why()));
            if (row == 0) {
                QVERIFY2(wizard.Key("Right") && wizard.Key("space") && wizard.WaitForOverlay("CPreviewPage", 10000) &&
                             wizard.Key("Escape") && wizard.WaitIdle(10000) &&
                             wizard.WaitUntil([&] { return wizard.Focus() == "cameraList"; }, 5000) &&
                             wizard.Key("Left"),
                         qPrintable(walk.Why()));
            }
        }
        QVERIFY2(walk.Press("next") && wizard.WaitForPage(12, 60000), qPrintable(walk.Why()));

        // 12: sign in; Enter in the password field is Next.
        QVERIFY2(wizard.WaitIdle(20000) && wizard.TabTo("email") && wizard.Type(kAccount) &&
                     wizard.TabTo("password") && wizard.Type(kAccountPassword) && wizard.Key("Return") &&
                     wizard.WaitForPage(13, 60000),
                 qPrintable(walk.Why()));

        // 13: the summary is a stop of its own; FINISH ends the wizard.
        QVERIFY2(wizard.WaitIdle(20000) && wizard.TabTo("summaryTable") && wizard.Key("Down") && walk.Press("finish") &&
                     wizard.WaitUntil([&] { return !wizard.Running(); }, 20000),
                 qPrintable(walk.Why()));
        QCOMPARE(wizard.ExitCode(), 0);
        QCOMPARE(wizard.Count(" waiting open"), wizard.Count(" waiting close"));
        CheckSetUp(walk);
    }

    // A second run on a recorder that is set up already (password, time zone, recording,
    // a formatted drive, two cameras, registered with the cloud): the existing password
    // is entered, the zone kept, the drive not formatted (SKIP), the cameras kept, the
    // cloud page passed over; the devices end as they were, and nothing was removed,
    // added again or formatted.
    void secondRunOnASetUpRecorder() {
        QStringList devices = Devices("password=Secret123,timezone=30,recording=1,layout=2,registered=1");
        devices[3] += ",added=0";
        devices[5] += ",added=1";
        Walk walk;
        WizardDriver& wizard = walk.wizard;
        QString error;
        QVERIFY2(walk.Start(devices, &error), qPrintable(error));
        const QJsonObject before = walk.RecorderState();
        QVERIFY2(walk.ToSearch() && walk.Next(kThirdNext, 8) && walk.PasswordFieldsReady(), qPrintable(walk.Why()));
        QVERIFY(wizard.Click(kPassword) && wizard.Type("Secret123"));
        QVERIFY2(walk.Next(kNext, 9) && walk.TaskDone("CNvrTimeZoneDlg"), qPrintable(walk.Why()));
        QVERIFY2(walk.Next(kNext, 10), qPrintable(walk.Why()));
        QVERIFY2(wizard.WaitUntil([&] { return wizard.Count("drive 1") > 0; }, 20000) && wizard.WaitIdle(20000),
                 qPrintable(walk.Why()));
        QVERIFY2(walk.Next(kMiddle, 11) && walk.TaskDone("CCameraSearchDlg"), qPrintable(walk.Why()));
        QVERIFY2(walk.Next(kThirdNext, 13), qPrintable(walk.Why())); // registered: no cloud page
        const QJsonObject after = walk.RecorderState();
        QCOMPARE(after.value("password").toString(), QStringLiteral("Secret123"));
        QCOMPARE(after.value("timezone").toInt(), 30);
        QVERIFY(after.value("recording").toBool());
        QCOMPARE(after.value("disk").toObject().value("formats").toInt(), 0);
        QCOMPARE(after.value("disk").toObject().value("layout").toInt(), 2);
        QCOMPARE(after.value("channels"), before.value("channels"));
        QCOMPARE(after.value("channels").toArray().size(), 2);
        QVERIFY(after.value("removed").toArray().isEmpty());
        QCOMPARE(after.value("cloud").toObject().value("regstatus").toInt(), 1);
        const QString secrets = walk.SecretsInLog(true);
        QVERIFY2(secrets.isEmpty(), qPrintable(secrets));
    }

    // Devices that answer in their own way, which the wizard must take in its stride: it
    // goes on to the page given, with the time zone set (and, past the camera page, the
    // first camera on the recorder).
    void quirks_data() {
        QTest::addColumn<QStringList>("devices");
        QTest::addColumn<int>("until");
        QTest::newRow("recorder answers only by broadcast") << Devices("reply=broadcast") << 10;
        QTest::newRow("Digest-only recorder") << Devices("auth=digest") << 10;
        QTest::newRow("Basic-only recorder") << Devices("auth=basic") << 10;
        QTest::newRow("time-zone list \"Access Error\"") << Devices("web=accesserror@/config/timezonelist") << 10;
        QTest::newRow("recorder slow (5 s a reply)") << Devices("web=slow:5000@/config/datetime") << 10;
        QTest::newRow("zero cameras") << QStringList(Devices().mid(0, 2) + Devices().mid(10)) << 12;
        QTest::newRow("300 cameras") << Devices("cameras=300") << 12;
        QTest::newRow("camera list larger than the reply buffer") << Devices("cameras=2000") << 12;
        QTest::newRow("format progress larger than the reply buffer")
            << Devices("web=oversize:100000@/config/storageformatpoll") << 12;
        QTest::newRow("format request answered with bytes that say nothing")
            << Devices("web=garbage:40@/config/storageformat?") << 12;
        QTest::newRow("recorder that compares query values undecoded") << Devices("literal=1") << 12;
    }
    void quirks() {
        QFETCH(QStringList, devices);
        QFETCH(int, until);
        WalkThrough(devices, until);
    }
    // Every device answers each web request 5 s late: the pages wait longer, and no
    // wait of theirs runs out. (A part of its own, so that it waits beside the others.)
    void slowDevices() { WalkThrough(AllSlow(5000), 12); }

    // What real networks and devices do, one fault at a time: the user is told in an
    // overlay (or the page keeps Next from going on), the page stays, and nothing on the
    // device is reported as done that was not.
    void faults_data() {
        QTest::addColumn<QStringList>("devices");
        QTest::addColumn<int>("page");     // where the fault shows
        QTest::addColumn<QString>("shown"); // the overlay the user sees there ("" for none)
        QTest::newRow("recorder silent to the search") << Devices("fault=silent") << 7 << QString();
        QTest::newRow("wrong existing admin password") << Devices("password=Other123") << 8 << QString();
        QTest::newRow("ChangePassword refused") << Devices("fault=refusechange") << 8 << QString();
        QTest::newRow("recorder refuses every command (\"yesno\")") << Devices("fault=yesno") << 8 << QString();
        QTest::newRow("time-zone list fails") << Devices("web=500@/config/timezonelist") << 9 << "CQuestionPage";
        QTest::newRow("time-zone list cut in the middle") << Devices("web=drop@/config/timezonelist") << 9 << "CQuestionPage";
        QTest::newRow("time zone refused") << Devices("web=500@/config/datetime?timezone") << 9 << "CErrorPage";
        QTest::newRow("recording does not start") << Devices("web=500@/config/manrecord") << 10 << QString();
        QTest::newRow("format refused") << Devices("web=500@/config/storageformat?") << 10 << "CErrorPage";
        QTest::newRow("format progress lost") << Devices("web=garbage@/config/storageformatpoll") << 10 << "CErrorPage";
        QTest::newRow("no drive") << Devices("disk=none") << 10 << "CAlarmDisplayPage";
        QTest::newRow("camera search fails") << Devices("web=500@/config/orbnestdiscovery") << 11 << QString();
        QTest::newRow("camera refuses a new password") << Devices({}, "web=401@/system.cgi") << 11 << "CCameraPwd2Page";
        QTest::newRow("recorder refuses to add a camera") << Devices({}, "refuse=add") << 11 << "CCameraReportPage";
        QTest::newRow("preview picture that never ends") << Devices({}, "jpeg=unended") << 11 << "CPreviewPage";
        QTest::newRow("cloud information unread") << Devices("web=500@/config/orbnestportal") << 11 << "CQuestionPage";
        // The portal cannot be reached or fails: RETRY is offered.
        QTest::newRow("portal answers 500") << Devices({}, {}, "web=500") << 12 << "CQuestionPage";
        QTest::newRow("portal drops the sign-in") << Devices({}, {}, "web=drop@/") << 12 << "CQuestionPage";
        QTest::newRow("portal unreachable") << WithoutPortal() << 12 << "CQuestionPage";
        QTest::newRow("portal certificate untrusted") << (Devices() << "untrusted") << 12 << "CQuestionPage";
        QTest::newRow("bind fails") << Devices({}, {}, "web=500@/account/?add") << 12 << "CQuestionPage";
        QTest::newRow("registration never confirmed") << Devices("regzeros=1000000") << 12 << "CQuestionPage";
    }
    void faults() {
        QFETCH(QStringList, devices);
        QFETCH(int, page);
        QFETCH(QString, shown);
        Walk walk;
        WizardDriver& wizard = walk.wizard;
        QString error;
        const bool untrusted = devices.removeAll("untrusted") > 0;
        QVERIFY2(walk.Start(devices, &error, !untrusted), qPrintable(error));
        const auto overlayShown = [&] {
            return shown.isEmpty() || wizard.WaitForOverlay(shown, 60000);
        };
        switch (page) {
        case 7: // nothing to choose: Next does not go on
            QVERIFY2(walk.ToSearch(), qPrintable(walk.Why()));
            QVERIFY(wizard.Click(kThirdNext));
            QVERIFY(!wizard.WaitForPage(8, 2000));
            break;
        case 8: { // the recorder keeps its password, and the page's error line says why
            const QString before = walk.RecorderState().value("password").toString();
            QVERIFY2(walk.ToSearch() && walk.Next(kThirdNext, 8) && walk.PasswordFieldsReady(), qPrintable(walk.Why()));
            const int tasksBefore = wizard.Count("task done CNvrPwdDlg");
            QVERIFY(wizard.Click(kPassword) && wizard.Type("Secret123") && wizard.Click(kConfirm) &&
                    wizard.Type("Secret123") && wizard.Click(kNext));
            QVERIFY2(walk.TaskDone("CNvrPwdDlg", tasksBefore + 1) && overlayShown(), qPrintable(walk.Why()));
            QVERIFY(!wizard.WaitForPage(9, 2000));
            QVERIFY(wizard.Page() == 8 || wizard.Page() == 1); // an unreachable recorder leads home
            QCOMPARE(walk.RecorderState().value("password").toString(), before);
            break;
        }
        case 9:
            QVERIFY2(walk.ToSearch() && walk.ThroughPassword(), qPrintable(walk.Why()));
            if (devices.join(' ').contains("datetime")) { // the list loaded; setting the zone fails
                QVERIFY2(walk.TaskDone("CNvrTimeZoneDlg"), qPrintable(walk.Why()));
                QVERIFY(wizard.Click(kNext));
                QVERIFY(walk.TaskDone("CNvrTimeZoneDlg", 2));
            }
            QVERIFY2(overlayShown(), qPrintable(walk.Why()));
            QVERIFY(!wizard.WaitForPage(10, 2000));
            QCOMPARE(wizard.Page(), 9);
            break;
        case 10:
            if (devices.join(' ').contains("manrecord")) {
                // The zone is set, recording does not start: the user is told, and the
                // wizard goes on (recording can be started later).
                QVERIFY2(walk.ToTimeZone(), qPrintable(walk.Why()));
                QVERIFY(wizard.Click(kNext));
                QVERIFY2(wizard.WaitForOverlay("CErrorPage", 30000), qPrintable(walk.Why()));
                QVERIFY(!walk.RecorderState().value("recording").toBool());
                QVERIFY(walk.RecorderState().value("timezone").toInt() > 0);
                break;
            }
            if (devices.join(' ').contains("disk=none")) {
                QVERIFY2(walk.ToTimeZone() && walk.Next(kNext, 10), qPrintable(walk.Why()));
                QVERIFY(wizard.Click(kThirdNext));
                QVERIFY2(overlayShown(), qPrintable(walk.Why()));
            } else {
                QVERIFY2(walk.ToHardDrive() && walk.Format(), qPrintable(walk.Why()));
                QVERIFY2(overlayShown(), qPrintable(walk.Why()));
                // The person who helps gets a report from the error the user sees.
                if (devices.join(' ').contains("web=500@/config/storageformat?")) {
                    const QString report = walk.SaveReport(QStringLiteral("Failed to format HDD!"));
                    QVERIFY2(report.isEmpty(), qPrintable(report + "\n" + walk.Why()));
                }
            }
            QVERIFY(!wizard.WaitForPage(11, 2000));
            QCOMPARE(wizard.Page(), 10);
            break;
        case 11:
            QVERIFY2(walk.ToCameras(), qPrintable(walk.Why()));
            if (devices.join(' ').contains("orbnestdiscovery")) {
                // No list: nothing to tick, and the recorder holds nothing new.
                QCOMPARE(wizard.Page(), 11);
                QVERIFY(walk.RecorderState().value("channels").toArray().isEmpty());
                break;
            }
            if (shown == "CCameraPwd2Page") {
                // The factory camera does not take the new password: its overlay stays
                // open with the reason, and the camera keeps no password.
                QVERIFY2(walk.Tick(0), qPrintable(walk.Why()));
                QVERIFY2(wizard.WaitUntil([&] { return wizard.Count("task done CCameraSearchDlg") >= 2; }, 30000),
                         qPrintable(walk.Why()));
                QTest::qWait(500);
                QCOMPARE(wizard.OpenOverlay(), shown);
                QCOMPARE(ReadState(walk.state).value("cameras").toArray().at(0).toObject().value("password").toString(),
                         QString());
                break;
            }
            QVERIFY2(walk.Tick(0) && wizard.WaitIdle(30000), qPrintable(walk.Why()));
            if (shown == "CPreviewPage") {
                // The camera's picture never ends: nothing to show, but the bubble still
                // closes at once, and the camera is added as ticked.
                QVERIFY(wizard.Click(CameraIcon(0)));
                QVERIFY2(overlayShown(), qPrintable(walk.Why()));
                QTest::qWait(5000); // more than the largest picture the preview keeps
                QVERIFY(wizard.Running());
                QElapsedTimer closing;
                closing.start();
                QVERIFY(wizard.Click(kPreviewClose));
                QVERIFY2(wizard.WaitUntil([&] { return wizard.OpenOverlay().isEmpty(); }, 3000),
                         qPrintable(walk.Why()));
                qInfo("the preview closed %lld ms after the click", closing.elapsed());
                QVERIFY2(walk.Next(kThirdNext, 12), qPrintable(walk.Why()));
                QCOMPARE(walk.RecorderState().value("channels").toArray().size(), 1);
                break;
            }
            QVERIFY(wizard.Click(kThirdNext));
            QVERIFY2(overlayShown(), qPrintable(walk.Why()));
            QVERIFY(walk.RecorderState().value("channels").toArray().isEmpty());
            break;
        case 12: {
            QVERIFY2(walk.ToCameras() && walk.Next(kThirdNext, 12), qPrintable(walk.Why()));
            QVERIFY2(walk.SignIn(), qPrintable(walk.Why()));
            QVERIFY(wizard.Click(kNext));
            QVERIFY2(walk.TaskDone("COrbnestServiceDlg") && overlayShown(), qPrintable(walk.Why()));
            QVERIFY(!wizard.WaitForPage(13, 2000));
            const QJsonObject cloud = walk.RecorderState().value("cloud").toObject();
            QCOMPARE(cloud.value("regstatus").toInt(), 0);
            break;
        }
        default:
            QFAIL("no such page");
        }
        QVERIFY(wizard.Running());
        // The search and the password page talk datagrams only; the later pages, HTTP.
        const QString secrets = walk.SecretsInLog(page >= 9);
        QVERIFY2(secrets.isEmpty(), qPrintable(secrets));
    }

private:
    // The walk of quirks: on to the page given, with the time zone set and recording on
    // (and, past the camera page, the first camera on the recorder).
    void WalkThrough(const QStringList& devices, int until) {
        Walk walk;
        WizardDriver& wizard = walk.wizard;
        QString error;
        QVERIFY2(walk.Start(devices, &error), qPrintable(error));
        QVERIFY2(walk.ToTimeZone() && walk.Next(kNext, 10), qPrintable(walk.Why()));
        QVERIFY(walk.RecorderState().value("timezone").toInt() > 0);
        QVERIFY(walk.RecorderState().value("recording").toBool());
        if (until == 10) return;
        QVERIFY2(wizard.WaitUntil([&] { return wizard.Count("drive 1") > 0; }, 20000) && wizard.WaitIdle(20000) &&
                     walk.Format() && wizard.WaitForPage(11, 60000) && walk.TaskDone("CCameraSearchDlg"),
                 qPrintable(walk.Why()));
        const bool cameras = devices.contains("--camera");
        if (cameras) QVERIFY2(walk.Tick(0) && wizard.WaitIdle(30000), qPrintable(walk.Why()));
        QVERIFY2(walk.Next(kThirdNext, 12), qPrintable(walk.Why()));
        QCOMPARE(walk.RecorderState().value("channels").toArray().size(), cameras ? 1 : 0);
    }
};

QTEST_GUILESS_MAIN(TestEndToEnd)
#include "tst_e2e.moc"
