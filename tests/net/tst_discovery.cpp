// The search against simulated recorders inside the private test network: fields,
// both reply modes, a recorder outside the PC's subnet, the PC's two addresses,
// malformed and late replies, an empty search, and stopping during a burst.

#include "DatagramCommand.h"
#include "DeviceSearch.h"
#include "NetworkInterfaces.h"
#include "TestNetwork.h"
#include "UdpCommandChannel.h"

#include <QElapsedTimer>
#include <QTest>

#include <atomic>
#include <thread>

namespace {
struct Expected {
    QString ip; // as the record shows it
    QString mac;
    QString model;
    QString name;
    uint16_t port;
    int length;
};

std::vector<const RecorderRecord*> ByMac(const std::vector<RecorderRecord>& records, const QString& mac) {
    std::vector<const RecorderRecord*> found;
    for (const RecorderRecord& r : records)
        if (r.MacText() == mac) found.push_back(&r);
    return found;
}
} // namespace

class TestDiscovery : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QString why;
        if (!InsideTestNetwork(&why))
            QFAIL(qPrintable("refusing to broadcast outside scripts/netns: " + why));
    }

    void localAddressesInInterfaceOrder() {
        const std::vector<LocalIPv4> addresses = LocalIPv4Addresses();
        QCOMPARE(addresses.size(), size_t(2));
        QCOMPARE(addresses[0].address, QStringLiteral("192.0.2.10"));
        QCOMPARE(addresses[1].address, QStringLiteral("192.0.2.11"));
        QCOMPARE(addresses[0].interfaceName, qEnvironmentVariable("VQR_NETNS_INTERFACE"));
        QVERIFY(addresses[0].interfaceIndex > 0);
    }

    // One search, many recorders: each answering recorder is stored once per local
    // address, the first unique, and a recorder that answers again updates its record
    // instead of adding one; short replies are zero-filled, long ones cut, garbage kept
    // without harm; silent and late recorders are missing, the late replies dropped.
    void searchFindsRecorders() {
        SimProcess sim;
        QString error;
        QVERIFY2(
            sim.Start(
                {"--recorder", "ip=192.0.2.20,mac=00:1b:7e:10:00:20,name=Lobby,http=8080", "--recorder",
                 "ip=192.0.2.21,mac=00:1b:7e:10:00:21,name=\"Back office, east\",reply=broadcast,"
                 "fault=slow:800",
                 "--recorder", "ip=198.51.100.20,mac=00:1b:7e:10:00:30,name=Warehouse,http=8443",
                 "--recorder", "ip=198.51.100.21,mac=00:1b:7e:10:00:31,name=Annex,reply=broadcast",
                 "--recorder", "ip=192.0.2.22,mac=00:1b:7e:10:00:22,model=VQR-2200,name=Old", "--recorder",
                 "ip=192.0.2.23,mac=00:1b:7e:10:00:23,name=Stockroom-north-wing,fault=short:240",
                 "--recorder", "ip=192.0.2.24,mac=00:1b:7e:10:00:24,name=Gate,fault=long:1500", "--recorder",
                 "ip=192.0.2.25,fault=garbage:300", "--recorder", "ip=192.0.2.26,fault=silent", "--recorder",
                 "ip=192.0.2.27,mac=00:1b:7e:10:00:27,fault=late:300",
                 // Many records make the end of the search take a while.
                 "--recorder", "ip=192.0.2.28,mac=00:1b:7e:10:00:28,fault=slow:1500,fault=burst:1000"},
                &error),
            qPrintable(error));

        const QList<Expected> expected{
            {"192.0.2.20", "00:1b:7e:10:00:20", "VQR-7410", "Lobby", 8080, 334},
            {"192.0.2.21", "00:1b:7e:10:00:21", "VQR-7410", "Back office, east", 80, 334},
            {"198.51.100.20", "00:1b:7e:10:00:30", "VQR-7410", "Warehouse", 8443, 334},
            {"198.51.100.21", "00:1b:7e:10:00:31", "VQR-7410", "Annex", 80, 334},
            {"192.0.2.22", "00:1b:7e:10:00:22", "VQR-2200", "Old", 80, 334},
            // Cut at byte 240: the name loses its end, address and port read as zero.
            {"0.0.0.0", "00:1b:7e:10:00:23", "VQR-7410", "Stockroom-nort", 0, 240},
            // 1500 bytes sent, the endpoint keeps 1024, the record 334 of them.
            {"192.0.2.24", "00:1b:7e:10:00:24", "VQR-7410", "Gate", 80, 1024},
        };
        const int answering = int(expected.size()) + 1; // and the garbage recorder
        const int recorders = answering + 1;              // and the one that answers 1000 times
        const int burst = 1000;

        DeviceSearch search;
        // A reader that polls the state must find every record the moment it sees 2.
        std::atomic<int> countAtFinish{-1};
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(search.StartSearch(), int32_t(DeviceSearch::Searching));
        std::thread poller([&] {
            // Idle most of the time, then spin through the moment the search ends; it
            // stops on its own once it has seen the end (or long after it should have).
            while (clock.elapsed() < 5800) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            while (clock.elapsed() < 20000) {
                if (search.State() == DeviceSearch::Finished) {
                    countAtFinish = search.RecordCount();
                    return;
                }
            }
        });
        QCOMPARE(search.EndpointCount(), 2);
        QCOMPARE(search.EndpointAddress(0), QStringLiteral("192.0.2.10"));
        QCOMPARE(search.EndpointAddress(1), QStringLiteral("192.0.2.11"));
        QTRY_COMPARE_WITH_TIMEOUT(search.State(), int32_t(DeviceSearch::Finished), 9000);
        const qint64 elapsed = clock.elapsed();
        poller.join();
        // The search ends on its 6000 ms timer, not earlier; the upper bound only has to
        // tell a search that ends from one that hangs.
        QVERIFY2(elapsed >= 5900 && elapsed < 9000, qPrintable(QString::number(elapsed)));
        const int count = search.RecordCount();
        QCOMPARE(countAtFinish.load(), count);
        // One record per recorder and local address, however often it answered; the
        // kernel's queue holds the whole burst, but should it ever drop a reply, only the
        // count of repeats is off.
        QCOMPARE(count, 2 * recorders);
        QVERIFY(search.RepeatedReplies() > 0 && search.RepeatedReplies() <= uint32_t(2 * (burst - 1)));
        QCOMPARE(search.OverflowReplies(), uint32_t(0));

        const auto records = search.Records();
        // Grouped by interface, in interface order.
        int firstOfSecond = 0;
        while (firstOfSecond < count && (*records)[size_t(firstOfSecond)].interfaceIndex == 0)
            ++firstOfSecond;
        QCOMPARE(firstOfSecond, recorders);
        for (int i = firstOfSecond; i < count; ++i)
            QCOMPARE((*records)[size_t(i)].interfaceIndex, 1);
        const auto bursts = ByMac(*records, "00:1b:7e:10:00:28");
        QCOMPARE(int(bursts.size()), 2);
        QVERIFY(bursts[0]->unique && !bursts[1]->unique);
        QCOMPARE(bursts[0]->IpText(), QStringLiteral("192.0.2.28"));
        for (const Expected& e : expected) {
            const auto found = ByMac(*records, e.mac);
            QVERIFY2(found.size() == 2, qPrintable(e.mac));
            for (const RecorderRecord* r : found) {
                QCOMPARE(r->IpText(), e.ip);
                QCOMPARE(r->ModelText(), e.model);
                QCOMPARE(r->NameText(), e.name);
                QCOMPARE(r->HttpPort(), e.port);
                QCOMPARE(r->length, e.length);
            }
            QCOMPARE(found[0]->interfaceIndex, 0);
            QVERIFY(found[0]->unique);
            QCOMPARE(found[1]->interfaceIndex, 1);
            QVERIFY(!found[1]->unique);
        }
        // The garbage replies: kept, read only inside their fields.
        int garbage = 0;
        for (const RecorderRecord& r : *records) {
            if (r.length != 300) continue;
            ++garbage;
            QVERIFY(r.ModelText().size() <= 70);
            QVERIFY(r.NameText().size() <= 64);
        }
        QCOMPARE(garbage, 2);

        // Lookups name the first, unique record.
        QCOMPARE(search.FindInterfaceByIp("192.0.2.20"), 0);
        QCOMPARE(search.FindInterfaceByIp("198.51.100.20"), 0);
        QCOMPARE(search.FindInterfaceByIp("192.0.2.26"), -1); // silent
        const int lobby = search.FindRecordByMac("00:1b:7e:10:00:20");
        QVERIFY(lobby >= 0 && lobby < answering);
        QCOMPARE(search.IpText(lobby), QStringLiteral("192.0.2.20"));
        QCOMPARE(search.NameText(lobby), QStringLiteral("Lobby"));
        QCOMPARE(search.FindRecordByMac("00:1b:7e:10:00:27"), -1); // late

        // The late recorder's replies (one per local address) arrive and are dropped.
        QTRY_VERIFY_WITH_TIMEOUT(search.DroppedReplies() >= 2, 3000);
        QCOMPARE(search.RecordCount(), count);
        // The kernel reports its drops with the next datagram it delivers, a late one here.
        if (search.KernelDrops() == 0) QCOMPARE(search.RepeatedReplies(), uint32_t(2 * (burst - 1)));
        QCOMPARE(search.Records(), records);
        QCOMPARE(sim.CountLines("192.0.2.27: search reply"), 2);

        // The path the administrator check takes: the recorder outside the subnet is
        // reached through the endpoint its record names.
        std::atomic<int32_t> state{0};
        UdpCommandChannel channel(state);
        const int index = search.FindInterfaceByIp("198.51.100.20");
        QVERIFY(channel.OpenCommandChannel(search.Endpoint(index)->LocalAddress()));
        const RecorderRecord* warehouse = search.Record(search.FindRecordByMac("00:1b:7e:10:00:30"));
        QVERIFY(warehouse);
        QVERIFY(channel.Login(warehouse->Ip(), "admin", Discovery::kPort, warehouse->Mac(), ""));
        QTRY_COMPARE_WITH_TIMEOUT(state.load(), int32_t(UdpCommandChannel::Done), 2500);
        QCOMPARE(channel.LoginId(), uint32_t(1)); // the administrator's identifier

        QVERIFY2(sim.Stop(), sim.Output().constData());
    }

    // No recorder answers: the search still ends, in state 2 with no records.
    void silentNetworkEndsEmpty() {
        SimProcess sim;
        QString error;
        QVERIFY2(sim.Start({"--recorder", "ip=192.0.2.20,fault=silent"}, &error), qPrintable(error));
        DeviceSearch search;
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(search.StartSearch(), int32_t(DeviceSearch::Searching));
        QTRY_COMPARE_WITH_TIMEOUT(search.State(), int32_t(DeviceSearch::Finished), 9000);
        QVERIFY(clock.elapsed() >= 5900);
        QCOMPARE(search.RecordCount(), 0);
        QCOMPARE(search.FindInterfaceByIp("192.0.2.20"), -1);
        QVERIFY2(sim.Stop(), sim.Output().constData());
    }

    // A search that cannot start says why, at once: no address to search from, an
    // address that does not open, nothing that leads to a typed address.
    void failedStartsSayWhy() {
        DeviceSearch search;
        OverrideLocalIPv4Addresses(std::vector<LocalIPv4>{});
        QCOMPARE(search.StartSearch(), int32_t(DeviceSearch::Idle));
        QCOMPARE(search.LastFailure(), DeviceSearch::Failure::NoAddress);
        QCOMPARE(search.State(), int32_t(DeviceSearch::Idle));
        OverrideLocalIPv4Addresses(std::vector<LocalIPv4>{{"203.0.113.7", "vqr0", 2, 24}});
        QCOMPARE(search.StartSearch(), int32_t(DeviceSearch::Idle));
        QCOMPARE(search.LastFailure(), DeviceSearch::Failure::OpenFailed);
        QVERIFY2(search.LastError().startsWith("203.0.113.7: "), qPrintable(search.LastError()));
        OverrideLocalIPv4Addresses(std::nullopt);
        QCOMPARE(search.StartSearchAt("198.51.100.99"), int32_t(DeviceSearch::Idle)); // no route there
        QCOMPARE(search.LastFailure(), DeviceSearch::Failure::NoRoute);
        QVERIFY(!search.LastError().isEmpty());
        QCOMPARE(search.EndpointCount(), 0);
    }

    // A recorder behind a router never hears the broadcast; a search sent to its address
    // finds it, marked as found that way, in 3000 ms, and its commands then go to it.
    void searchOneAddress() {
        SimProcess sim;
        QString error;
        QVERIFY2(sim.Start({"--recorder", "ip=192.0.2.20", "--recorder", "ip=192.0.2.22,routed=1"}, &error),
                 qPrintable(error));
        DeviceSearch search;
        QCOMPARE(search.StartSearch(), int32_t(DeviceSearch::Searching));
        QTRY_COMPARE_WITH_TIMEOUT(search.State(), int32_t(DeviceSearch::Finished), 9000);
        QCOMPARE(search.RecordCount(), 2); // 192.0.2.20 on both addresses
        QCOMPARE(search.FindInterfaceByIp("192.0.2.22"), -1);

        QElapsedTimer clock;
        clock.start();
        QCOMPARE(search.StartSearchAt("192.0.2.22"), int32_t(DeviceSearch::Searching));
        QCOMPARE(search.EndpointCount(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(search.State(), int32_t(DeviceSearch::Finished), 6000);
        QVERIFY2(clock.elapsed() >= 2900 && clock.elapsed() < 6000,
                 qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(search.RecordCount(), 1);
        QCOMPARE(search.IpText(0), QStringLiteral("192.0.2.22"));
        QVERIFY(search.Record(0)->directed);
        QCOMPARE(search.SearchAddresses().size(), size_t(1));
        QVERIFY(search.SearchAddresses()[0].address.startsWith("192.0.2.1"));
        QCOMPARE(search.SearchAddresses()[0].prefixLength, 24);
        QCOMPARE(DatagramCommand::DestinationFor(search, "192.0.2.22"), QStringLiteral("192.0.2.22"));
        QCOMPARE(sim.CountLines("192.0.2.20: search reply"), 2); // the search went to one address only
        QVERIFY2(sim.Stop(), sim.Output().constData());
    }

    // Destroying the search while a burst pours in returns at once and leaves no thread
    // behind (the sanitizer build checks what they touch).
    void destroyDuringBurst() {
        SimProcess sim;
        QString error;
        QVERIFY2(sim.Start({"--quiet", "--recorder", "ip=192.0.2.20,fault=burst:200000", "--recorder",
                            "ip=192.0.2.21,reply=broadcast,fault=burst:200000"},
                           &error),
                 qPrintable(error));
        for (int round = 0; round < 3; ++round) {
            auto search = std::make_unique<DeviceSearch>();
            QCOMPARE(search->StartSearch(), int32_t(DeviceSearch::Searching));
            QTest::qWait(150 + 100 * round);
            QElapsedTimer clock;
            clock.start();
            search.reset();
            QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
        }
        // A new search replaces one in progress the same way.
        DeviceSearch search;
        QCOMPARE(search.StartSearch(), int32_t(DeviceSearch::Searching));
        QTest::qWait(200);
        QCOMPARE(search.StartSearch(), int32_t(DeviceSearch::Searching));
        QTest::qWait(200);
        QVERIFY2(sim.Stop(), sim.Output().constData());
    }
};

QTEST_GUILESS_MAIN(TestDiscovery)
#include "tst_discovery.moc"
