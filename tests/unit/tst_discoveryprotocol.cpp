// The datagram layout byte for byte: requests as the recorders expect them, search
// replies of every shape read into records, command replies read into outcomes, and
// the address texts. No sockets.

#include "CDataQueue.h"
#include "DiscoveryProtocol.h"
#include "RecorderRecord.h"
#include "Text.h"

#include <QTest>

#include <thread>

using namespace Discovery;

namespace {
// kMac and kIp are the recorder address that most rows use; kIp shows up in the datagrams as the
// bytes C0 00 02 14, and kMac as its own six bytes.
const MacBytes kMac{0x00, 0x1b, 0x7e, 0xaa, 0xbb, 0xcc};
const Ipv4Bytes kIp{192, 0, 2, 20};

// Removes the blanks first, so the expected datagrams can be written as spaced byte pairs that
// line up with the rows.
QByteArray Hex(const char* hex) {
    return QByteArray::fromHex(QByteArray(hex).replace(' ', ""));
}

// A 64-byte text field as the recorders read it.
QByteArray Field(const QByteArray& text) {
    // resize pads a short text with zero bytes up to 64. A longer text would be cut to 64, which
    // is why the 64-byte row builds its fields with QByteArray(64, ...) and not with Field.
    QByteArray f = text;
    f.resize(64, '\0');
    return f;
}

// A heap copy of exactly the datagram's size: the sanitizers see any read past it.
std::unique_ptr<char[]> ExactCopy(const QByteArray& datagram) {
    // At least one byte is allocated, so the empty row still gets a buffer. The memcpy then copies
    // nothing.
    std::unique_ptr<char[]> copy(new char[size_t(std::max<qsizetype>(datagram.size(), 1))]);
    std::memcpy(copy.get(), datagram.constData(), size_t(datagram.size()));
    return copy;
}

// A search reply written offset by offset, independent of the code under test.
QByteArray Reply(int size, const QByteArray& model, const QByteArray& name, const QByteArray& ip6mac = {}) {
    // The buffer starts at 300 bytes or more, so every field can be written before resize cuts it
    // to the size under test. In this layout the model sits at 150–219 (70 bytes), the MAC at
    // 220–225, the name at 226–289 (64 bytes), the address at 290–293 and the port at 294–295, low
    // byte first.
    QByteArray d(std::max(size, 300), '\0');
    d.replace(0, 6, Hex("FD FD 00 00 A1 00"));
    d.replace(150, model.size(), model);
    d.replace(220, 6, Hex("00 1b 7e aa bb cc"));
    d.replace(226, name.size(), name);
    d.replace(290, 6, ip6mac.isEmpty() ? Hex("c0 00 02 14 90 1f") : ip6mac); // 192.0.2.20, port 8080
    d.resize(size);
    return d;
}
} // namespace

// Each slot checks one side of the layout against bytes written out by hand. Rows that override
// the code page reset it at the end of the slot.
class TestDiscoveryProtocol : public QObject {
    Q_OBJECT
private slots:
    // Bytes 2–3 carry the sequence number low byte first: 0x0102 becomes 02 01 and 0xFFFF becomes
    // FF FF. Byte 4 is A3 in the login rows and A4 in the change-password row. Each 64-byte text
    // follows the fixed 22 bytes in order.
    void requests_data() {
        QTest::addColumn<QByteArray>("built");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("search") << BuildSearchRequest()
                                << Hex("FD FD 00 00 A1 00 FF FF FF FF FF FF 00 00 00 00 00 00 01 00 00 00");
        QByteArray login, change, empty;
        QVERIFY(BuildLoginRequest(0x0102, kMac, kIp, "admin", "secret", &login));
        QTest::newRow("login") << login
                               << Hex("FD FD 02 01 A3 00 00 1B 7E AA BB CC C0 00 02 14 77 77 01 00 80 00") +
                                      Field("admin") + Field("secret");
        QVERIFY(BuildLoginRequest(0xFFFF, kMac, {198, 51, 100, 20}, "admin", "", &empty));
        QTest::newRow("login, empty password, outside the subnet")
            << empty
            << Hex("FD FD FF FF A3 00 00 1B 7E AA BB CC C6 33 64 14 77 77 01 00 80 00") + Field("admin") +
                   Field("");
        QVERIFY(BuildChangePasswordRequest(7, kMac, kIp, "admin", "old", "New-Secret", &change));
        QTest::newRow("change password")
            << change
            << Hex("FD FD 07 00 A4 00 00 1B 7E AA BB CC C0 00 02 14 77 77 01 00 00 01") + Field("admin") +
                   Field("old") + Field("admin") + Field("New-Secret");
        QByteArray full;
        QVERIFY(BuildLoginRequest(0, kMac, kIp, QString(64, 'u'), QString(64, 'p'), &full));
        QTest::newRow("64-byte texts fill their fields, no terminator")
            << full
            << Hex("FD FD 00 00 A3 00 00 1B 7E AA BB CC C0 00 02 14 77 77 01 00 80 00") +
                   QByteArray(64, 'u') + QByteArray(64, 'p');
    }
    void requests() {
        QFETCH(QByteArray, built);
        QFETCH(QByteArray, expected);
        // Comparing as spaced hex makes a failure show the two datagrams byte by byte, not as raw
        // binary.
        QCOMPARE(built.toHex(' '), expected.toHex(' '));
    }

    // What counts is the converted length: a text that fits in characters may not fit
    // in bytes. Refused, never cut.
    void textsLongerThanTheirField_data() {
        QTest::addColumn<QByteArray>("codePage");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("fits");
        // Worked lengths: 0xFC is two bytes in UTF-8 but one in windows-1252, so 33 of them need
        // 66 bytes in one code page and 33 in the other. U+4E2D is two bytes in Big5, so 33 of
        // them need 66 bytes and exceed the 64-byte field.
        QTest::newRow("65 ASCII") << QByteArray("UTF-8") << QString(65, 'a') << false;
        QTest::newRow("64 ASCII") << QByteArray("UTF-8") << QString(64, 'a') << true;
        QTest::newRow("33 umlauts in UTF-8 are 66 bytes")
            << QByteArray("UTF-8") << QString(33, QChar(0xFC)) << false;
        QTest::newRow("64 umlauts in cp1252 are 64 bytes")
            << QByteArray("windows-1252") << QString(64, QChar(0xFC)) << true;
        QTest::newRow("33 Han in Big5 are 66 bytes")
            << QByteArray("Big5") << QString(33, QChar(0x4E2D)) << false;
    }
    void textsLongerThanTheirField() {
        QFETCH(QByteArray, codePage);
        QFETCH(QString, text);
        QFETCH(bool, fits);
        // The code page decides the byte length of the converted text, so it is set before any
        // request is built.
        Text::OverrideCodePage(codePage);
        // The preset content shows whether a refused build wrote anything: the else branch expects
        // it unchanged after all four refused calls.
        QByteArray out = "untouched";
        // The text is tried in each of the four field positions, and all must agree with fits.
        QCOMPARE(BuildLoginRequest(1, kMac, kIp, "admin", text, &out), fits);
        QCOMPARE(BuildLoginRequest(1, kMac, kIp, text, "pw", &out), fits);
        QCOMPARE(BuildChangePasswordRequest(1, kMac, kIp, "admin", text, "new", &out), fits);
        QCOMPARE(BuildChangePasswordRequest(1, kMac, kIp, "admin", "old", text, &out), fits);
        if (fits) {
            // out holds the last build, the change-password request whose new password is the
            // text, so its field must equal the text converted in the same code page.
            QCOMPARE(out.mid(kNewPasswordOffset, 64), Text::ToAnsi(text));
        } else {
            QCOMPARE(out, QByteArray("untouched"));
        }
        Text::OverrideCodePage({});
    }

    void searchReplies_data() {
        QTest::addColumn<QByteArray>("datagram");
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QString>("mac");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("port");

        // "whole" is the 334-byte reply with every field present; "longer than the image" pads it
        // to 1024 bytes with 'x' behind byte 334.
        QTest::newRow("whole") << Reply(334, "VQR-7410", "Lobby") << "192.0.2.20"
                               << "00:1b:7e:aa:bb:cc"
                               << "VQR-7410"
                               << "Lobby" << 8080;
        QTest::newRow("longer than the image")
            << Reply(1024, "VQR-7410", "Lobby").replace(334, 690, QByteArray(690, 'x')) << "192.0.2.20"
            << "00:1b:7e:aa:bb:cc"
            << "VQR-7410"
            << "Lobby" << 8080;
        QTest::newRow("address 0.0.0.0 is kept")
            << Reply(334, "VQR-7410", "Lobby", Hex("00 00 00 00 50 00")) << "0.0.0.0"
            << "00:1b:7e:aa:bb:cc"
            << "VQR-7410"
            << "Lobby" << 80;
        QTest::newRow("cut inside the name") << Reply(240, "VQR-7410", "Stockroom-north-wing") << "0.0.0.0"
                                             << "00:1b:7e:aa:bb:cc"
                                             << "VQR-7410"
                                             << "Stockroom-nort" << 0;
        // At 295 bytes only the port's first byte, 0x90 of 90 1F, is present, so the port reads as
        // 0x90; the whole pair gives 0x1F90 = 8080.
        QTest::newRow("cut inside the port") << Reply(295, "VQR-7410", "Lobby") << "192.0.2.20"
                                             << "00:1b:7e:aa:bb:cc"
                                             << "VQR-7410"
                                             << "Lobby" << 0x90;
        // At 155 bytes the model keeps 5 characters, "VQR-7". The MAC at 220 lies beyond the end
        // and reads as all zeros.
        QTest::newRow("cut inside the model") << Reply(155, "VQR-7410", "Lobby") << "0.0.0.0"
                                              << "00:00:00:00:00:00"
                                              << "VQR-7"
                                              << "" << 0;
        QTest::newRow("header only") << Reply(22, "VQR-7410", "Lobby") << "0.0.0.0"
                                     << "00:00:00:00:00:00"
                                     << ""
                                     << "" << 0;
        QTest::newRow("empty") << QByteArray() << "0.0.0.0"
                               << "00:00:00:00:00:00"
                               << ""
                               << "" << 0;
        // Texts that fill their field end there, not in the MAC or the address behind them.
        QTest::newRow("texts without their zero")
            << Reply(334, QByteArray(70, 'M'), QByteArray(64, 'N')) << "192.0.2.20"
            << "00:1b:7e:aa:bb:cc" << QString(70, 'M') << QString(64, 'N') << 8080;
        QTest::newRow("garbage") << QByteArray(334, char(0x7F)) << "127.127.127.127"
                                 << "7f:7f:7f:7f:7f:7f" << QString(70, QChar(0x7F))
                                 << QString(64, QChar(0x7F)) << 0x7F7F;
    }
    void searchReplies() {
        QFETCH(QByteArray, datagram);
        QFETCH(QString, ip);
        QFETCH(QString, mac);
        QFETCH(QString, model);
        QFETCH(QString, name);
        QFETCH(int, port);
        // windows-1252 is fixed here so the texts decode the same way whatever code page the
        // machine uses.
        Text::OverrideCodePage("windows-1252");
        // The record is read from an exact-size heap copy, not from the QByteArray, so a read past
        // the datagram's length lands outside the allocation.
        const auto exact = ExactCopy(datagram);
        const RecorderRecord r = RecorderRecord::FromDatagram(exact.get(), int(datagram.size()), 3);
        QCOMPARE(r.IpText(), ip);
        QCOMPARE(r.MacText(), mac);
        QCOMPARE(r.ModelText(), model);
        QCOMPARE(r.NameText(), name);
        QCOMPARE(int(r.HttpPort()), port);
        QCOMPARE(r.length, int(datagram.size()));
        QCOMPARE(r.interfaceIndex, 3);
        // The image keeps the first min(length, kRecordImageSize) bytes unchanged; the loop below
        // checks that every byte after them is zero.
        const int kept = std::min<int>(int(datagram.size()), kRecordImageSize);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(r.image.data()), kept), datagram.left(kept));
        for (size_t i = size_t(kept); i < r.image.size(); ++i)
            QCOMPARE(r.image[i], uint8_t(0));
        Text::OverrideCodePage({});
    }

    void commandReplies_data() {
        QTest::addColumn<int>("awaited");
        QTest::addColumn<QByteArray>("datagram");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<uint>("loginId");
        // The outcomes are compared as ints so one column can hold all three ReplyOutcome values.
        const int ignore = int(ReplyOutcome::Ignore), accepted = int(ReplyOutcome::Accepted),
                  refused = int(ReplyOutcome::Refused);
        // The shared 16 bytes of a reply header: login replies carry A3 and change-password
        // replies A4 at byte 4. The two status bytes follow them.
        const QByteArray login = Hex("FD FD 05 00 A3 00 00 1B 7E AA BB CC C0 00 02 14");
        const QByteArray change = Hex("FD FD 05 00 A4 00 00 1B 7E AA BB CC C0 00 02 14");
        const QByteArray tail = Hex("01 00 04 00");
        // In these rows the login identifier comes after the status and tail, low byte first: 04
        // 03 02 01 reads as 0x01020304, and a lone 07 reads as 7.
        QTest::newRow("login accepted")
            << int(kLogin) << login + Hex("00 00") + tail + Hex("04 03 02 01") << accepted << 0x01020304u;
        QTest::newRow("login accepted, identifier 0")
            << int(kLogin) << login + Hex("00 00") + tail + Hex("00 00 00 00") << accepted << 0u;
        QTest::newRow("login accepted, identifier cut short")
            << int(kLogin) << login + Hex("00 00") + tail + Hex("07") << accepted << 7u;
        // A refused login still writes the identifier, as 0. The change-password rows and every
        // Ignore row leave the preset 99 in place.
        QTest::newRow("login refused")
            << int(kLogin) << login + Hex("01 00") + tail + Hex("04 03 02 01") << refused << 0u;
        QTest::newRow("password changed")
            << int(kChangePassword) << change + Hex("00 00 01 00 00 00") << accepted << 99u;
        // A change-password status of 05 00 counts as refused, as 01 00 does for login.
        QTest::newRow("password change refused")
            << int(kChangePassword) << change + Hex("05 00 01 00 00 00") << refused << 99u;
        QTest::newRow("reply to the other command")
            << int(kChangePassword) << login + Hex("00 00") + tail + Hex("04 03 02 01") << ignore << 99u;
        // The text "yesno" is refused both bare and padded with zeros to 22 bytes.
        QTest::newRow("yesno") << int(kLogin) << QByteArray("yesno") << refused << 99u;
        QTest::newRow("yesno, padded")
            << int(kChangePassword) << QByteArray("yesno").leftJustified(22, '\0') << refused << 99u;
        // The 16-byte header alone is too short to read and is ignored. So are a search reply,
        // whose command matches neither awaited one, and 40 bytes of 0xEE.
        QTest::newRow("shorter than a header") << int(kLogin) << login << ignore << 99u;
        QTest::newRow("empty") << int(kLogin) << QByteArray() << ignore << 99u;
        QTest::newRow("search reply") << int(kLogin) << Reply(334, "VQR-7410", "Lobby") << ignore << 99u;
        QTest::newRow("garbage") << int(kLogin) << QByteArray(40, char(0xEE)) << ignore << 99u;
    }
    void commandReplies() {
        QFETCH(int, awaited);
        QFETCH(QByteArray, datagram);
        QFETCH(int, outcome);
        QFETCH(uint, loginId);
        const auto exact = ExactCopy(datagram);
        // Starts at 99, so each row shows whether ReadCommandReply wrote the identifier.
        uint32_t id = 99;
        QCOMPARE(int(ReadCommandReply(uint16_t(awaited), exact.get(), int(datagram.size()), &id)), outcome);
        QCOMPARE(id, uint32_t(loginId));
    }

    // What the simulated recorders send and read, against the same layout.
    void recorderSide() {
        SearchReply fields;
        fields.model = "VQR-7410";
        fields.mac = kMac;
        fields.name = "Lobby";
        fields.ip = kIp;
        fields.httpPort = 8080;
        // The reply from the simulated recorder must match the hand-written header byte for byte.
        // After the header it must match the independent Reply writer.
        const QByteArray reply = BuildSearchReply(fields);
        QCOMPARE(reply.left(kHeaderSize).toHex(' '),
                 Hex("FD FD 00 00 A1 00 00 1B 7E AA BB CC C0 00 02 14 00 00 01 00 38 01").toHex(' '));
        QCOMPARE(reply.mid(kHeaderSize).toHex(' '),
                 Reply(334, "VQR-7410", "Lobby").mid(kHeaderSize).toHex(' '));

        QByteArray request;
        QVERIFY(BuildChangePasswordRequest(9, kMac, kIp, "admin", "old", "new", &request));
        CommandRequest read;
        QVERIFY(ReadCommandRequest(request.constData(), int(request.size()), &read));
        QCOMPARE(read.header.command, kChangePassword);
        QCOMPARE(read.header.sequence, uint16_t(9));
        QVERIFY(read.header.mac == kMac && read.header.ip == kIp);
        QCOMPARE(read.user, QByteArray("admin"));
        QCOMPARE(read.password, QByteArray("old"));
        QCOMPARE(read.userAgain, QByteArray("admin"));
        QCOMPARE(read.newPassword, QByteArray("new"));
        // One byte short of kChangePasswordSize, the request is refused.
        QVERIFY(!ReadCommandRequest(request.constData(), kChangePasswordSize - 1, &read));

        Header h;
        QVERIFY(ReadHeader(request.constData(), int(request.size()), &h));
        // The reply keeps the request's sequence (09 00), MAC and address. For change-password the
        // identifier 0x0A0B0C0D appears nowhere in the bytes. Once the command is switched to
        // login, the reply carries status 01 00 and four zero identifier bytes after the tail.
        QCOMPARE(BuildCommandReply(h, 0, 0x0A0B0C0D).toHex(' '),
                 Hex("FD FD 09 00 A4 00 00 1B 7E AA BB CC C0 00 02 14 00 00 01 00 00 00").toHex(' '));
        h.command = kLogin;
        QCOMPARE(
            BuildCommandReply(h, 1, 0).toHex(' '),
            Hex("FD FD 09 00 A3 00 00 1B 7E AA BB CC C0 00 02 14 01 00 01 00 04 00 00 00 00 00").toHex(' '));
    }

    void addressTexts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("ip") << "192.0.2.20" << true << Hex("c0 00 02 14");
        QTest::newRow("ip zeros") << "0.0.0.0" << true << Hex("00 00 00 00");
        QTest::newRow("ip max") << "255.255.255.255" << true << Hex("ff ff ff ff");
        QTest::newRow("ip octet too big") << "192.0.2.256" << false << QByteArray();
        QTest::newRow("ip three fields") << "192.0.2" << false << QByteArray();
        QTest::newRow("ip sign") << "192.0.+2.1" << false << QByteArray();
        QTest::newRow("ip empty field") << "192..2.1" << false << QByteArray();
        QTest::newRow("mac") << "00:1b:7e:aa:bb:cc" << true << Hex("00 1b 7e aa bb cc");
        QTest::newRow("mac upper case") << "00:1B:7E:AA:BB:CC" << true << Hex("00 1b 7e aa bb cc");
        QTest::newRow("mac five pairs") << "00:1b:7e:aa:bb" << false << QByteArray();
        QTest::newRow("mac not hex") << "00:1b:7e:aa:bb:zz" << false << QByteArray();
        QTest::newRow("mac with spaces") << "00:1b:7e:aa:bb: c" << false << QByteArray();
        QTest::newRow("mac dashes") << "00-1b-7e-aa-bb-cc" << false << QByteArray();
    }
    void addressTexts() {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(QByteArray, bytes);
        Ipv4Bytes ip{};
        MacBytes mac{};
        // A text holding a colon is tested as a MAC, any other text as an IPv4 address.
        if (!text.contains(':')) {
            QCOMPARE(ParseIpText(text, &ip), ok);
            if (ok) {
                QCOMPARE(QByteArray(reinterpret_cast<const char*>(ip.data()), 4), bytes);
                // A text that parses must print back the same, so these rows are already in
                // canonical form.
                QCOMPARE(IpText(ip), text);
            }
        } else {
            QCOMPARE(ParseMacText(text, &mac), ok);
            if (ok) {
                QCOMPARE(QByteArray(reinterpret_cast<const char*>(mac.data()), 6), bytes);
                // MAC texts print in lower case, so upper-case input is compared lower-cased.
                QCOMPARE(MacText(mac), text.toLower());
            }
        }
    }

    // One thread pushes while another pops: every buffer comes out once, in order.
    void queueAcrossThreads() {
        CDataQueue queue;
        constexpr int kCount = 20000;
        // The producer pushes 0..19999 as decimal texts while this thread polls Pop without
        // waiting. A false Pop just retries, so the loop ends only after each number has come out
        // once, in order.
        std::thread producer([&] {
            for (int i = 0; i < kCount; ++i)
                queue.Push(QByteArray::number(i));
        });
        int next = 0;
        QByteArray buffer;
        while (next < kCount) {
            if (queue.Pop(&buffer)) {
                QCOMPARE(buffer.toInt(), next);
                ++next;
            }
        }
        producer.join();
        // Once the producer has joined and all items are taken, the queue must report empty. Clear
        // must then drop items pushed afterwards.
        QVERIFY(!queue.Pop(&buffer));
        QCOMPARE(queue.Count(), 0);
        queue.Push("a");
        queue.Push("b");
        QCOMPARE(queue.Count(), 2);
        queue.Clear();
        QCOMPARE(queue.Count(), 0);
        QVERIFY(!queue.Pop(&buffer));
    }
};

// Builds a main that runs the slots with a console application object.
QTEST_GUILESS_MAIN(TestDiscoveryProtocol)
#include "tst_discoveryprotocol.moc"
