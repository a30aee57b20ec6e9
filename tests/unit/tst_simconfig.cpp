// vqr-sim's switches: recorder descriptions with their defaults and faults, and the
// messages a user gets for mistakes.

#include "SimConfig.h"

#include <QTemporaryFile>
#include <QTest>

class TestSimConfig : public QObject {
    Q_OBJECT
private slots:
    void recorderSpecs_data() {
        QTest::addColumn<QString>("spec");
        QTest::addColumn<QString>("error"); // empty when the spec is good
        QTest::newRow("defaults") << "ip=192.0.2.20"
                                  << "";
        QTest::newRow("quoted name with comma and quote") << "ip=192.0.2.21,name=\"Hall, \\\"east\\\"\""
                                                          << "";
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
        QTest::newRow("bad number") << "ip=192.0.2.20,fault=burst:0"
                                    << "fault burst: \"0\" is not a number from 1 to 1000000";
        QTest::newRow("unknown key") << "ip=192.0.2.20,colour=red"
                                     << "unknown key \"colour\"";
        QTest::newRow("not a pair") << "ip=192.0.2.20,silent"
                                    << "expected key=value, found \"silent\"";
        QTest::newRow("open quote") << "ip=192.0.2.20,name=\"x"
                                    << "a quote is not closed";
    }
    void recorderSpecs() {
        QFETCH(QString, spec);
        QFETCH(QString, error);
        SimRecorderConfig r;
        QString why;
        QCOMPARE(ParseRecorderSpec(spec, 2, &r, &why), error.isEmpty());
        QCOMPARE(why, error);
        if (!error.isEmpty()) return;
        const QString tag = QTest::currentDataTag();
        if (tag == "defaults") {
            QCOMPARE(Discovery::MacText(r.mac), QStringLiteral("00:1b:7e:00:02:14"));
            QCOMPARE(r.name, QStringLiteral("NVR-20"));
            QCOMPARE(r.model, QStringLiteral("VQR-7410"));
            QCOMPARE(r.httpPort, uint16_t(80));
            QCOMPARE(r.password, QString());
            QCOMPARE(r.loginId, 1002u);
            QVERIFY(!r.broadcastReplies && !r.silent && r.burst == 1 && r.lateMs < 0);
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
        file.write("# two recorders\nrecorder ip=192.0.2.20,name=A\n\nrecorder ip=192.0.2.21,fault=silent\n");
        file.close();
        SimConfig config;
        QString error;
        QVERIFY2(ParseSimArguments({"--quiet", "--config", file.fileName(), "--recorder", "ip=192.0.2.22"},
                                   &config, &error),
                 qPrintable(error));
        QCOMPARE(config.recorders.size(), size_t(3));
        QVERIFY(config.quiet);
        QVERIFY(config.recorders[1].silent);
        QCOMPARE(config.recorders[2].loginId, 1002u);

        QVERIFY(file.open());
        file.resize(0);
        file.write("recorder ip=192.0.2.20\ncamera ip=192.0.2.40\n");
        file.close();
        SimConfig bad1, bad2, bad3;
        QVERIFY(!ParseSimArguments({"--config", file.fileName()}, &bad1, &error));
        QCOMPARE(error, file.fileName() + ":2: unknown device kind \"camera\"");
        QVERIFY(!ParseSimArguments({}, &bad2, &error));
        QVERIFY(error.startsWith("nothing to play"));
        QVERIFY(!ParseSimArguments({"--recorder"}, &bad3, &error));
        QCOMPARE(error, QStringLiteral("--recorder needs a value"));
    }
};

QTEST_GUILESS_MAIN(TestSimConfig)
#include "tst_simconfig.moc"
