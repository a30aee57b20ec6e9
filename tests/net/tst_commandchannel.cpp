// The datagram commands against simulated recorders inside the private test network:
// Login and ChangePassword outcomes in both reply modes, the 3000 ms time-out, texts
// that do not fit, a channel that is not open, and the shared steps of a datagram command
// (the address facing the device, open, send, poll).

#include "DatagramCommand.h"
#include "DiscoveryProtocol.h"
#include "Job.h"
#include "RecorderWorker.h"
#include "TestNetwork.h"
#include "Text.h"
#include "UdpCommandChannel.h"

#include <QElapsedTimer>
#include <QTest>

namespace {
using State = UdpCommandChannel::UdpCommandState;

struct Target {
    Ipv4Bytes ip;
    MacBytes mac;
};

Target TargetOf(const QString& ip, const QString& mac) {
    Target t{};
    Discovery::ParseIpText(ip, &t.ip);
    Discovery::ParseMacText(mac, &t.mac);
    return t;
}

const QString kMac = QStringLiteral("00:1b:7e:20:00:20");

// Waits for the channel to leave Waiting; returns the state and the time it took.
int32_t Outcome(const std::atomic<int32_t>& state, qint64* elapsed = nullptr) {
    QElapsedTimer clock;
    clock.start();
    while (state.load() == State::Waiting && clock.elapsed() < 6000)
        QTest::qWait(5);
    if (elapsed) *elapsed = clock.elapsed();
    return state.load();
}
} // namespace

class TestCommandChannel : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QString why;
        if (!InsideTestNetwork(&why))
            QFAIL(qPrintable("refusing to broadcast outside scripts/netns: " + why));
    }

    void commands_data() {
        QTest::addColumn<QString>("recorder"); // vqr-sim's recorder switches, after ip and mac
        QTest::addColumn<QString>("command");  // "login" or "change"
        QTest::addColumn<QString>("password"); // Login's password, or ChangePassword's current one
        QTest::addColumn<int>("expected");
        QTest::addColumn<int>("loginId"); // after a Login; -1 when not a Login

        for (const QString mode : {"unicast", "broadcast"}) {
            const QString r = "reply=" + mode + ",password=Secret1,loginid=4242";
            const QByteArray m = mode.toLatin1();
            QTest::newRow("login accepted, " + m) << r << "login"
                                                  << "Secret1" << int(State::Done) << 4242;
            QTest::newRow("login refused, " + m) << r << "login"
                                                 << "secret1" << int(State::Refused) << 0;
            QTest::newRow("password changed, " + m) << r << "change"
                                                    << "Secret1" << int(State::Done) << -1;
            QTest::newRow("password change refused, " + m) << r << "change"
                                                           << "wrong" << int(State::Refused) << -1;
        }
        QTest::newRow("factory login") << ""
                                       << "login"
                                       << "" << int(State::Done) << 1;
        QTest::newRow("status 0 with identifier 0 is done") << "loginid=0"
                                                            << "login"
                                                            << "" << int(State::Done) << 0;
        QTest::newRow("yesno refuses") << "fault=yesno"
                                       << "login"
                                       << "" << int(State::Refused) << 0;
        QTest::newRow("garbage is ignored") << "fault=garbage:26"
                                            << "login"
                                            << "" << int(State::TimedOut) << -1;
        QTest::newRow("short reply is ignored") << "fault=short:12"
                                                << "change"
                                                << "" << int(State::TimedOut) << -1;
        QTest::newRow("late reply times out") << "fault=late:400"
                                              << "change"
                                              << "" << int(State::TimedOut) << -1;
        QTest::newRow("silent recorder times out") << "fault=silent"
                                                   << "login"
                                                   << "" << int(State::TimedOut) << -1;
    }
    void commands() {
        QFETCH(QString, recorder);
        QFETCH(QString, command);
        QFETCH(QString, password);
        QFETCH(int, expected);
        QFETCH(int, loginId);

        SimProcess sim;
        QString error;
        QString fields = "ip=198.51.100.20,mac=" + kMac; // outside the PC's subnet: reached by broadcast
        if (!recorder.isEmpty()) fields += "," + recorder;
        QVERIFY2(sim.Start({"--recorder", fields}, &error), qPrintable(error));
        const Target t = TargetOf("198.51.100.20", kMac);

        std::atomic<int32_t> state{-1};
        UdpCommandChannel channel(state);
        QVERIFY(channel.OpenCommandChannel("192.0.2.10"));
        QCOMPARE(state.load(), int32_t(State::Done));

        const bool login = command == "login";
        const bool sent =
            login ? channel.Login(t.ip, "admin", Discovery::kPort, t.mac, password)
                  : channel.ChangePassword(t.ip, "admin", Discovery::kPort, t.mac, password, "N3w-pass");
        QVERIFY(sent);
        QCOMPARE(channel.Endpoint()->LastDestination(), QStringLiteral("255.255.255.255"));
        QCOMPARE(channel.Endpoint()->LastPort(), uint16_t(62976));
        qint64 elapsed = 0;
        QCOMPARE(Outcome(state, &elapsed), int32_t(expected));
        if (expected == State::TimedOut)
            QVERIFY2(elapsed >= 2900 && elapsed < 4500, qPrintable(QString::number(elapsed)));
        else
            QVERIFY2(elapsed < 2000, qPrintable(QString::number(elapsed)));
        if (loginId >= 0) QCOMPARE(channel.LoginId(), uint32_t(loginId));
        if (recorder.contains("late") || recorder.contains("garbage")) {
            // The reply arrives (after the time-out, or unreadable) and changes nothing.
            QTRY_VERIFY_WITH_TIMEOUT(channel.IgnoredDatagrams() >= 1, 2000);
            QCOMPARE(state.load(), int32_t(State::TimedOut));
        }

        if (!login && expected == State::Done) {
            // The recorder keeps the new password for the following commands.
            QVERIFY(channel.Login(t.ip, "admin", Discovery::kPort, t.mac, password));
            QCOMPARE(Outcome(state), int32_t(State::Refused));
            QCOMPARE(channel.LoginId(), uint32_t(0));
            QVERIFY(channel.Login(t.ip, "admin", Discovery::kPort, t.mac, "N3w-pass"));
            QCOMPARE(Outcome(state), int32_t(State::Done));
            QCOMPARE(channel.NewPassword(), QStringLiteral("N3w-pass"));
            QCOMPARE(channel.SendCounter(), uint16_t(3));
        }
        QVERIFY2(sim.Stop(), sim.Output().constData());
    }

    // A text longer than its 64-byte field is refused before anything is sent; one of
    // exactly 64 bytes goes through whole.
    void textsThatDoNotFit() {
        const QString fits(64, 'p');
        SimProcess sim;
        QString error;
        QVERIFY2(sim.Start({"--recorder", "ip=192.0.2.20,mac=" + kMac + ",password=" + fits}, &error),
                 qPrintable(error));
        const Target t = TargetOf("192.0.2.20", kMac);
        std::atomic<int32_t> state{-1};
        UdpCommandChannel channel(state);
        QVERIFY(channel.OpenCommandChannel("192.0.2.11"));

        Text::OverrideCodePage("UTF-8");
        const QString umlauts(33, QChar(0xFC)); // 33 characters, 66 bytes
        QVERIFY(!channel.Login(t.ip, "admin", Discovery::kPort, t.mac, fits + "p"));
        QVERIFY(!channel.ChangePassword(t.ip, "admin", Discovery::kPort, t.mac, fits, umlauts));
        QVERIFY(!channel.ChangePassword(t.ip, QString(65, 'a'), Discovery::kPort, t.mac, fits, "x"));
        Text::OverrideCodePage({});
        QCOMPARE(state.load(), int32_t(State::Done)); // nothing went out
        QCOMPARE(channel.SendCounter(), uint16_t(0));

        QVERIFY(channel.Login(t.ip, "admin", Discovery::kPort, t.mac, fits));
        QCOMPARE(Outcome(state), int32_t(State::Done));
        QTest::qWait(200);
        QCOMPARE(sim.CountLines("Login"), 1); // the refused texts never reached it
        QVERIFY2(sim.Stop(), sim.Output().constData());
    }

    void closedChannelSendsNothing() {
        std::atomic<int32_t> state{-1};
        UdpCommandChannel channel(state);
        const Target t = TargetOf("192.0.2.20", kMac);
        QVERIFY(!channel.Login(t.ip, "admin", Discovery::kPort, t.mac, ""));
        QCOMPARE(state.load(), -1);
        // An address that is not this machine's does not open; the channel is Closed.
        QVERIFY(!channel.OpenCommandChannel("203.0.113.7"));
        QCOMPARE(state.load(), int32_t(State::Closed));
        QVERIFY(!channel.ChangePassword(t.ip, "admin", Discovery::kPort, t.mac, "", "x"));
        QCOMPARE(channel.SendCounter(), uint16_t(0));
    }

    // Closing the channel while it waits ends the wait (Closed), its timer and the
    // receive thread at once.
    void closeWhileWaiting() {
        SimProcess sim;
        QString error;
        QVERIFY2(sim.Start({"--recorder", "ip=192.0.2.20,mac=" + kMac + ",fault=silent"}, &error),
                 qPrintable(error));
        const Target t = TargetOf("192.0.2.20", kMac);
        std::atomic<int32_t> state{-1};
        {
            UdpCommandChannel channel(state);
            QVERIFY(channel.OpenCommandChannel("192.0.2.10"));
            QVERIFY(channel.Login(t.ip, "admin", Discovery::kPort, t.mac, ""));
            QCOMPARE(state.load(), int32_t(State::Waiting));
            QElapsedTimer clock;
            clock.start();
            channel.CloseCommandChannel();
            QVERIFY(clock.elapsed() < 500);
            QCOMPARE(state.load(), int32_t(State::Closed));
            QVERIFY(!channel.Login(t.ip, "admin", Discovery::kPort, t.mac, ""));
            QVERIFY(channel.OpenCommandChannel("192.0.2.10"));
            QVERIFY(channel.Login(t.ip, "admin", Discovery::kPort, t.mac, ""));
            QCOMPARE(state.load(), int32_t(State::Waiting));
        } // destroyed while waiting
        QCOMPARE(state.load(), int32_t(State::Closed));
        QTest::qWait(3300);
        QCOMPARE(state.load(), int32_t(State::Closed)); // no timer outlived the channel
        QVERIFY2(sim.Stop(), sim.Output().constData());
    }

    // The helper picks the computer's address on the device's subnet, opens the worker's
    // channel there, sends, and polls: a right and a wrong password, and a device on no
    // subnet of ours, which gets nothing sent.
    void helperSteps() {
        SimProcess sim;
        QString error;
        QVERIFY2(sim.Start({"--recorder", "ip=192.0.2.20,mac=" + kMac + ",password=Right1"}, &error),
                 qPrintable(error));
        QCOMPARE(DatagramCommand::AddressOnSubnetOf("192.0.2.20"), QString("192.0.2.10"));
        QCOMPARE(DatagramCommand::AddressOnSubnetOf("198.51.100.20"), QString());
        QCOMPARE(DatagramCommand::AddressOnSubnetOf("not an address"), QString());
        RecorderWorker worker;
        for (const auto& [password, outcome] :
             {std::pair<QString, int32_t>{"Right1", 1}, {"wrong", DatagramCommand::kRefused}}) {
            const QString local = DatagramCommand::AddressOnSubnetOf("192.0.2.20");
            QVERIFY(DatagramCommand::Login(worker, local, "192.0.2.20", kMac, "admin", password));
            Job job;
            int32_t got = -100;
            job.Start([&](Job& self) { got = DatagramCommand::Await(worker, self, 128, 50); });
            while (job.Active())
                QTest::qWait(5);
            QCOMPARE(got, outcome);
        }
        QVERIFY(!DatagramCommand::Login(worker, QString(), "198.51.100.20", kMac, "admin", ""));
        QVERIFY(!DatagramCommand::Login(worker, "192.0.2.10", "192.0.2.20", "not a mac", "admin", ""));
        QVERIFY2(sim.Stop(), sim.Output().constData());
    }
};

QTEST_GUILESS_MAIN(TestCommandChannel)
#include "tst_commandchannel.moc"
