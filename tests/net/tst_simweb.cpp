// vqr-sim's web side where the later pages will lean on it: the time-zone list and
// setting, recording, the cameras' moving JPEG picture (single frames and the endless
// stream), and one password shared by a device's datagram and web sides.

#include "DiscoveryProtocol.h"
#include "HttpGet.h"
#include "RecorderReply.h"
#include "TestNetwork.h"
#include "UdpCommandChannel.h"

#include <QImage>
#include <QTest>

#include <atomic>

namespace {
const int kBig = 64000;

struct Fetched {
    bool ok = false;
    int status = 0;
    QByteArray body;
};

Fetched Fetch(HttpGet& http, const QString& path) {
    Fetched f;
    QByteArray buffer(kBig, '\0');
    int64_t size = kBig;
    f.ok = http.GetToBuffer(path, buffer.data(), size);
    http.QueryStatus(f.status);
    f.body = buffer.left(qsizetype(size));
    return f;
}

int32_t Settle(const std::atomic<int32_t>& state) {
    for (int i = 0; i < 400 && state.load() == UdpCommandChannel::Waiting; ++i)
        QTest::qWait(10);
    return state.load();
}
} // namespace

class TestSimWeb : public QObject {
    Q_OBJECT
    SimProcess m_sim;

private slots:
    void initTestCase() {
        QString why;
        if (!InsideTestNetwork(&why)) QFAIL(qPrintable("refusing to run outside scripts/netns: " + why));
        QString error;
        QVERIFY2(
            m_sim.Start({"--quiet", "--recorder", "ip=192.0.2.20,http=8080,timezones=250,timezone=7",
                         "--recorder", "ip=192.0.2.21,web=accesserror@/config/timezonelist", "--camera",
                         "ip=192.0.2.40,password=pic", "--camera", "ip=192.0.2.41,jpeg=endless,auth=basic",
                         "--camera", "ip=192.0.2.42,protocoltype=0,hostid=00:1b:7e:c0:00:42"},
                        &error),
            qPrintable(error));
    }
    void cleanupTestCase() { QVERIFY(m_sim.Stop()); }

    // More than 200 zones, the page's form ("timezonelist=" then entries split by ";"),
    // a setting inside the list kept, one outside refused with 400, recording started.
    void timeZonesAndRecording() {
        HttpGet http;
        QVERIFY(http.Connect("192.0.2.20", "admin", "", 6000, false, HttpGet::Peer::LanDevice, 8080));
        Fetched f = Fetch(http, "/config/timezonelist?language=4");
        QVERIFY(f.ok);
        QVERIFY(f.body.startsWith("timezonelist=(GMT-12:00) Zone 1;"));
        QCOMPARE(f.body.mid(13).split(';').size(), 250);
        QVERIFY(f.body.endsWith("\r\n")); // ended like every reply; the page drops the line end
        QCOMPARE(RecorderReply(Fetch(http, "/config/datetime").body).Value("timezone"), QStringLiteral("7"));
        QCOMPARE(RecorderReply(Fetch(http, "/config/datetime?timezone=250").body).IntValue("timezone"), 250);
        f = Fetch(http, "/config/datetime?timezone=251");
        QVERIFY(f.ok && f.status == 400 && f.body.contains("400 Bad Request"));
        QCOMPARE(RecorderReply(Fetch(http, "/config/datetime").body).IntValue("timezone"), 250);
        QCOMPARE(RecorderReply(Fetch(http, "/config/manrecord?record=1").body).Value("record"),
                 QStringLiteral("1"));

        HttpGet other;
        QVERIFY(other.Connect("192.0.2.21", "admin", "", 6000, false, HttpGet::Peer::LanDevice));
        QCOMPARE(Fetch(other, "/config/timezonelist?language=2").body, QByteArray("Access Error"));
    }

    // Each request gives one real JPEG of a picture that moves from frame to frame.
    void singleFrames() {
        HttpGet http;
        QVERIFY(http.Connect("192.0.2.40", "admin", "pic", 3000, false, HttpGet::Peer::LanDevice));
        const Fetched a = Fetch(http, "/image/jpeg.cgi");
        const Fetched b = Fetch(http, "/image/jpeg.cgi");
        QVERIFY(a.ok && b.ok);
        QVERIFY(a.body.startsWith("\xff\xd8") && a.body.endsWith("\xff\xd9"));
        const QImage first = QImage::fromData(a.body, "JPEG");
        const QImage second = QImage::fromData(b.body, "JPEG");
        QCOMPARE(first.size(), QSize(320, 180));
        QVERIFY(first != second);
        HttpGet wrong;
        QVERIFY(wrong.Connect("192.0.2.40", "admin", "nope", 3000, false, HttpGet::Peer::LanDevice));
        QVERIFY(!wrong.Get("/image/jpeg.cgi")); // 401
    }

    // The endless stream keeps sending frames until the client goes.
    void endlessStream() {
        HttpGet http;
        QVERIFY(http.Connect("192.0.2.41", "admin", "", 3000, false, HttpGet::Peer::LanDevice));
        QVERIFY(http.Get("/image/jpeg.cgi"));
        QByteArray received;
        char chunk[8200];
        while (received.count("\xff\xd9") < 5) {
            int64_t n = 0;
            QVERIFY(http.ReadAvailable(chunk, sizeof chunk, n));
            QVERIFY(n > 0); // never ends by itself
            received.append(chunk, qsizetype(n));
        }
        QVERIFY(received.startsWith("--vqrsimframe\r\nContent-Type: image/jpeg"));
        http.CloseAll();
    }

    // A password changed by datagram is the one the web side asks for, and the other way
    // round: the wizard sets the recorder's password by datagram and then talks HTTP.
    void oneSharedPassword() {
        std::atomic<int32_t> state{0};
        UdpCommandChannel channel(state);
        QVERIFY(channel.OpenCommandChannel("192.0.2.10"));
        Ipv4Bytes ip{};
        MacBytes mac{};
        Discovery::ParseIpText("192.0.2.42", &ip);
        Discovery::ParseMacText("00:1b:7e:c0:00:42", &mac);
        QVERIFY(channel.ChangePassword(ip, "admin", Discovery::kPort, mac, "", "Cam3ra"));
        QCOMPARE(Settle(state), int32_t(UdpCommandChannel::Done));
        HttpGet http;
        QVERIFY(http.Connect("192.0.2.42", "admin", "Cam3ra", 3000, false, HttpGet::Peer::LanDevice));
        QVERIFY(http.Get("/userlist.cgi?"));
        QVERIFY(http.Get("/system.cgi?AdminID=admin&AdminPassword=Next1&ConfigReboot=No"));
        QVERIFY(channel.Login(ip, "admin", Discovery::kPort, mac, "Next1"));
        QCOMPARE(Settle(state), int32_t(UdpCommandChannel::Done));

        Discovery::ParseIpText("192.0.2.20", &ip);
        Discovery::ParseMacText("00:1b:7e:00:02:14", &mac);
        QVERIFY(channel.ChangePassword(ip, "admin", Discovery::kPort, mac, "", "Rec0rder"));
        QCOMPARE(Settle(state), int32_t(UdpCommandChannel::Done));
        HttpGet old, fresh;
        QVERIFY(old.Connect("192.0.2.20", "admin", "", 3000, false, HttpGet::Peer::LanDevice, 8080));
        QVERIFY(!old.Get("/config/datetime"));
        QVERIFY(
            fresh.Connect("192.0.2.20", "admin", "Rec0rder", 3000, false, HttpGet::Peer::LanDevice, 8080));
        QVERIFY(fresh.Get("/config/datetime"));
    }
};

QTEST_GUILESS_MAIN(TestSimWeb)
#include "tst_simweb.moc"
