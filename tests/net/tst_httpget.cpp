// The HTTP client against real servers on loopback: a throw-away Apache httpd with
// Digest and Basic areas and TLS ports, cpp-httplib's multipart parser for uploads, and
// servers that never answer for time-outs and stops.

#include "ApacheServer.h"
#include "HttpGet.h"
#include "Job.h"
#include "Text.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>
#include <vector>

namespace {
using Peer = HttpGet::Peer;

// A loopback server that accepts connections and then says nothing more than prefix,
// holding them open until it is destroyed. With accept off, connections wait in the
// listen queue and are never taken at all.
class StallingServer {
public:
    StallingServer(const QByteArray& prefix, bool accept) : m_prefix(prefix) {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        ::bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(m_fd, 16);
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &len);
        m_port = ntohs(a.sin_port);
        if (::pipe(m_wake) != 0) m_wake[0] = m_wake[1] = -1;
        if (accept) m_thread = std::thread([this] { Serve(); });
    }
    ~StallingServer() {
        if (m_wake[1] >= 0) (void)!::write(m_wake[1], "x", 1);
        if (m_thread.joinable()) m_thread.join();
        for (int fd : m_clients) ::close(fd);
        ::close(m_fd);
        ::close(m_wake[0]);
        ::close(m_wake[1]);
    }
    uint16_t Port() const { return m_port; }

private:
    void Serve() {
        for (;;) {
            pollfd fds[2] = {{m_fd, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0 || fds[1].revents) return;
            const int c = ::accept(m_fd, nullptr, nullptr);
            if (c < 0) continue;
            m_clients.push_back(c);
            if (!m_prefix.isEmpty()) (void)!::write(c, m_prefix.constData(), size_t(m_prefix.size()));
        }
    }
    QByteArray m_prefix;
    int m_fd = -1;
    int m_wake[2] = {-1, -1};
    uint16_t m_port = 0;
    std::thread m_thread;
    std::vector<int> m_clients;
};

// The whole body of the current response, read the way the cloud requests read it.
bool ReadAll(HttpGet& http, QByteArray& body) {
    body.clear();
    char chunk[1000];
    for (;;) {
        int64_t n = 0;
        if (!http.ReadAvailable(chunk, sizeof chunk, n)) return false;
        if (n == 0) return true;
        body.append(chunk, qsizetype(n));
    }
}
} // namespace

class TestHttpGet : public QObject {
    Q_OBJECT

    ApacheServer m_apache;

    bool ConnectLocal(HttpGet& http, const QString& user, const QString& password, int timeoutMs = 5000) {
        http.SetPauseMs(0); // the 50 ms pause is kept by default; here it only slows the tests
        return http.Connect("127.0.0.1", user, password, timeoutMs, false, Peer::LanDevice, m_apache.HttpPort());
    }

private slots:
    void initTestCase() {
        // Loopback tests must not be sent through a proxy of the environment.
        for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
            qunsetenv(name);
        QString error;
        QVERIFY2(m_apache.Start(error), qPrintable(error));
    }
    void cleanupTestCase() { m_apache.Stop(); }
    void cleanup() { Text::OverrideCodePage(QByteArray()); }

    // A Digest-only resource answers the very first Get: the 401 is repeated with Digest
    // inside the call, and the client stays in Digest mode. The realm of this server
    // holds blanks and a comma and makes a challenge longer than 127 characters.
    void digestOnFirstGet() {
        HttpGet http;
        QVERIFY(ConnectLocal(http, "alice", "secret"));
        char buffer[100];
        int64_t size = sizeof buffer;
        QVERIFY(http.GetToBuffer("/d/hello.txt", buffer, size));
        QCOMPARE(QByteArray(buffer, size), QByteArray("d ok"));
        int status = 0;
        QVERIFY(http.QueryStatus(status));
        QCOMPARE(status, 200);
        QCOMPARE(http.Mode(), int(HttpGet::AuthDigest));
        // A new Connect starts again from Basic and still succeeds at once.
        QVERIFY(ConnectLocal(http, "alice", "secret"));
        QCOMPARE(http.Mode(), int(HttpGet::AuthBasic));
        QVERIFY(http.Get("/d/hello.txt"));
    }

    // Within one challenge the nonce count goes up by one per request, in hex, and the
    // server (which checks the count) keeps accepting without a new challenge.
    void nonceCountOnOneConnection() {
        HttpGet http;
        QVERIFY(ConnectLocal(http, "alice", "secret"));
        QByteArray firstNonce, firstCnonce;
        for (int i = 1; i <= 12; ++i) {
            char buffer[2000];
            int64_t size = sizeof buffer;
            QVERIFY2(http.GetToBuffer("/d/cgi/auth", buffer, size), qPrintable(QString::number(i)));
            const QByteArray auth(buffer, size);
            const QString text = QString::fromLatin1(auth);
            const QString nc = QRegularExpression(QStringLiteral("nc=([0-9a-f]{8})")).match(text).captured(1);
            QCOMPARE(nc, QStringLiteral("%1").arg(i, 8, 16, QLatin1Char('0')));
            const QByteArray nonce = QRegularExpression(QStringLiteral("nonce=\"([^\"]*)\"")).match(text).captured(1).toLatin1();
            const QByteArray cnonce = QRegularExpression(QStringLiteral("cnonce=\"([^\"]*)\"")).match(text).captured(1).toLatin1();
            if (i == 1) {
                firstNonce = nonce;
                firstCnonce = cnonce;
                QVERIFY(auth.startsWith("Digest username=\"alice\",realm=\""));
                QCOMPARE(cnonce.size(), 32);
            }
            QCOMPARE(nonce, firstNonce);
            QCOMPARE(cnonce, firstCnonce);
        }
    }

    void credentials_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("status");
        QTest::newRow("Basic") << "/b/hello.txt" << "bob" << "pw" << true << 200;
        QTest::newRow("Basic, user with an empty password") << "/b/hello.txt" << "empty" << "" << true << 200;
        QTest::newRow("Basic, 8-bit password") << "/b/hello.txt" << "juergen" << "gr\u00fc\u00dfe" << true << 200;
        QTest::newRow("Digest, 8-bit password") << "/d/hello.txt" << "juergen" << "gr\u00fc\u00dfe" << true << 200;
        QTest::newRow("Basic, wrong password") << "/b/hello.txt" << "bob" << "wrong" << false << 401;
        QTest::newRow("Digest, wrong password") << "/d/hello.txt" << "alice" << "wrong" << false << 401;
        QTest::newRow("Digest, unknown user") << "/d/hello.txt" << "mallory" << "secret" << false << 401;
        QTest::newRow("Basic, no credentials") << "/b/hello.txt" << "" << "" << false << 401;
    }
    void credentials() {
        QFETCH(QString, path);
        QFETCH(QString, user);
        QFETCH(QString, password);
        Text::OverrideCodePage("windows-1252");
        HttpGet http;
        QVERIFY(ConnectLocal(http, user, password));
        QTEST(http.Get(path), "ok");
        int status = 0;
        QVERIFY(http.QueryStatus(status));
        QTEST(status, "status");
    }

    // Error statuses still count as answered and bring their bodies; 401 and 409 do not.
    void statusesAndBodies_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("404") << "/open/missing" << true << 404 << QByteArray("no such page");
        QTest::newRow("500") << "/open/cgi/status?500" << true << 500 << QByteArray("status 500");
        QTest::newRow("409") << "/open/cgi/status?409" << false << 409 << QByteArray("status 409");
        QTest::newRow("404 behind Digest") << "/d/missing" << true << 404 << QByteArray("no such page");
    }
    void statusesAndBodies() {
        QFETCH(QString, path);
        HttpGet http;
        QVERIFY(ConnectLocal(http, "alice", "secret"));
        QTEST(http.Get(path), "ok");
        int status = 0;
        QVERIFY(http.QueryStatus(status));
        QTEST(status, "status");
        QByteArray body;
        QVERIFY(ReadAll(http, body));
        QTEST(body, "body");
    }

    // A body larger than the buffer fills it to the last byte and says it was cut; one
    // that fits exactly, or with room to spare, is not cut.
    void bodyIntoBuffer_data() {
        QTest::addColumn<int>("capacity");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("cut");
        QTest::newRow("larger than the buffer") << 64000 << 64000 << true;
        QTest::newRow("exactly the buffer") << 100000 << 100000 << false;
        QTest::newRow("room to spare") << 150000 << 100000 << false;
    }
    void bodyIntoBuffer() {
        QFETCH(int, capacity);
        QFETCH(bool, cut);
        HttpGet http;
        QVERIFY(ConnectLocal(http, "alice", "secret"));
        QByteArray buffer(capacity, '\0');
        int64_t size = capacity;
        bool gotCut = !cut;
        QVERIFY(http.GetToBuffer("/d/body100k.bin", buffer.data(), size, &gotCut));
        QTEST(int(size), "count");
        QCOMPARE(gotCut, cut);
        QCOMPARE(buffer.left(int(size)), ApacheServer::PatternBytes(100000).left(int(size)));
    }

    // Form bodies go out as UTF-8, whatever the 8-bit code page; a POST to a Digest area
    // is repeated with Digest and its body within the call.
    void formPostIsUtf8_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("open") << "/open/cgi/echo";
        QTest::newRow("Digest") << "/d/cgi/echo";
    }
    void formPostIsUtf8() {
        QFETCH(QString, path);
        Text::OverrideCodePage("windows-1252");
        HttpGet http;
        QVERIFY(ConnectLocal(http, "alice", "secret"));
        const QString form = QStringLiteral("name_first=J\u00fcrgen&name_last=\u738b\u5c0f\u660e&note=\u20ac \U0001F600\r\n\r\n");
        QVERIFY(http.PostForm(path, "Content-Type: application/x-www-form-urlencoded; charset=utf-8", form));
        int status = 0;
        QVERIFY(http.QueryStatus(status));
        QCOMPARE(status, 200);
        QByteArray body;
        QVERIFY(ReadAll(http, body));
        QCOMPARE(body, form.toUtf8());
    }

    // Set-Cookie is read whole, every one of them.
    void setCookieFullLength() {
        HttpGet http;
        QVERIFY(ConnectLocal(http, "", ""));
        QVERIFY(http.PostForm("/open/cgi/cookies", "Content-Type: application/x-www-form-urlencoded", "a=1"));
        const QString cookies = http.QuerySetCookie();
        QVERIFY2(cookies.startsWith("session=s1; Path=/; orbnest="), qPrintable(cookies));
        const QString value = QRegularExpression(QStringLiteral("orbnest=([^;]*);")).match(cookies).captured(1);
        QCOMPARE(value.size(), 128);
    }

    // The multipart body parses as a form with the file's name and its exact bytes.
    void postFileIsAValidForm() {
        httplib::Server server;
        std::string filename, content;
        server.Post("/upload", [&](const httplib::Request& req, httplib::Response& res) {
            if (!req.has_file("upfile")) {
                res.status = 400;
                return;
            }
            const auto file = req.get_file_value("upfile");
            filename = file.filename;
            content = file.content;
            res.set_content("stored", "text/plain");
        });
        const int port = server.bind_to_any_port("127.0.0.1");
        QVERIFY(port > 0);
        std::thread serving([&] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(5));

        QTemporaryDir dir;
        const QString local = dir.filePath("settings.txt");
        const QByteArray bytes = "line one\r\nline two\r\n--not a boundary\r\nend";
        {
            QFile f(local);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        HttpGet http;
        http.SetPauseMs(0);
        QVERIFY(http.Connect("127.0.0.1", "", "", 5000, false, Peer::LanDevice, uint16_t(port)));
        const bool posted = http.PostFile("/upload", local);
        int status = 0;
        http.QueryStatus(status);
        // Too large a file is refused before anything is sent.
        const QString big = dir.filePath("big.txt");
        {
            QFile f(big);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(64000, 'x'));
        }
        const bool bigPosted = http.PostFile("/upload", big);
        server.stop();
        serving.join();

        QVERIFY(posted);
        QCOMPARE(status, 200);
        QCOMPARE(QByteArray::fromStdString(content), bytes);
        QCOMPARE(QString::fromStdString(filename), local);
        QVERIFY(!bigPosted);
    }

    void tls_data() {
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("selfSigned");
        QTest::addColumn<int>("peer");
        QTest::addColumn<bool>("trustTestCa");
        QTest::addColumn<bool>("ok");
        const int lan = int(Peer::LanDevice), cloud = int(Peer::CloudPortal);
        QTest::newRow("LAN device, self-signed") << "127.0.0.1" << true << lan << false << true;
        QTest::newRow("LAN device, unknown CA") << "127.0.0.1" << false << lan << false << true;
        QTest::newRow("cloud, self-signed") << "localhost" << true << cloud << false << false;
        QTest::newRow("cloud, CA not trusted") << "localhost" << false << cloud << false << false;
        QTest::newRow("cloud, self-signed with the test CA") << "localhost" << true << cloud << true << false;
        QTest::newRow("cloud, trusted CA") << "localhost" << false << cloud << true << true;
        QTest::newRow("cloud, trusted CA, wrong name") << "127.0.0.1" << false << cloud << true << false;
    }
    void tls() {
        QFETCH(QString, host);
        QFETCH(bool, selfSigned);
        QFETCH(int, peer);
        QFETCH(bool, trustTestCa);
        QFETCH(bool, ok);
        HttpGet http;
        http.SetPauseMs(0);
        if (trustTestCa) http.SetCaFile(m_apache.CaFile());
        const uint16_t port = selfSigned ? m_apache.SelfSignedPort() : m_apache.TlsPort();
        QVERIFY(http.Connect(host, "alice", "secret", 5000, true, Peer(peer), port));
        char buffer[100];
        int64_t size = sizeof buffer;
        QCOMPARE(http.GetToBuffer("/d/hello.txt", buffer, size), ok);
        if (ok) {
            QCOMPARE(QByteArray(buffer, size), QByteArray("d ok"));
        } else {
            QCOMPARE(http.LastError(), HttpTransport::Error::Tls);
            int status = -1;
            QVERIFY(!http.QueryStatus(status));
        }
    }

    // A stop ends a transfer within 100 ms wherever it waits: for the connection to be
    // taken, for the TLS handshake, for headers, or in the middle of a body.
    void stopEndsTransfer_data() {
        QTest::addColumn<QByteArray>("prefix");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<bool>("secure");
        QTest::newRow("never accepted") << QByteArray() << false << false;
        QTest::newRow("no answer") << QByteArray() << true << false;
        QTest::newRow("TLS handshake unanswered") << QByteArray() << true << true;
        QTest::newRow("body stalls") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\nabc") << true
                                     << false;
    }
    void stopEndsTransfer() {
        QFETCH(QByteArray, prefix);
        QFETCH(bool, accept);
        QFETCH(bool, secure);
        StallingServer server(prefix, accept);
        Job job;
        std::atomic<int32_t> result{-1};
        std::atomic<int64_t> endedAt{0};
        std::atomic<int32_t> error{0};
        QElapsedTimer clock;
        clock.start();
        job.Start([&](Job& self) {
            HttpGet http(&self.RunFlag());
            http.Connect("127.0.0.1", "", "", 30000, secure, Peer::LanDevice, server.Port());
            char buffer[10000];
            int64_t size = sizeof buffer;
            result = http.GetToBuffer("/", buffer, size) ? 1 : 0;
            error = int32_t(http.LastError());
            endedAt = clock.elapsed();
        });
        QTest::qWait(400); // well into the wait
        const qint64 stopAt = clock.elapsed();
        QVERIFY(job.Stop(3000));
        QCOMPARE(result.load(), 0);
        QCOMPARE(HttpTransport::Error(error.load()), HttpTransport::Error::Stopped);
        // The transport waits in 10 ms slices, so a stop lands within 100 ms; the margin
        // here only absorbs a loaded machine (without the stop the wait lasts 30 s).
        QVERIFY2(endedAt - stopAt < 1000, qPrintable(QStringLiteral("%1 ms").arg(endedAt - stopAt)));
    }

    // Without a stop, the time-out ends a wait for an answer that never comes.
    void timeoutEndsWait() {
        StallingServer server("HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\nabc", true);
        StallingServer silent(QByteArray(), true);
        for (uint16_t port : {server.Port(), silent.Port()}) {
            HttpGet http;
            http.SetPauseMs(0);
            QVERIFY(http.Connect("127.0.0.1", "", "", 300, false, Peer::LanDevice, port));
            QElapsedTimer clock;
            clock.start();
            char buffer[10000];
            int64_t size = sizeof buffer;
            QVERIFY(!http.GetToBuffer("/", buffer, size));
            QCOMPARE(http.LastError(), HttpTransport::Error::Timeout);
            QVERIFY2(clock.elapsed() >= 250 && clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
        }
    }

    // Without a connection every request fails at once.
    void nothingWithoutConnection() {
        HttpGet http;
        http.SetPauseMs(0);
        QVERIFY(!http.Get("/"));
        QVERIFY(!http.PostForm("/", "", "a=1"));
        char b[4];
        int64_t n = 0;
        QVERIFY(!http.ReadAvailable(b, sizeof b, n));
        QVERIFY(!http.Connect("bad host/name", "", "", 1000, false, Peer::LanDevice));
        QVERIFY(!http.Get("/"));
        QVERIFY(ConnectLocal(http, "", ""));
        QVERIFY(http.Get("/open/hello.txt"));
        QVERIFY(http.CloseAll());
        QVERIFY(!http.Get("/open/hello.txt"));
    }
};

QTEST_GUILESS_MAIN(TestHttpGet)
#include "tst_httpget.moc"
