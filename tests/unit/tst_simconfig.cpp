// vqr-sim's switches: recorder descriptions with their defaults and faults, and the
// messages a user gets for mistakes.

#include "SimConfig.h"

#include <QTemporaryFile>
#include <QTest>

// Tests the simulator's configuration parsing at two levels: single recorder field strings through
// ParseRecorderFields, and whole runs through ParseSimArguments, which mixes a config file with
// command-line switches. recorderSpecs pairs each field string with the exact error text it must
// produce, or an empty text for strings that must parse, and for the good ones checks the parsed
// values, choosing the checks by data tag. configFile writes a temporary file, parses it along
// with switches, and checks the combined SimConfig. It then rewrites the same file and runs bad
// argument lists, each into its own fresh SimConfig.
class TestSimConfig : public QObject {
    Q_OBJECT
private slots:
    void recorderSpecs_data() {
        QTest::addColumn<QString>("fields");
        QTest::addColumn<QString>("error"); // empty when the fields is good
        QTest::newRow("defaults") << "ip=192.0.2.20"
                                  << "";
        // The literal becomes name="Hall, \"east\"": the comma inside quotes must not split the
        // fields, and backslash-quote stands for a quote. The final else branch checks the decoded
        // name.
        QTest::newRow("quoted name with comma and quote") << "ip=192.0.2.21,name=\"Hall, \\\"east\\\"\""
                                                          << "";
        // fault=short takes no number, yet the check below expects shortBytes of 100.
        QTest::newRow("faults") << "ip=192.0.2.22,fault=slow:250,fault=burst:7,fault=short,reply=broadcast"
                                << "";
        QTest::newRow("no ip") << "name=x"
                               << "a recorder needs ip=";
        QTest::newRow("bad ip") << "ip=192.0.2"
                                << "ip: not an IPv4 address: 192.0.2";
        QTest::newRow("bad port") << "ip=192.0.2.20,http=70000"
                                  << "http: not a port: 70000";
        QTest::newRow("unknown fault") << "ip=192.0.2.20,fault=sleepy"
                                       << "unknown fault \"sleepy\"";
        // Fault numbers must lie from 1 to 1000000, so burst:0 is refused, not treated as "no
        // burst".
        QTest::newRow("bad number") << "ip=192.0.2.20,fault=burst:0"
                                    << "fault burst: \"0\" is not a number from 1 to 1000000";
        QTest::newRow("unknown key") << "ip=192.0.2.20,colour=red"
                                     << "unknown key \"colour\"";
        QTest::newRow("not a pair") << "ip=192.0.2.20,silent"
                                    << "expected key=value, found \"silent\"";
        QTest::newRow("open quote") << "ip=192.0.2.20,name=\"x"
                                    << "a quote is not closed";
        // The two adjacent literals join into one field string. The web faults keep their written
        // order: slow:300@/config/storageinfo applies only to that path, and drop*2 has no path,
        // so it applies to any path.
        QTest::newRow("web side") << "ip=192.0.2.23,auth=basic,web=slow:300@/config/storageinfo,web=drop*2,"
                                     "disk=plug:1500,cameras=300,timezones=250,regzeros=2,fault=mute"
                                  << "";
        QTest::newRow("unknown web fault") << "ip=192.0.2.20,web=sleepy"
                                           << "unknown web fault \"sleepy\"";
        QTest::newRow("web fault without number") << "ip=192.0.2.20,web=401:3"
                                                  << "web fault 401 takes no number";
        QTest::newRow("web fault count") << "ip=192.0.2.20,web=drop*0@/signin"
                                         << "web fault count: \"0\" is not a number from 1 to 1000000";
        QTest::newRow("web fault path") << "ip=192.0.2.20,web=500@config"
                                        << "web fault path must start with /: config";
        QTest::newRow("bad disk") << "ip=192.0.2.20,disk=plug:soon"
                                  << "disk: expected ready, none or plug[:MS]: plug:soon";
        QTest::newRow("bad auth") << "ip=192.0.2.20,auth=ntlm"
                                  << "auth: expected digest or basic: ntlm";
        QTest::newRow("announced address, behind a router") << "ip=192.0.2.24,announce=169.254.7.9,routed=1"
                                                             << "";
        QTest::newRow("bad announced address") << "ip=192.0.2.20,announce=nowhere"
                                               << "announce: not an IPv4 address: nowhere";
    }
    void recorderSpecs() {
        QFETCH(QString, fields);
        QFETCH(QString, error);
        SimRecorderConfig r;
        QString why;
        // The return value must be true exactly when no error is expected, and why must stay empty
        // on success, since it is compared with an empty text.
        QCOMPARE(ParseRecorderFields(fields, 2, &r, &why), error.isEmpty());
        QCOMPARE(why, error);
        if (!error.isEmpty()) return;
        // Of the rows that parse, only the quoted-name row has no branch of its own, so it lands
        // in the final else.
        const QString tag = QTest::currentDataTag();
        if (tag == "defaults") {
            QCOMPARE(Discovery::MacText(r.mac), QStringLiteral("00:1b:7e:00:02:14"));
            QCOMPARE(r.name, QStringLiteral("NVR-20"));
            QCOMPARE(r.model, QStringLiteral("VQR-7410"));
            QCOMPARE(r.httpPort, uint16_t(80));
            QCOMPARE(r.password, QString());
            QCOMPARE(r.loginId, 1u);
            QVERIFY(!r.broadcastReplies && !r.silent && r.burst == 1 && r.lateMs < 0);
            QCOMPARE(r.portalNumber, QStringLiteral("72002020"));
            QCOMPARE(r.portalDfp, QStringLiteral("001B7E000214"));
            QVERIFY(r.auth == SimAuth::Digest && r.webFaults.empty() &&
                    r.disk == SimRecorderConfig::Disk::Ready);
            // With no announce=, the reported address equals the bound address and routed stays
            // off.
            QVERIFY(r.reportedIp == r.ipBytes && !r.routed);
        } else if (tag == "announced address, behind a router") {
            QCOMPARE(Discovery::IpText(r.reportedIp), QStringLiteral("169.254.7.9"));
            QCOMPARE(Discovery::IpText(r.ipBytes), QStringLiteral("192.0.2.24"));
            QVERIFY(r.routed);
        } else if (tag == "web side") {
            QVERIFY(r.auth == SimAuth::Basic && r.mute);
            QCOMPARE(r.webFaults.size(), size_t(2));
            QVERIFY(r.webFaults[0].kind == SimWebFault::Slow && r.webFaults[0].number == 300);
            QVERIFY(r.webFaults[0].Applies("/config/storageinfo") &&
                    !r.webFaults[0].Applies("/config/datetime"));
            QVERIFY(r.webFaults[1].kind == SimWebFault::Drop && r.webFaults[1].Applies("/userlist.cgi"));
            // A web fault written without *N gets times 0, while drop*2 gets 2.
            QCOMPARE(r.webFaults[0].times, 0);
            QCOMPARE(r.webFaults[1].times, 2);
            QVERIFY(r.disk == SimRecorderConfig::Disk::Plug && r.diskPlugMs == 1500);
            QCOMPARE(r.extraCameras, 300);
            QCOMPARE(r.timeZones, 250);
            QCOMPARE(r.regStatusZeros, 2);
        } else if (tag == "faults") {
            QCOMPARE(r.slowMs, 250);
            QCOMPARE(r.burst, 7);
            QCOMPARE(r.shortBytes, 100);
            QVERIFY(r.broadcastReplies);
        } else {
            QCOMPARE(r.name, QStringLiteral("Hall, \"east\""));
        }
    }

    void configFile() {
        QTemporaryFile file;
        QVERIFY(file.open());
        // The file has a # comment line and a blank line, neither of which adds a device. Camera 0
        // gives no hostid, and the portal line gives accounts but no ip, so both must take
        // defaults.
        file.write("# two recorders, two cameras and the portal\nrecorder ip=192.0.2.20,name=A\n\n"
                   "recorder ip=192.0.2.21,fault=silent\ncamera ip=192.0.2.40,password=p1,jpeg=endless\n"
                   "camera ip=192.0.2.41,protocoltype=0,hostid=00:1b:7e:c0:00:41,auth=basic\n"
                   "portal account=a@example.com:secret1,account=b@example.com:secret2\n");
        file.close();
        SimConfig config;
        QString error;
        QVERIFY2(ParseSimArguments({"--quiet", "--config", file.fileName(), "--recorder", "ip=192.0.2.22",
                                    "--state", "/tmp/x.json"},
                                   &config, &error),
                 qPrintable(error));
        QCOMPARE(config.recorders.size(), size_t(3));
        QVERIFY(config.quiet);
        QVERIFY(config.recorders[1].silent);
        QCOMPARE(config.recorders[2].loginId, 1u);
        QCOMPARE(config.cameras.size(), size_t(2));
        QVERIFY(config.cameras[0].jpeg == SimCameraConfig::Jpeg::Endless && config.cameras[0].password == "p1");
        // The default hostid ends in 0x28, which is 40, the last byte of the camera's ip
        // 192.0.2.40.
        QCOMPARE(config.cameras[0].hostId, QStringLiteral("00:1b:7e:c0:02:28"));
        QVERIFY(config.cameras[1].protocolType == 0 && config.cameras[1].auth == SimAuth::Basic);
        QCOMPARE(config.portals.size(), size_t(1));
        // A portal given without ip= gets 192.0.2.80.
        QCOMPARE(config.portals[0].ip, QStringLiteral("192.0.2.80"));
        QCOMPARE(config.portals[0].accounts.size(), size_t(2));
        QCOMPARE(config.portals[0].accounts[1].password, QStringLiteral("secret2"));
        QCOMPARE(config.stateFile, QStringLiteral("/tmp/x.json"));

        // The same file is reopened and cut to zero length so that its name can be predicted in
        // the error text below.
        QVERIFY(file.open());
        file.resize(0);
        file.write("recorder ip=192.0.2.20\nswitch ip=192.0.2.40\n");
        file.close();
        SimConfig bad1, bad2, bad3, bad4, bad5;
        QVERIFY(!ParseSimArguments({"--config", file.fileName()}, &bad1, &error));
        QCOMPARE(error, file.fileName() + ":2: unknown device kind \"switch\"");
        // An empty argument list is refused because it names no device to play.
        QVERIFY(!ParseSimArguments({}, &bad2, &error));
        QVERIFY(error.startsWith("nothing to play"));
        QVERIFY(!ParseSimArguments({"--recorder"}, &bad3, &error));
        QCOMPARE(error, QStringLiteral("--recorder needs a value"));
        // With protocoltype=0 the hostid must be MAC text. The error repeats the switch and its
        // whole value before the field's own message.
        QVERIFY(!ParseSimArguments({"--camera", "ip=192.0.2.40,protocoltype=0,hostid=cam-1"}, &bad4, &error));
        QCOMPARE(error,
                 QStringLiteral("--camera ip=192.0.2.40,protocoltype=0,hostid=cam-1: hostid: a camera of "
                                "protocol type 0 needs a MAC text: cam-1"));
        // The first --portal counts even with an empty value, so the second one is refused.
        QVERIFY(!ParseSimArguments({"--portal", "", "--portal", "ip=192.0.2.80"}, &bad5, &error));
        QCOMPARE(error, QStringLiteral("one --portal at most"));
    }
};

QTEST_GUILESS_MAIN(TestSimConfig)
#include "tst_simconfig.moc"
