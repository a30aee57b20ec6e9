// The whole wizard, run as a user runs it: the real program on a display of its own,
// clicked and typed into, against vqr-sim inside the private test network. The walk goes
// from the welcome page to the desktop link; afterwards the simulator's state says what
// the wizard really set on the devices.

#include "TestNetwork.h"
#include "WizardDriver.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Where the wizard's controls are (the wizard's own coordinates).
const QPoint kStart(440, 557);
const QPoint kNext(508, 557);       // pages with Back and Next
const QPoint kThirdNext(590, 557);  // pages with Back, a middle button and Next
const QPoint kClose(841, 14);
const QPoint kPassword(449, 262);   // the recorder password page's two fields
const QPoint kConfirm(449, 316);
const QPoint kAlarmOk(509, 381);    // the format warning's OK
// The camera list: the tick box of a row, the fields and button of the two password overlays.
QPoint TickBox(int row) { return QPoint(182, 220 + 39 * row + 19); }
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

// The devices of the walk: a recorder in its factory state with a drive and the cloud
// service, four cameras (factory state over HTTP, two with passwords, one streaming, one
// answering by datagram), and the portal with one account.
const QStringList kDevices = {
    "--recorder", "ip=192.0.2.20,name=\"Front office\",http=8080,format=2500",
    "--camera", "ip=192.0.2.40,model=VQC-9924",
    "--camera", "ip=192.0.2.41,model=VQC-9924,password=camera1",
    "--camera", "ip=192.0.2.42,model=VQC-9931,password=camera2,jpeg=endless",
    "--camera", "ip=192.0.2.43,model=VQC-1120,protocoltype=0,hostid=00:1b:7e:c0:02:2b",
    "--portal", QStringLiteral("ip=192.0.2.80,account=%1:%2").arg(kAccount, kAccountPassword),
};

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

class TestEndToEnd : public QObject {
    Q_OBJECT
    QTemporaryDir m_work;
    SimProcess m_sim;
    QString m_state;

    static QString Why(const WizardDriver& wizard) { return wizard.Trace().mid(wizard.Trace().size() - 25).join('\n'); }

private slots:
    void initTestCase() {
        QString why;
        if (!InsideTestNetwork(&why)) QFAIL(qPrintable("refusing to run outside scripts/netns: " + why));
        m_state = m_work.filePath("state.json");
        QString error;
        QVERIFY2(m_sim.Start(QStringList{"--state", m_state} + kDevices, &error), qPrintable(error));
        QVERIFY2(TrustSimulatorCa(m_state, m_work.path(), &error), qPrintable(error));
    }

    // A user's whole first set-up, page by page: the recorder found and its password
    // created, the time zone set with recording, the drive formatted, four cameras ticked
    // with their passwords created or entered, the cloud account signed in to, and FINISH.
    void happyPath() {
        WizardDriver wizard;
        if (qEnvironmentVariableIsSet("VQR_E2E_STALL_LOG"))
            wizard.SetEnvironment("VQR_STALL_LOG", qEnvironmentVariable("VQR_E2E_STALL_LOG"));
        QString error;
        QVERIFY2(wizard.Start(&error), qPrintable(error));
        const auto next = [&](QPoint button, int page) {
            QVERIFY2(wizard.WaitIdle(30000), qPrintable(Why(wizard)));
            QVERIFY(wizard.Click(button));
            QVERIFY2(wizard.WaitForPage(page, 60000), qPrintable(Why(wizard)));
        };
        QVERIFY(wizard.Click(kStart));
        QVERIFY(wizard.WaitForPage(2, 5000));
        for (int page : {3, 4, 5, 6, 7})
            next(kNext, page);

        // 7: the search lists the recorder and chooses its row.
        QVERIFY(wizard.WaitUntil([&] { return wizard.Count("task done CNvrSearchDlg") > 0; }, 20000));
        next(kThirdNext, 8);

        // 8: the factory login works, so the page asks for a new password, twice.
        QVERIFY(wizard.WaitUntil([&] { return wizard.Count("task done CNvrPwdDlg") > 0; }, 20000));
        QVERIFY(wizard.WaitIdle(20000));
        QVERIFY(wizard.Click(kPassword));
        QVERIFY(wizard.Type("Secret123"));
        QVERIFY(wizard.Click(kConfirm));
        QVERIFY(wizard.Type("Secret123"));
        next(kNext, 9);
        QCOMPARE(Recorder(m_state).value("password").toString(), QStringLiteral("Secret123"));

        // 9: the recorder's zone is shown; Next sets it and starts recording.
        QVERIFY(wizard.WaitUntil([&] { return wizard.Count("task done CNvrTimeZoneDlg") > 0; }, 20000));
        next(kNext, 10);
        QVERIFY(Recorder(m_state).value("recording").toBool());

        // 10: the drive shows once the storage polling has seen it; Next warns, OK formats,
        // and the page moves on at 100 %.
        QVERIFY2(wizard.WaitUntil([&] { return wizard.Count("drive 1") > 0; }, 20000), qPrintable(Why(wizard)));
        QVERIFY2(wizard.WaitIdle(20000), qPrintable(Why(wizard)));
        QVERIFY(wizard.Click(kThirdNext));
        QVERIFY2(wizard.WaitForOverlay("CAlarmDisplayPage", 10000), qPrintable(Why(wizard)));
        QVERIFY(wizard.Click(kAlarmOk));
        QVERIFY2(wizard.WaitForPage(11, 60000), qPrintable(Why(wizard)));
        const QJsonObject disk = Recorder(m_state).value("disk").toObject();
        QCOMPARE(disk.value("formats").toInt(), 1);
        QCOMPARE(disk.value("progress").toInt(), 100);

        // 11: tick the four cameras; each asks for its password (create or enter).
        QVERIFY(wizard.WaitUntil([&] { return wizard.Count("task done CCameraSearchDlg") > 0; }, 30000));
        QVERIFY2(wizard.WaitIdle(20000), qPrintable(Why(wizard)));
        for (int row = 0; row < 4; ++row) {
            QVERIFY(wizard.Click(TickBox(row)));
            QVERIFY2(wizard.WaitUntil([&] { return !wizard.OpenOverlay().isEmpty(); }, 10000), qPrintable(Why(wizard)));
            const QString overlay = wizard.OpenOverlay();
            if (overlay == "CCameraPwd2Page") {
                QVERIFY(wizard.Click(kCameraNewPassword));
                QVERIFY(wizard.Type("camera9"));
                QVERIFY(wizard.Click(kCameraConfirm));
                QVERIFY(wizard.Type("camera9"));
                QVERIFY(wizard.Click(kCameraCreate));
            } else {
                QCOMPARE(overlay, QStringLiteral("CCameraPwdPage"));
                // The cameras that have a password were made with camera1 and camera2.
                QVERIFY(wizard.Click(kCameraPassword));
                QVERIFY(wizard.Type(wizard.Count("overlay open CCameraPwdPage") == 1 ? "camera1" : "camera2"));
                QVERIFY(wizard.Click(kCameraEnter));
            }
            QVERIFY2(wizard.WaitIdle(30000), qPrintable(Why(wizard)));
        }
        next(kThirdNext, 12);
        QJsonArray channels = Recorder(m_state).value("channels").toArray();
        QCOMPARE(channels.size(), 4);

        // 12: sign in with the account; the recorder is bound and registered.
        QVERIFY2(wizard.WaitIdle(20000), qPrintable(Why(wizard)));
        QVERIFY(wizard.Click(kSignIn));
        QVERIFY(wizard.Click(kCloudEmail));
        QVERIFY(wizard.Type(kAccount));
        QVERIFY(wizard.Click(kCloudPassword));
        QVERIFY(wizard.Type(kAccountPassword));
        next(kNext, 13);

        // 13: FINISH leaves the link on the desktop and ends the program.
        QVERIFY2(wizard.WaitIdle(20000), qPrintable(Why(wizard)));
        QVERIFY(wizard.Click(kNext));
        QVERIFY2(wizard.WaitUntil([&] { return !wizard.Running(); }, 20000), qPrintable(Why(wizard)));
        QCOMPARE(wizard.ExitCode(), 0);

        // What the devices hold afterwards.
        const QJsonObject recorder = Recorder(m_state);
        QCOMPARE(recorder.value("password").toString(), QStringLiteral("Secret123"));
        QVERIFY(recorder.value("recording").toBool());
        QVERIFY(recorder.value("timezone").toInt() > 0);
        channels = recorder.value("channels").toArray();
        QStringList held;
        for (const QJsonValue c : channels)
            held << c.toObject().value("hostname").toString() + "=" + c.toObject().value("pass").toString();
        held.sort();
        QCOMPARE(held, QStringList({"192.0.2.40=camera9", "192.0.2.41=camera1", "192.0.2.42=camera2",
                                    "192.0.2.43=camera9"}));
        const QJsonArray cameras = ReadState(m_state).value("cameras").toArray();
        QCOMPARE(cameras.at(0).toObject().value("password").toString(), QStringLiteral("camera9"));
        QCOMPARE(cameras.at(3).toObject().value("password").toString(), QStringLiteral("camera9"));
        const QJsonObject cloud = recorder.value("cloud").toObject();
        QCOMPARE(cloud.value("email").toString(), QString::fromLatin1(kAccount));
        QVERIFY(cloud.value("regstatus").toInt() != 0);
        const QJsonArray accounts = ReadState(m_state).value("portal").toObject().value("accounts").toArray();
        QCOMPARE(accounts.size(), 1);
        QCOMPARE(accounts.at(0).toObject().value("hubs").toArray().size(), 1);

        // The desktop link: a link, not a program, to the recorder's page on the portal.
        const QStringList links = QDir(wizard.DesktopFolder()).entryList({"*.desktop"}, QDir::Files);
        QCOMPARE(links.size(), 1);
        QFile link(QDir(wizard.DesktopFolder()).filePath(links.first()));
        QVERIFY(link.open(QIODevice::ReadOnly));
        const QByteArray text = link.readAll();
        QVERIFY2(text.contains("Type=Link") && !text.contains("Exec="), text.constData());
        QVERIFY2(text.contains("URL=https://192.0.2.80/"), text.constData());
    }
};

QTEST_GUILESS_MAIN(TestEndToEnd)
#include "tst_e2e.moc"
