// Regression tests for what the first fuzzing run found, against raw peers:
// a TCP peer that sends exactly the bytes of the finding, the simulator's datagram side
// stopped during a burst, and a recorder that floods a search. The plain-call halves of
// the same findings are in tests/unit/tst_hostileinput.cpp.
//
// F1 is a use-after-free inside libcurl 7.88.1 itself: the test passes in every build,
// and only the AddressSanitizer build of scripts/test can see the fault come back. F6 is
// a race: it shows under ThreadSanitizer (see tests/fuzz/README.md for that build).

#include "DatagramServer.h"
#include "DeviceSearch.h"
#include "HttpGet.h"
#include "RecorderWorker.h"
#include "SimConfig.h"
#include "SimWebServer.h"
#include "SimWorld.h"
#include "TestNetwork.h"
#include "Text.h"
#include "UdpSocket.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace {
// A TCP peer on 127.0.0.1 that answers the requests it receives with the scripted
// replies, in order, one request per connection, closing each connection after its reply
// (with no reply left it closes at once). It records what it received.
class RawPeer {
public:
    explicit RawPeer(QList<QByteArray> replies, uint16_t port = 0) : m_replies(std::move(replies)) {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int on = 1;
        ::setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof a;
        m_ok = ::bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::listen(m_fd, 16) == 0 &&
               ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &length) == 0 && ::pipe(m_wake) == 0;
        m_port = ntohs(a.sin_port);
        if (m_ok) m_thread = std::thread([this] { Serve(); });
    }
    ~RawPeer() {
        if (m_wake[1] >= 0) (void)!::write(m_wake[1], "x", 1);
        if (m_thread.joinable()) m_thread.join();
        ::close(m_fd);
        if (m_wake[0] >= 0) ::close(m_wake[0]);
        if (m_wake[1] >= 0) ::close(m_wake[1]);
    }
    bool Ok() const { return m_ok; }
    uint16_t Port() const { return m_port; }
    QList<QByteArray> Requests() {
        std::lock_guard lock(m_lock);
        return m_requests;
    }

private:
    bool Wait(int fd) {
        pollfd fds[2] = {{fd, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        return ::poll(fds, 2, 5000) > 0 && !fds[1].revents;
    }
    void Serve() {
        while (Wait(m_fd)) {
            const int c = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (c < 0) continue;
            QByteArray request;
            while (!request.contains("\r\n\r\n") && Wait(c)) {
                char chunk[4096];
                const ssize_t n = ::recv(c, chunk, sizeof chunk, 0);
                if (n <= 0) break;
                request.append(chunk, qsizetype(n));
            }
            QByteArray reply;
            {
                std::lock_guard lock(m_lock);
                m_requests.append(request);
                if (!m_replies.isEmpty()) reply = m_replies.takeFirst();
            }
            (void)!::send(c, reply.constData(), size_t(reply.size()), MSG_NOSIGNAL);
            ::shutdown(c, SHUT_WR);
            ::close(c);
        }
    }

    int m_fd = -1;
    int m_wake[2] = {-1, -1};
    bool m_ok = false;
    uint16_t m_port = 0;
    std::thread m_thread;
    std::mutex m_lock;
    QList<QByteArray> m_replies;
    QList<QByteArray> m_requests;
};

const QByteArray kDigest401 = "HTTP/1.1 401 No\r\n"
                              "WWW-Authenticate: Digest realm=\"r\", nonce=\"n\"\r\n"
                              "Content-Length: 0\r\n"
                              "\r\n";

qint64 ResidentKb() {
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ')[0].toLongLong();
    return 0;
}
} // namespace

class TestHostilePeers : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QString why;
        if (!InsideTestNetwork(&why)) QFAIL(qPrintable("needs the private test network: " + why));
        for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
            qunsetenv(name);
    }
    void cleanup() { Text::OverrideCodePage({}); }

    // F1: a 401 Digest challenge is answered, and the repeated request gets a reply whose
    // first header line after the status line is folded. libcurl 7.88.1 read freed memory
    // there when one easy handle made both requests (the AddressSanitizer build saw it);
    // each request now has a handle of its own, and libcurl refuses that reply as it
    // refuses it on a first request. The client stays usable.
    void foldedHeaderAfterDigestRepeat() {
        RawPeer peer({kDigest401,
                      "HTTP/1.1 200 OK\r\n"
                      "  folded: x\r\n"
                      "Content-Length: 0\r\n"
                      "\r\n",
                      "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"});
        QVERIFY(peer.Ok());
        HttpGet http;
        http.SetPauseMs(0);
        QVERIFY(
            http.Connect("127.0.0.1", "admin", "secret", 5000, false, HttpGet::Peer::LanDevice, peer.Port()));
        char buffer[64];
        int64_t size = sizeof buffer;
        QVERIFY(!http.GetToBuffer("/config/storageinfo", buffer, size));
        QCOMPARE(http.LastError(), HttpTransport::Error::Failed);
        QCOMPARE(http.Mode(), int(HttpGet::AuthDigest));
        // The next request goes out with Digest from the start, on a fresh handle again.
        size = sizeof buffer;
        QVERIFY(http.GetToBuffer("/config/storageinfo", buffer, size));
        QCOMPARE(QByteArray(buffer, int(size)), QByteArray("ok"));
        const QList<QByteArray> requests = peer.Requests();
        QCOMPARE(requests.size(), 3);
        QVERIFY(!requests[0].contains("Authorization: Digest"));
        for (const int i : {1, 2})
            QVERIFY(
                requests[i].contains("\r\nAuthorization: Digest username=\"admin\",realm=\"r\",nonce=\"n\""));
    }

    // F3: a challenge with a bare CR inside a quoted value is refused, so nothing of it
    // goes out in an Authorization header: the request is not repeated.
    void challengeWithBareCrNotAnswered() {
        RawPeer peer({"HTTP/1.1 401 No\r\n"
                      "WWW-Authenticate: Digest realm=\"a\rInjected: 1\", nonce=\"n\", qop=\"auth\"\r\n"
                      "Content-Length: 0\r\n"
                      "\r\n"});
        QVERIFY(peer.Ok());
        HttpGet http;
        http.SetPauseMs(0);
        QVERIFY(
            http.Connect("127.0.0.1", "admin", "secret", 5000, false, HttpGet::Peer::LanDevice, peer.Port()));
        QVERIFY(!http.Get("/config/storageinfo"));
        int status = 0;
        QVERIFY(http.QueryStatus(status));
        QCOMPARE(status, 401);
        QCOMPARE(http.Mode(), int(HttpGet::AuthBasic));
        const QList<QByteArray> requests = peer.Requests();
        QCOMPARE(requests.size(), 1);
        QVERIFY(!requests[0].contains("Injected"));
    }

    // F4: a camera line that is only \xC3 (or only a byte-order mark) between two normal
    // ones: all three cameras are read, and the end of the list is told apart. The
    // camera discovery always goes to port 80: the peer listens there on loopback.
    void cameraListSurvivesBadTexts_data() {
        QTest::addColumn<QByteArray>("middle");
        QTest::newRow("cut sequence") << QByteArray("\xC3");
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF");
    }
    void cameraListSurvivesBadTexts() {
        QFETCH(QByteArray, middle);
        Text::OverrideCodePage("UTF-8");
        const QByteArray body = "0;192.0.2.40;00:1b:7e:c0:02:28;Vexaro;VQC-9924;admin;;0;1\r\n" + middle +
                                "\r\n0;192.0.2.41;00:1b:7e:c0:02:29;Vexaro;VQC-9924;;;0;1\r\n";
        RawPeer peer(
            {"HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body},
            RecorderWorker::kCameraDiscoveryPort);
        QVERIFY2(peer.Ok(), "cannot listen on 127.0.0.1:80");
        RecorderWorker worker;
        QVERIFY(worker.DiscoverCameras({"127.0.0.1", 8080, "admin", ""}));
        QElapsedTimer clock;
        clock.start();
        while (worker.State() == RecorderWorker::Running && clock.elapsed() < 10000)
            QTest::qWait(10);
        QCOMPARE(worker.State(), int32_t(RecorderWorker::Succeeded));
        QCOMPARE(worker.CameraTextCount(), 3);
        // The loop of the README.
        QStringList seen;
        for (QString t; worker.NextCameraText(&t);)
            seen.append(t);
        QCOMPARE(seen.size(), 3);
        QVERIFY(seen[2].startsWith("0;192.0.2.41;"));
        // The older loop, until an empty text, sees them all too: no text is empty.
        int count = 0;
        for (QString t = worker.NextCameraText(); !t.isEmpty(); t = worker.NextCameraText())
            ++count;
        QCOMPARE(count, 3);
    }

    // F6: the simulator's datagram side stopped while a burst of replies goes out. The
    // socket used to close under the sender's SendTo; ThreadSanitizer reported the race
    // and made vqr-sim fail. Now the sender is joined first; here Stop must come back
    // promptly, every time.
    void simStopsDuringBurst() {
        SimConfig config;
        QString error;
        QVERIFY2(
            ParseSimArguments({"--quiet", "--recorder", "ip=127.0.0.1,fault=burst:1000000"}, &config, &error),
            qPrintable(error));
        for (int round = 0; round < 5; ++round) {
            SimWorld world(config);
            DatagramServer server(world, true);
            QVERIFY2(server.Start(&error), qPrintable(error));
            std::atomic<int> received{0};
            UdpSocket socket;
            uint32_t loopback = 0;
            QVERIFY(ParseIpv4("127.0.0.1", &loopback));
            QVERIFY(socket.Open("127.0.0.1", 0, [&](const UdpDatagram&) { ++received; }));
            const QByteArray search = Discovery::BuildSearchRequest();
            QVERIFY(socket.SendTo(loopback, Discovery::kPort, search.constData(), int(search.size())));
            QTRY_VERIFY_WITH_TIMEOUT(received.load() > 100, 5000);
            QElapsedTimer clock;
            clock.start();
            server.Stop();
            QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
        }
    }

    // Found while mending F6: the simulator's web servers stopped at once after their
    // start. cpp-httplib 0.11's stop() is lost when it comes before the listening loop
    // runs, and the loop then never ends: under load, a short test's vqr-sim hung at its
    // exit (tst_commandchannel failed now and then). A server is started only once it runs.
    void simWebServerStopsRightAfterStart() {
        SimWebHub hub(true);
        QElapsedTimer clock;
        clock.start();
        for (int round = 0; round < 20; ++round) {
            SimWebServer::Options options;
            options.name = "recorder 127.0.0.1";
            options.ip = "127.0.0.1";
            options.handler = [](const WebRequest&) { return WebReply::Text("ok"); };
            SimWebServer server(options, hub);
            QString error;
            QVERIFY2(server.Start(&error), qPrintable(error));
            server.Stop(); // hung for ever before
        }
        QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
    }

    // F7: one recorder repeating its search reply 200,000 times gives one record per local
    // address, and the search's memory stays flat (it was 391,587 records and 303 MB).
    void floodOfRepeatedReplies() {
#if defined(__SANITIZE_THREAD__)
        QSKIP("a flood outruns the receiver of a ThreadSanitizer build, which is several times "
              "slower: this test is about keeping up, not about races");
#endif
        SimProcess sim;
        QString error;
        QVERIFY2(
            sim.Start({"--quiet", "--recorder", "ip=192.0.2.20,mac=00:1b:7e:10:00:20,fault=burst:200000"},
                      &error),
            qPrintable(error));
        DeviceSearch search;
        const qint64 before = ResidentKb();
        QCOMPARE(search.StartSearch(), int32_t(DeviceSearch::Searching));
        QTRY_COMPARE_WITH_TIMEOUT(search.State(), int32_t(DeviceSearch::Finished), 15000);
        const qint64 grown = ResidentKb() - before;
        QCOMPARE(search.RecordCount(), 2);
        QCOMPARE(search.MacText(0), QStringLiteral("00:1b:7e:10:00:20"));
        QVERIFY(search.RepeatedReplies() > 1000);
        QCOMPARE(search.OverflowReplies(), uint32_t(0));
        QVERIFY2(grown < 64 * 1024, qPrintable(QStringLiteral("grew by %1 kB").arg(grown)));
        QVERIFY2(sim.Stop(), sim.Output().constData());
    }
};

QTEST_GUILESS_MAIN(TestHostilePeers)
#include "tst_hostilepeers.moc"
