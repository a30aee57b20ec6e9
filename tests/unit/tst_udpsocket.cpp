// The UDP socket on loopback only: datagrams in and out with their addresses, a stop
// that wakes the receive thread at once even in the middle of a flood, and the guard
// that keeps broadcasting tests inside the private test network.

#include "NetworkInterfaces.h"
#include "TestNetwork.h"
#include "UdpEndpoint.h"
#include "UdpSocket.h"

#include <QElapsedTimer>
#include <QTest>

#include <atomic>
#include <mutex>
#include <thread>

namespace {
constexpr uint32_t kLoopback = 0x7F000001;
}

class TestUdpSocket : public QObject {
    Q_OBJECT
private slots:
    void sendAndReceive() {
        std::mutex lock;
        QList<QByteArray> got;
        UdpDatagram last;
        UdpSocket receiver;
        QVERIFY(receiver.Open("127.0.0.1", 0, [&](const UdpDatagram& d) {
            std::lock_guard g(lock);
            got << QByteArray(d.data, d.size);
            last = d;
            last.data = nullptr;
        }));
        QVERIFY(receiver.LocalPort() != 0);
        QCOMPARE(receiver.LocalAddress(), kLoopback);

        UdpSocket sender;
        QVERIFY(sender.Open("127.0.0.1", 0, {}));
        QVERIFY(sender.SendTo(kLoopback, receiver.LocalPort(), "hello", 5));
        const QByteArray big(3000, 'b');
        QVERIFY(sender.SendTo(kLoopback, receiver.LocalPort(), big.constData(), int(big.size())));
        QTRY_COMPARE(got.size(), 2);
        std::lock_guard g(lock);
        QCOMPARE(got[0], QByteArray("hello"));
        QCOMPARE(got[1], big);
        QCOMPARE(last.source, kLoopback);
        QCOMPARE(last.sourcePort, sender.LocalPort());
        QCOMPARE(last.destination, kLoopback);
        QVERIFY(last.interfaceIndex > 0);
    }

    // The endpoint hands on at most 1024 bytes of a datagram and says it was cut.
    void endpointKeeps1024Bytes() {
        std::atomic<int> size{0};
        std::atomic<bool> truncated{false};
        UdpEndpoint endpoint(0, [&](UdpEndpoint&, const UdpDatagram& d) {
            truncated = d.truncated;
            size = d.size;
        });
        QVERIFY(endpoint.Open("127.0.0.1"));
        QVERIFY(endpoint.Running());
        UdpSocket sender;
        QVERIFY(sender.Open("127.0.0.1", 0, {}));
        const QByteArray big(1500, 'x');
        QVERIFY(sender.SendTo(kLoopback, endpoint.LocalPort(), big.constData(), int(big.size())));
        QTRY_COMPARE(size.load(), 1024);
        QVERIFY(truncated.load());
        QVERIFY(!endpoint.SendTo("127.0.0.1", 9, big.constData(), 1025)); // more than the protocol sends
        QVERIFY(!endpoint.SendTo("not an address", 9, "x", 1));
        endpoint.Close();
        QVERIFY(!endpoint.Running());
    }

    void openFailsForForeignAddress() {
        UdpSocket socket;
        QVERIFY(!socket.Open("203.0.113.9", 0, {})); // not an address of this machine
        QVERIFY(!socket.IsOpen());
        QVERIFY(!socket.Open("nonsense", 0, {}));
        QVERIFY(!socket.SendTo(kLoopback, 9, "x", 1));
    }

    // Close wakes an idle receive thread at once, and one in the middle of a flood
    // within a batch; the handler never runs after Close has returned.
    void closeDuringFlood() {
        for (int round = 0; round < 5; ++round) {
            std::atomic<int> calls{0};
            std::atomic<bool> closed{false};
            std::atomic<bool> lateCall{false};
            auto receiver = std::make_unique<UdpSocket>();
            QVERIFY(receiver->Open(
                "127.0.0.1", 0,
                [&](const UdpDatagram&) {
                    if (closed) lateCall = true;
                    ++calls;
                },
                1 << 20));
            const uint16_t port = receiver->LocalPort();
            std::atomic<bool> flood{true};
            std::thread sender([&] {
                UdpSocket s;
                if (!s.Open("127.0.0.1", 0, {})) return;
                const QByteArray payload(334, 'r');
                while (flood)
                    s.SendTo(kLoopback, port, payload.constData(), int(payload.size()));
            });
            QTRY_VERIFY(calls.load() > 100);
            QElapsedTimer clock;
            clock.start();
            receiver->Close();
            closed = true;
            QVERIFY2(clock.elapsed() < 200, qPrintable(QString::number(clock.elapsed())));
            receiver.reset();
            flood = false;
            sender.join();
            QVERIFY(!lateCall);
        }

        UdpSocket idle;
        QVERIFY(idle.Open("127.0.0.1", 0, [](const UdpDatagram&) {}));
        QElapsedTimer clock;
        clock.start();
        idle.Close();
        QVERIFY(clock.elapsed() < 200);
    }

    // Outside scripts/netns the guard says no, even when the variables are forged.
    void guardRefusesOutsideTheTestNetwork() {
        if (qEnvironmentVariable("VQR_NETNS") == "1") QSKIP("running inside the test network");
        QString why;
        QVERIFY(!InsideTestNetwork(&why));
        QVERIFY(why.contains("scripts/netns"));
        qputenv("VQR_NETNS", "1");
        qputenv("VQR_NETNS_DEVICE", "nsenter --net=/proc/1/ns/net");
        qputenv("VQR_NETNS_INTERFACE", "vqr0");
        QVERIFY(!InsideTestNetwork(&why));
        QVERIFY2(why.startsWith("interfaces"), qPrintable(why));
        qunsetenv("VQR_NETNS");
        qunsetenv("VQR_NETNS_DEVICE");
        qunsetenv("VQR_NETNS_INTERFACE");
    }
};

QTEST_GUILESS_MAIN(TestUdpSocket)
#include "tst_udpsocket.moc"
