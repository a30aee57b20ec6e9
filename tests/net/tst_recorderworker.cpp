// RecorderWorker against vqr-sim inside the private test network: every recorder, camera
// and cloud command with the outcomes that matter, values with "&", "=" and non-ASCII
// text arriving intact, the reading convention while running and after failures,
// the 256-camera cap, and stopping a command that hangs.

#include "RecorderWorker.h"
#include "TestNetwork.h"
#include "Text.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

namespace {
using W = RecorderWorker;

const QString kAdminPassword = QStringLiteral("Adm1n");
// Recorders: A plain and well, B Basic with many cameras, C with faults on some paths,
// D refusing every request, E with slow answers, F answering error statuses on some paths,
// G comparing query values as they come, without undoing %XX.
const W::Target kA{"192.0.2.20", 8080, "admin", kAdminPassword};
const W::Target kB{"192.0.2.21", 80, "admin", ""};
const W::Target kC{"192.0.2.22", 80, "admin", ""};
const W::Target kD{"192.0.2.23", 80, "admin", ""};
const W::Target kE{"192.0.2.24", 80, "admin", ""};
const W::Target kF{"192.0.2.25", 80, "admin", ""};
const W::Target kG{"192.0.2.26", 80, "admin", ""};

// Polls the state word until the command is over; returns the final state.
int32_t Finish(const W& worker, int limitMs = 20000) {
    QElapsedTimer clock;
    clock.start();
    while (worker.State() == W::Running && clock.elapsed() < limitMs)
        QTest::qWait(10);
    return worker.State();
}

// Starts the recorder command a test row names.
bool StartNamed(W& worker, const QString& command, const W::Target& t) {
    if (command == "format") return worker.FormatPartition(t, 0, 0, 2);
    if (command == "poll") return worker.PollFormat(t);
    if (command == "add") return worker.AddCamera(t, 0, "cam", "192.0.2.40", "h", 1, "admin", "", "b", "p");
    if (command == "remove") return worker.RemoveCamera(t, 0);
    if (command == "portal") return worker.ReadCloudPortal(t);
    if (command == "discover") return worker.DiscoverCameras(t);
    if (command == "regstatus") return worker.SetCloudRegStatus(t, 1);
    return false;
}

QString Odd() {
    return QString::fromUtf8("Hall & Co = #1 + 50% Café");
}
} // namespace

class TestRecorderWorker : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    SimProcess m_sim;
    QString m_ca;

    QJsonObject State() {
        QFile f(m_dir.filePath("state.json"));
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QJsonDocument::fromJson(f.readAll()).object();
    }
    QJsonObject Recorder(int i) { return State()["recorders"].toArray()[i].toObject(); }
    QJsonObject Camera(int i) { return State()["cameras"].toArray()[i].toObject(); }
    QJsonArray PortalRequests() { return State()["portal"].toObject()["requests"].toArray(); }

private slots:
    void initTestCase() {
        QString why;
        if (!InsideTestNetwork(&why)) QFAIL(qPrintable("refusing to run outside scripts/netns: " + why));
        // Both ends in UTF-8 as their 8-bit code page, whatever the machine's locale.
        Text::OverrideCodePage("UTF-8");
        qputenv("LC_ALL", "C.UTF-8");
        QString error;
        QVERIFY2(
            m_sim.Start(
                {"--state",
                 m_dir.filePath("state.json"),
                 "--recorder",
                 "ip=192.0.2.20,http=8080,password=" + kAdminPassword,
                 "--recorder",
                 "ip=192.0.2.21,auth=basic,cameras=300,regzeros=2",
                 "--recorder",
                 "ip=192.0.2.22,regzeros=1,web=drop@/config/storageformat?,web=409@/config/addavdev,"
                 "web=500@/config/delavdev,web=oversize:100000@/config/orbnestportal,"
                 "web=garbage:2000@/config/storageformatpoll",
                 "--recorder",
                 "ip=192.0.2.23,web=401",
                 "--recorder",
                 "ip=192.0.2.24,web=slow:1500@/config/orbnestdiscovery,web=silent@/config/orbnestportal",
                 "--recorder",
                 "ip=192.0.2.25,web=400@/config/storageformat?,web=400:0@/config/storageformatpoll,"
                 "web=404@/config/delavdev,web=404@/config/orbnestdiscovery,web=500@/config/orbnestportal",
                 "--recorder",
                 "ip=192.0.2.26,literal=1",
                 "--camera",
                 "ip=192.0.2.40",
                 "--camera",
                 "ip=192.0.2.41,auth=basic,password=" + QString::fromUtf8("c&m=ü"),
                 "--camera",
                 "ip=192.0.2.42,web=pad:200@/system.cgi",
                 "--portal",
                 "account=known@example.com:" + QString::fromUtf8("s3cret&=ü")},
                &error),
            qPrintable(error));
        for (const QByteArray& line : m_sim.Output().split('\n'))
            if (line.startsWith("vqr-sim: test CA certificate: "))
                m_ca = QString::fromLocal8Bit(line.mid(30));
        QVERIFY(QFile::exists(m_ca));
    }
    void cleanupTestCase() {
        if (qEnvironmentVariableIsSet("VQR_SIM_LOG")) qInfo("%s", m_sim.Output().constData());
        QVERIFY2(m_sim.Stop(), m_sim.Output().constData());
    }

    // An HTTP error status fails the command, whatever the body says; the status and the
    // text stay readable, so a page can tell "400 Bad Request" from other refusals.
    void errorStatuses_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("recorder");
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("200") << "remove"
                             << "A" << int(W::Succeeded) << 200 << QByteArray();
        QTest::newRow("400 with its text") << "format"
                                           << "F" << int(W::Failed) << 400 << QByteArray("400 Bad Request");
        QTest::newRow("400 with another text")
            << "poll"
            << "F" << int(W::Failed) << 400 << QByteArray("invalid parameter");
        QTest::newRow("401") << "portal"
                             << "D" << int(W::Failed) << 401 << QByteArray();
        QTest::newRow("404") << "remove"
                             << "F" << int(W::Failed) << 404 << QByteArray("404 Not Found");
        QTest::newRow("404 to the camera list")
            << "discover"
            << "F" << int(W::Failed) << 404 << QByteArray("404 Not Found");
        QTest::newRow("409") << "add"
                             << "C" << int(W::Failed) << 409 << QByteArray();
        QTest::newRow("500") << "portal"
                             << "F" << int(W::Failed) << 500 << QByteArray("500 Internal Server Error");
    }
    void errorStatuses() {
        QFETCH(QString, command);
        QFETCH(QString, recorder);
        QFETCH(int, state);
        QFETCH(int, status);
        QFETCH(QByteArray, text);
        const W::Target t = recorder == "A" ? kA : recorder == "C" ? kC : recorder == "D" ? kD : kF;
        W worker;
        QVERIFY(StartNamed(worker, command, t));
        QCOMPARE(Finish(worker), int32_t(state));
        QCOMPARE(worker.HttpStatus(), int32_t(status));
        if (!text.isEmpty()) QVERIFY2(worker.RawReply().contains(text), worker.RawReply().constData());
        if (state != W::Succeeded) {
            // Nothing of an error page is taken for an answer.
            QVERIFY(worker.CloudPortalText().isNull());
            QVERIFY(worker.NextCameraText().isNull());
        }
    }

    // Outcomes of the recorder commands: a body read with a status below 400 is success;
    // an error status, a dropped connection or a refused connection fail.
    void recorderCommands_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("recorder");
        QTest::addColumn<int>("expected");
        QTest::newRow("format") << "format"
                                << "A" << int(W::Succeeded);
        QTest::newRow("format, dropped mid-body") << "format"
                                                  << "C" << int(W::Failed);
        QTest::newRow("poll") << "poll"
                              << "A" << int(W::Succeeded);
        QTest::newRow("poll, garbage") << "poll"
                                       << "C" << int(W::Succeeded);
        QTest::newRow("add, 409") << "add"
                                  << "C" << int(W::Failed);
        QTest::newRow("remove") << "remove"
                                << "A" << int(W::Succeeded);
        QTest::newRow("remove, 500") << "remove"
                                     << "C" << int(W::Failed);
        QTest::newRow("portal, oversize") << "portal"
                                          << "C" << int(W::Succeeded);
        QTest::newRow("401 to everything") << "portal"
                                           << "D" << int(W::Failed);
        QTest::newRow("wrong password") << "portal"
                                        << "B-wrong" << int(W::Failed);
        QTest::newRow("nobody listening") << "poll"
                                          << "A-8081" << int(W::Failed);
        QTest::newRow("registration status 0 twice") << "regstatus"
                                                     << "B" << int(W::Failed);
        QTest::newRow("registration status 0, then 1") << "regstatus"
                                                       << "C" << int(W::Succeeded);
    }
    void recorderCommands() {
        QFETCH(QString, command);
        QFETCH(QString, recorder);
        QFETCH(int, expected);
        W::Target t = recorder.startsWith("A") ? kA : recorder == "C" ? kC : recorder == "D" ? kD : kB;
        if (recorder == "A-8081") t.port = 8081;
        if (recorder == "B-wrong") t.password = "wrong";
        W worker;
        QElapsedTimer clock;
        clock.start();
        QVERIFY(StartNamed(worker, command, t));
        QCOMPARE(worker.CommandCode() != 0, true);
        QCOMPARE(Finish(worker), int32_t(expected));
        if (command == "regstatus") {
            // Asked twice, 100 ms apart, either way.
            QCOMPARE(m_sim.CountLines(t.host.toLatin1() + ":80 GET /config/orbnestregstatus?status=1 -> 200"),
                     2);
            QVERIFY(clock.elapsed() >= 100);
        }
        if (recorder == "C" && command == "portal") // the keys come first, the filler is cut away
            QCOMPARE(
                worker.CloudPortalText(),
                QStringLiteral("0&1&https://192.0.2.80/&72002022&001B7E000216&VQR-7410&http://192.0.2.22/"));
        if (expected == W::Failed) {
            QVERIFY(worker.CloudPortalText().isNull());
            QCOMPARE(worker.CloudReplyCode(), QStringLiteral("-1"));
        }
    }

    // Format and its progress on the recorder: the chosen file system arrives and the
    // percentage climbs to 100.
    void formatAndPoll() {
        W worker;
        const W::Target t{"192.0.2.21", 80, "admin", ""};
        QVERIFY(worker.FormatPartition(t, 0, 0, 1));
        QCOMPARE(Finish(worker), int32_t(W::Succeeded));
        QCOMPARE(Recorder(1)["disk"].toObject()["fs"].toInt(), 1);
        int percent = 0, polls = 0;
        while (percent < 100 && polls++ < 40) {
            QVERIFY(worker.PollFormat(t));
            QCOMPARE(Finish(worker), int32_t(W::Succeeded));
            QVERIFY(worker.FormatStatus() >= percent);
            percent = worker.FormatStatus();
        }
        QCOMPARE(percent, 100);
        QCOMPARE(Recorder(1)["disk"].toObject()["layout"].toInt(), 1);
    }

    // Camera discovery goes to port 80 even when the recorder announces another; three
    // lines and a trailing CR LF give three texts, then the empty end, then the first again.
    void discoverCameras() {
        W worker;
        QVERIFY(worker.DiscoverCameras(kA));
        QCOMPARE(Finish(worker), int32_t(W::Succeeded));
        QVERIFY(m_sim.CountLines("recorder 192.0.2.20:80 GET /config/orbnestdiscovery -> 200") >= 1);
        QCOMPARE(worker.CameraTextCount(), 3);
        const QString first = worker.NextCameraText();
        QCOMPARE(first, QStringLiteral("0;192.0.2.40;00:1b:7e:c0:02:28;Vexaro;VQC-9924;admin;;-1;1"));
        QCOMPARE(worker.NextCameraText(),
                 QStringLiteral("0;192.0.2.41;00:1b:7e:c0:02:29;Vexaro;VQC-9924;;;-1;1"));
        QVERIFY(worker.NextCameraText().startsWith("0;192.0.2.42;"));
        const QString end = worker.NextCameraText();
        QVERIFY(end.isEmpty() && !end.isNull());
        QCOMPARE(worker.NextCameraText(), first);
    }

    // More than 256 cameras: the first 256 are kept, in order.
    void cameraCap() {
        W worker;
        QVERIFY(worker.DiscoverCameras(kB));
        QCOMPARE(Finish(worker), int32_t(W::Succeeded));
        QCOMPARE(worker.CameraTextCount(), 256);
        QString last;
        for (int i = 0; i < 256; ++i)
            last = worker.NextCameraText();
        QVERIFY2(last.startsWith("0;203.0.113."), qPrintable(last)); // 3 real ones, then made-up ones
        QVERIFY2(last.contains(";VQC-1252;"), qPrintable(last));
        QVERIFY(worker.NextCameraText().isEmpty());
    }

    // While a command runs the readers give empty texts; after a failure null texts.
    // A stop ends a hanging command at once, and the next start works.
    void readingWhileRunningAndStopping() {
        W worker;
        QVERIFY(worker.DiscoverCameras(kE)); // answers after 1.5 s
        QTest::qWait(300);
        QCOMPARE(worker.State(), int32_t(W::Running));
        for (const QString& text :
             {worker.NextCameraText(), worker.CloudPortalText(), worker.CloudReplyText()}) {
            QVERIFY(text.isEmpty());
            QVERIFY(!text.isNull());
        }
        QCOMPARE(worker.CloudReplyCode(), QString(""));
        QCOMPARE(Finish(worker), int32_t(W::Succeeded));
        QCOMPARE(worker.CameraTextCount(), 3);

        QVERIFY(worker.ReadCloudPortal(kE)); // never answered
        QTest::qWait(400);
        QElapsedTimer clock;
        clock.start();
        worker.StopCommand();
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(worker.State(), int32_t(W::Failed));
        QVERIFY(worker.NextCameraText().isNull());
        QVERIFY(worker.CloudPortalText().isNull());

        // A start with a host that cannot be used fails at once and says so.
        QVERIFY(!worker.PollFormat({"", 80, "admin", ""}));
        QCOMPARE(worker.State(), int32_t(W::Failed));
        QVERIFY(worker.PollFormat(kA));
        QCOMPARE(Finish(worker), int32_t(W::Succeeded));
    }

    // Values with "&", "=", "#", "+", "%", blanks and non-ASCII text reach the recorder
    // as typed, each in its own parameter.
    void valuesArriveIntact() {
        W worker;
        const QString password = QString::fromUtf8("pä&ss=w#rd");
        QVERIFY(worker.AddCamera(kA, 3, Odd(), "192.0.2.41", "00:1b:7e:c0:02:29", 1, "admin", password,
                                 "Vex&aro", "VQC 9924+"));
        QCOMPARE(Finish(worker), int32_t(W::Succeeded));
        QJsonObject channel;
        for (const QJsonValue v : Recorder(0)["channels"].toArray())
            if (v.toObject()["avdevid"].toInt() == 3) channel = v.toObject();
        QCOMPARE(channel["avdevname"].toString(), Odd());
        QCOMPARE(channel["hostname"].toString(), QStringLiteral("192.0.2.41"));
        QCOMPARE(channel["hostid"].toString(), QStringLiteral("00:1b:7e:c0:02:29"));
        QCOMPARE(channel["protocol"].toInt(), 1);
        QCOMPARE(channel["protocoltype"].toInt(), 1);
        QCOMPARE(channel["pass"].toString(), password);
        QCOMPARE(channel["brand"].toString(), QStringLiteral("Vex&aro"));
        QCOMPARE(channel["product"].toString(), QStringLiteral("VQC 9924+"));

        // The added camera now shows as added, first, with its channel and the account and
        // password it was added with.
        QVERIFY(worker.DiscoverCameras(kA));
        QCOMPARE(Finish(worker), int32_t(W::Succeeded));
        QCOMPARE(worker.NextCameraText(),
                 "1;192.0.2.41;00:1b:7e:c0:02:29;Vexaro;VQC-9924;admin;" + password + ";3;1");

        // The registration goes to port 443 over TLS.
        QVERIFY(worker.SetCloudRegInfo(kA, "a&b=c@example.com", Odd()));
        QCOMPARE(Finish(worker), int32_t(W::Succeeded));
        QVERIFY(m_sim.CountLines(
                    "recorder 192.0.2.20:443 GET /config/orbnestreginfo?email=a%26b%3Dc@example.com") >= 1);
        const QJsonObject cloud = Recorder(0)["cloud"].toObject();
        QCOMPARE(cloud["email"].toString(), QStringLiteral("a&b=c@example.com"));
        QCOMPARE(cloud["password"].toString(), Odd());
        QCOMPARE(cloud["regstatus"].toInt(), 1);
    }

    // A recorder that compares the text it receives without undoing %XX: the camera's MAC
    // text, its "ip:port" and an e-mail address reach it as written, so the camera it
    // lists is the camera it was given, and its removal finds it.
    void literalRecorderKnowsItsCamera() {
        W worker;
        QVERIFY(worker.AddCamera(kG, 2, "cam", "192.0.2.40:80", "00:1b:7e:c0:02:28", 1, "admin", "", "Vexaro",
                                 "VQC-9924"));
        QCOMPARE(Finish(worker), int32_t(W::Succeeded));
        QJsonObject channel;
        for (const QJsonValue v : Recorder(6)["channels"].toArray())
            if (v.toObject()["avdevid"].toInt() == 2) channel = v.toObject();
        QCOMPARE(channel["hostid"].toString(), QStringLiteral("00:1b:7e:c0:02:28"));
        QCOMPARE(channel["hostname"].toString(), QStringLiteral("192.0.2.40:80"));
        QVERIFY(worker.DiscoverCameras(kG));
        QCOMPARE(Finish(worker), int32_t(W::Succeeded));
        QVERIFY2(worker.NextCameraText().startsWith("1;192.0.2.40;00:1b:7e:c0:02:28;"),
                 "the recorder lists the camera it was given as added");

        QVERIFY(worker.SetCloudRegInfo(kG, "a.b@example.com", "pw"));
        QCOMPARE(Finish(worker), int32_t(W::Succeeded));
        QCOMPARE(Recorder(6)["cloud"].toObject()["email"].toString(), QStringLiteral("a.b@example.com"));
    }

    // Cameras: the login check is 200 or nothing; a new password is set and echoed
    // within the first 128 bytes, or the change does not count.
    void cameraCommands() {
        W worker;
        const W::Target factory{"192.0.2.40", 80, "admin", ""};
        QVERIFY(worker.CheckCameraLogin(factory));
        QCOMPARE(Finish(worker), int32_t(W::Succeeded));
        QVERIFY(worker.CheckCameraLogin({"192.0.2.40", 80, "admin", "guess"}));
        QCOMPARE(Finish(worker), int32_t(W::Failed));
        QVERIFY(worker.CheckCameraLogin({"192.0.2.41", 80, "admin", QString::fromUtf8("c&m=ü")}));
        QCOMPARE(Finish(worker), int32_t(W::Succeeded));

        const QString fresh = QString::fromUtf8("n3w&pa=ss ü");
        QVERIFY(worker.SetCameraAdminPassword(factory, fresh));
        QCOMPARE(Finish(worker), int32_t(W::Succeeded));
        QCOMPARE(Camera(0)["password"].toString(), fresh);
        QVERIFY(worker.CheckCameraLogin({"192.0.2.40", 80, "admin", fresh}));
        QCOMPARE(Finish(worker), int32_t(W::Succeeded));

        // This camera echoes the password only after 200 bytes of other settings.
        QVERIFY(worker.SetCameraAdminPassword({"192.0.2.42", 80, "admin", ""}, "Late-echo1"));
        QCOMPARE(Finish(worker), int32_t(W::Failed));
        QCOMPARE(Camera(2)["password"].toString(), QStringLiteral("Late-echo1"));
    }

    // err_count: two refused sign-ins count 2, which the third request carries; its
    // success resets it. "SIGNINERR001" leaves it. The cookie of the sign-in, without
    // its attributes, goes into the bind.
    void cloudSignInAndBind() {
        W worker;
        worker.SetCloudCaFile(m_ca);
        const int before = int(PortalRequests().size());
        const auto signIn = [&](const QString& email, const QString& password) {
            return worker.CloudSignIn("192.0.2.80", "wizard", "VQR-7410_2.01.00", "en", email, password);
        };
        QVERIFY(signIn("known@example.com", "wrong1"));
        QCOMPARE(Finish(worker), int32_t(W::Succeeded)); // a refusal is an answer
        QVERIFY(worker.CloudReplyText().contains("SIGNINERR002"));
        QCOMPARE(worker.ErrCount(), 1);
        QVERIFY(signIn("nobody@example.com", "x"));
        QCOMPARE(Finish(worker), int32_t(W::Succeeded));
        QVERIFY(worker.CloudReplyCode().contains("SIGNINERR001"));
        QCOMPARE(worker.ErrCount(), 1);
        QVERIFY(signIn("known@example.com", "wrong2"));
        QCOMPARE(Finish(worker), int32_t(W::Succeeded));
        QCOMPARE(worker.ErrCount(), 2);
        QVERIFY(signIn("known@example.com", QString::fromUtf8("s3cret&=ü")));
        QCOMPARE(Finish(worker), int32_t(W::Succeeded));
        QVERIFY(worker.CloudReplyText().contains("success"));
        QCOMPARE(worker.ErrCount(), 0);
        const QString cookie = worker.AccountCookie();
        QCOMPARE(cookie.size(), 32); // the value alone, no "; path=/"

        const QJsonArray requests = PortalRequests();
        QCOMPARE(requests.size(), before + 4);
        QCOMPARE(requests[before + 0].toObject()["err_count"].toInt(), 0);
        QCOMPARE(requests[before + 1].toObject()["err_count"].toInt(), 1);
        QCOMPARE(requests[before + 2].toObject()["err_count"].toInt(), 1);
        QCOMPARE(requests[before + 3].toObject()["err_count"].toInt(), 2);
        QCOMPARE(requests[before + 3].toObject()["result"].toString(), QStringLiteral("success"));

        QVERIFY(worker.CloudBind("192.0.2.80", "wizard", "VQR-7410_2.01.00", "en", "72002020", kAdminPassword,
                                 "001B7E000214"));
        QCOMPARE(Finish(worker), int32_t(W::Succeeded));
        const QString reply = worker.CloudReplyText();
        QVERIFY2(reply.contains("success") && reply.contains("72002020") && reply.contains("VQR-7410"),
                 qPrintable(reply));
        QCOMPARE(worker.AccountCookie(), cookie); // a bind keeps the cookie
        const QJsonArray accounts = State()["portal"].toObject()["accounts"].toArray();
        QCOMPARE(accounts[0].toObject()["hubs"].toArray().first().toString(), QStringLiteral("72002020"));

        // A bind without a session is refused: an answer, so state 2, and one more failure.
        W other;
        other.SetCloudCaFile(m_ca);
        QVERIFY(other.CloudBind("192.0.2.80", "wizard", "VQR-7410_2.01.00", "en", "72002021", "", ""));
        QCOMPARE(Finish(other), int32_t(W::Succeeded));
        QVERIFY(other.CloudReplyText().contains("BINDERR001"));
        QCOMPARE(other.ErrCount(), 1);
    }

    // Sign-up: form-encoded fields arrive whole, and the new account signs in.
    void cloudSignUp() {
        W worker;
        worker.SetCloudCaFile(m_ca);
        const QString password = QString::fromUtf8("pa&ss=wörd");
        QVERIFY(worker.CloudSignUp("192.0.2.80", "wizard", "VQR-7410_2.01.00", "de", "new+1@example.com",
                                   password, password, QString::fromUtf8("Zoë"), "O'Neil & Sons"));
        QCOMPARE(Finish(worker), int32_t(W::Succeeded));
        QVERIFY2(worker.CloudReplyText().contains("success"), qPrintable(worker.CloudReplyText()));
        QVERIFY(!worker.AccountCookie().isEmpty());
        bool found = false;
        for (const QJsonValue v : State()["portal"].toObject()["accounts"].toArray()) {
            const QJsonObject a = v.toObject();
            if (a["email"].toString() != "new+1@example.com") continue;
            found = true;
            QCOMPARE(a["password"].toString(), password);
            QCOMPARE(a["name_first"].toString(), QString::fromUtf8("Zoë"));
            QCOMPARE(a["name_last"].toString(), QStringLiteral("O'Neil & Sons"));
        }
        QVERIFY(found);
        // The same e-mail again: refused with SIGNUPERR006, which counts.
        QVERIFY(worker.CloudSignUp("192.0.2.80", "wizard", "VQR-7410_2.01.00", "de", "new+1@example.com",
                                   password, password, "A", "B"));
        QCOMPARE(Finish(worker), int32_t(W::Succeeded));
        QVERIFY(worker.CloudReplyText().contains("SIGNUPERR006"));
        QCOMPARE(worker.ErrCount(), 1);
    }

    // An answer without "success" and without a refusal marker is still an answer:
    // state 2, err_count unchanged. (A second vqr-sim plays a portal that answers
    // "Access Error" to everything, on an address of its own.)
    void cloudAnswerWithoutMarker() {
        SimProcess odd;
        QString error;
        QVERIFY2(odd.Start({"--portal", "ip=192.0.2.59,web=accesserror"}, &error), qPrintable(error));
        QString ca;
        for (const QByteArray& line : odd.Output().split('\n'))
            if (line.startsWith("vqr-sim: test CA certificate: ")) ca = QString::fromLocal8Bit(line.mid(30));
        W worker;
        worker.SetCloudCaFile(ca);
        QVERIFY(worker.CloudSignIn("192.0.2.59", "wizard", "VQR-7410_2.01.00", "en", "known@example.com",
                                   "wrong"));
        QCOMPARE(Finish(worker), int32_t(W::Succeeded));
        QCOMPARE(worker.CloudReplyText(), QStringLiteral("Access Error"));
        QCOMPARE(worker.ErrCount(), 0);
        QVERIFY(worker.AccountCookie().isEmpty());
        QVERIFY2(odd.Stop(), odd.Output().constData());
    }

    // A portal whose certificate the client does not trust: the request fails and the
    // reply text stays as it was.
    void untrustedPortal() {
        W worker; // no CA handed over: the system's store does not know the test CA
        QVERIFY(
            worker.CloudSignIn("192.0.2.80", "wizard", "VQR-7410_2.01.00", "en", "known@example.com", "x"));
        QCOMPARE(Finish(worker), int32_t(W::Failed));
        QVERIFY(worker.CloudReplyText().isNull());
        QCOMPARE(worker.CloudReplyCode(), QStringLiteral("-1"));
        QCOMPARE(worker.ErrCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestRecorderWorker)
#include "tst_recorderworker.moc"
