// What the recorder search page lists and which rows it marks as unreachable, the
// addresses a user may type, the administrator password rule, and what the recorder's
// answer to the password page means: tables over the plain functions beside the pages.

#include "DatagramCommand.h"
#include "DiscoveryProtocol.h"
#include "RecorderListing.h"
#include "RecorderPassword.h"

#include <QTest>

namespace {
using RecorderListing::Problem;

// One search reply as a table row; the model defaults to the one the listing keeps, so rows name
// it only when it differs.
struct Reply {
    const char* ip;
    const char* mac;
    const char* model = "VQR-7410";
    int heardOn = 0; // the computer's address (endpoint) that heard it
    // Marks a reply to a query sent to the recorder's own address; the rows show such a recorder
    // is not flagged as outside.
    bool directed = false;
};

// Encodes each reply into real datagram bytes with BuildSearchReply and reads them back with
// FromDatagram, so the listing is tested through the wire format; records keep the order of the
// replies, which row.record indexes.
std::vector<RecorderRecord> Records(const QList<Reply>& replies) {
    std::vector<RecorderRecord> records;
    for (const Reply& r : replies) {
        Discovery::SearchReply fields;
        fields.model = r.model;
        // The parse results are not checked; every text in the tables is a well-formed address.
        Discovery::ParseIpText(QString::fromLatin1(r.ip), &fields.ip);
        Discovery::ParseMacText(QString::fromLatin1(r.mac), &fields.mac);
        const QByteArray bytes = Discovery::BuildSearchReply(fields);
        RecorderRecord record = RecorderRecord::FromDatagram(bytes.constData(), int(bytes.size()), r.heardOn);
        // directed is set on the parsed record itself, after FromDatagram.
        record.directed = r.directed;
        records.push_back(record);
    }
    return records;
}

// One row as the table writes it: "address problem detail".
QString RowText(const RecorderListing::Row& row) {
    // Indexed by int(row.problem); the rows read Problem::None as "ok", and the other three names
    // must keep the enum's order.
    static const char* names[] = {"ok", "conflict", "link-local", "outside"};
    QString text = row.address + QLatin1Char(' ') + QLatin1String(names[int(row.problem)]);
    // A row with no detail ends after the problem name, with no trailing blank.
    if (!row.detail.isEmpty()) text += QLatin1Char(' ') + row.detail;
    return text;
}

// Two addresses on one interface and one /24; as in every table, the last field is the prefix
// length, and 0 means no subnet is known.
const std::vector<LocalIPv4> kTwoAddresses{{"192.0.2.10", "vqr0", 2, 24}, {"192.0.2.11", "vqr0", 2, 24}};
} // namespace

// Declared so QTest can hold these types in table columns.
Q_DECLARE_METATYPE(QList<Reply>)
Q_DECLARE_METATYPE(std::vector<LocalIPv4>)

class TestRecorderChoice : public QObject {
    Q_OBJECT
private slots:
    void listing_data() {
        QTest::addColumn<QList<Reply>>("replies");
        QTest::addColumn<std::vector<LocalIPv4>>("locals");
        QTest::addColumn<QStringList>("rows");
        // withoutAddress is the count the listing reports of recorders left out for answering with
        // 0.0.0.0.
        QTest::addColumn<int>("withoutAddress");

        const std::vector<LocalIPv4> one{{"192.0.2.10", "vqr0", 2, 24}};
        // Only replies whose model equals the kept one appear, and the rows keep the order of the
        // replies.
        QTest::newRow("two of the model, one of another")
            << QList<Reply>{{"192.0.2.20", "00:1b:7e:00:00:20"},
                            {"192.0.2.21", "00:1b:7e:00:00:21", "VQR-2200"},
                            {"192.0.2.22", "00:1b:7e:00:00:22"}}
            << one << QStringList{"192.0.2.20 ok", "192.0.2.22 ok"} << 0;
        // A model differing in case, or by a trailing blank, keeps a reply out.
        QTest::newRow("model compared exactly")
            << QList<Reply>{{"192.0.2.20", "00:1b:7e:00:00:20", "vqr-7410"},
                            {"192.0.2.21", "00:1b:7e:00:00:21", "VQR-7410 "}}
            << one << QStringList{} << 0;
        // Worked count: two replies from one MAC of the kept model and one of another model, all
        // without address, give no row and withoutAddress 1.
        QTest::newRow("0.0.0.0 left out and counted once per recorder")
            << QList<Reply>{{"0.0.0.0", "00:1b:7e:00:00:20", "VQR-7410", 0},
                            {"0.0.0.0", "00:1b:7e:00:00:20", "VQR-7410", 1},
                            {"0.0.0.0", "00:1b:7e:00:00:21", "VQR-2200"}}
            << kTwoAddresses << QStringList{} << 1;
        // Replies are merged by MAC, so four replies from two recorders make two rows.
        QTest::newRow("heard on two addresses: listed once")
            << QList<Reply>{{"192.0.2.20", "00:1b:7e:00:00:20", "VQR-7410", 0},
                            {"192.0.2.21", "00:1b:7e:00:00:21", "VQR-7410", 0},
                            {"192.0.2.20", "00:1b:7e:00:00:20", "VQR-7410", 1},
                            {"192.0.2.21", "00:1b:7e:00:00:21", "VQR-7410", 1}}
            << kTwoAddresses << QStringList{"192.0.2.20 ok", "192.0.2.21 ok"} << 0;
        // One directed reply among the two is enough for the merged row to be ok, though the
        // address lies in neither local /24.
        QTest::newRow("heard twice, once asked by its address: reachable")
            << QList<Reply>{{"203.0.113.9", "00:1b:7e:00:00:50", "VQR-7410", 0},
                            {"203.0.113.9", "00:1b:7e:00:00:50", "VQR-7410", 1, true}}
            << kTwoAddresses << QStringList{"203.0.113.9 ok"} << 0;
        QTest::newRow("another subnet: the network of the address that heard it")
            << QList<Reply>{{"198.51.100.20", "00:1b:7e:00:00:30", "VQR-7410", 1}}
            << std::vector<LocalIPv4>{{"10.1.2.3", "eth0", 2, 8}, {"192.0.2.11", "eth1", 3, 24}}
            << QStringList{"198.51.100.20 outside 192.0.2.0/24"} << 0;
        // Heard on the /24 address, yet inside the /8 of the other one, so the row is ok: any
        // local subnet counts, not only the one that heard it.
        QTest::newRow("a subnet of any address is ours")
            << QList<Reply>{{"10.200.0.5", "00:1b:7e:00:00:30"}}
            << std::vector<LocalIPv4>{{"192.0.2.10", "eth0", 2, 24}, {"10.1.2.3", "eth1", 3, 8}}
            << QStringList{"10.200.0.5 ok"} << 0;
        // A link-local recorder is flagged when no local address is link-local; the next row shows
        // one that is clears it.
        QTest::newRow("link-local recorder") << QList<Reply>{{"169.254.7.9", "00:1b:7e:00:00:31"}} << one
                                             << QStringList{"169.254.7.9 link-local"} << 0;
        QTest::newRow("link-local on both sides is reachable")
            << QList<Reply>{{"169.254.7.9", "00:1b:7e:00:00:31"}}
            << std::vector<LocalIPv4>{{"169.254.40.2", "eth0", 2, 16}} << QStringList{"169.254.7.9 ok"} << 0;
        // Two MACs of the kept model share one address, so both rows are conflicts, and each row's
        // detail is the other MAC.
        QTest::newRow("two MACs, one address: both marked, each names the other")
            << QList<Reply>{{"192.0.2.30", "00:1b:7e:00:00:41"},
                            {"192.0.2.30", "00:1b:7e:00:00:42", "VQC-9924"},
                            {"192.0.2.30", "00:1b:7e:00:00:42", "VQR-7410"}}
            << one
            << QStringList{"192.0.2.30 conflict 00:1b:7e:00:00:42", "192.0.2.30 conflict 00:1b:7e:00:00:41"}
            << 0;
        QTest::newRow("asked by its address: another subnet is no problem")
            << QList<Reply>{{"203.0.113.9", "00:1b:7e:00:00:50", "VQR-7410", 0, true}}
            << std::vector<LocalIPv4>{{"192.0.2.10", "vqr0", 2, 24}} << QStringList{"203.0.113.9 ok"} << 0;
        // With prefix 0 no subnet test is made and the row is ok.
        QTest::newRow("no subnet known: nothing said")
            << QList<Reply>{{"198.51.100.20", "00:1b:7e:00:00:30"}}
            << std::vector<LocalIPv4>{{"192.0.2.10", "vqr0", 2, 0}} << QStringList{"198.51.100.20 ok"} << 0;
    }
    // Besides the row texts, each row's mac must equal the MacText of the record its index points
    // at.
    void listing() {
        QFETCH(QList<Reply>, replies);
        QFETCH(std::vector<LocalIPv4>, locals);
        QFETCH(QStringList, rows);
        QFETCH(int, withoutAddress);
        const std::vector<RecorderRecord> records = Records(replies);
        const RecorderListing::Listing listing = RecorderListing::Build(records, locals);
        QStringList got;
        for (const RecorderListing::Row& row : listing.rows) {
            got << RowText(row);
            QCOMPARE(row.mac, records[size_t(row.record)].MacText());
        }
        QCOMPARE(got, rows);
        QCOMPARE(listing.withoutAddress, withoutAddress);
    }

    // A recorder heard on two of the computer's addresses keeps the reply that came in on
    // the address whose subnet holds it: commands to it go out from there.
    void listingKeepsTheReplyFromItsSubnet() {
        // The recorder lies only in the /24 of the second address; of its three replies, heard on
        // 0, 1 and 0, the row must keep record 1, neither the first nor the last.
        const std::vector<LocalIPv4> locals{{"10.1.2.3", "eth0", 2, 8}, {"192.0.2.11", "eth1", 3, 24}};
        const std::vector<RecorderRecord> records = Records({{"192.0.2.20", "00:1b:7e:00:00:20", "VQR-7410", 0},
                                                             {"192.0.2.20", "00:1b:7e:00:00:20", "VQR-7410", 1},
                                                             {"192.0.2.20", "00:1b:7e:00:00:20", "VQR-7410", 0}});
        const RecorderListing::Listing listing = RecorderListing::Build(records, locals);
        QCOMPARE(listing.rows.size(), size_t(1));
        QCOMPARE(listing.rows.front().record, 1);
        QCOMPARE(listing.rows.front().problem, Problem::None);
    }

    void typedAddresses_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("address") << "192.168.1.20" << true;
        QTest::newRow("blanks around") << " 10.0.0.7 " << true;
        QTest::newRow("three fields") << "192.168.1" << false;
        QTest::newRow("five fields") << "192.168.1.2.3" << false;
        QTest::newRow("field above 255") << "192.168.1.256" << false;
        QTest::newRow("host name") << "recorder.local" << false;
        QTest::newRow("IPv6") << "fe80::1" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("no address") << "0.0.0.0" << false;
        QTest::newRow("broadcast") << "255.255.255.255" << false;
        QTest::newRow("loopback") << "127.0.0.1" << false;
        QTest::newRow("multicast") << "239.1.2.3" << false;
    }
    void typedAddresses() {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QCOMPARE(RecorderListing::IsDeviceAddress(text), accepted);
    }

    // By the rows, the rule is 6 to 31 characters, each an ASCII letter or digit.
    void passwordRule_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("obeys");
        QTest::newRow("6 characters") << "abc123" << true;
        QTest::newRow("31 characters") << QString(31, 'a') << true;
        // 3 + 28 = 31 characters, the longest accepted.
        QTest::newRow("31 letters and digits, mixed case") << "Ab3" + QString(28, '9') << true;
        QTest::newRow("32 characters") << QString(32, 'a') << false;
        QTest::newRow("5 characters") << "abc12" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("digits only") << "123456" << true;
        QTest::newRow("a blank") << "abc 123" << false;
        QTest::newRow("an underscore") << "abc_123" << false;
        // Letters and digits outside ASCII are refused, such as this accented letter and the
        // full-width digit below.
        QTest::newRow("an accented letter") << QString::fromUtf8("abc\u00e9123") << false;
        QTest::newRow("a full-width digit") << QString::fromUtf8("abc\uff1123") << false;
    }
    void passwordRule() {
        QFETCH(QString, password);
        QFETCH(bool, obeys);
        QCOMPARE(RecorderPassword::ObeysRule(password), obeys);
    }

    // Creating: only outcome 1 is Accepted and all else is SetFailed. Logging in: 1 is Accepted,
    // kRefused or any other identifier is Refused, and timed out, waiting or not sent is NoAnswer.
    void verdicts_data() {
        using V = RecorderPassword::Verdict;
        QTest::addColumn<bool>("create");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("verdict");
        QTest::newRow("set") << true << 1 << int(V::Accepted);
        QTest::newRow("set refused") << true << int(DatagramCommand::kRefused) << int(V::SetFailed);
        QTest::newRow("set timed out") << true << int(DatagramCommand::kTimedOut) << int(V::SetFailed);
        QTest::newRow("set not sent") << true << int(RecorderPassword::kNotSent) << int(V::SetFailed);
        QTest::newRow("login as administrator") << false << 1 << int(V::Accepted);
        QTest::newRow("login refused") << false << int(DatagramCommand::kRefused) << int(V::Refused);
        // Identifier 2 is a login the recorder accepted, yet it is judged Refused, since only 1
        // counts.
        QTest::newRow("login as another identifier") << false << 2 << int(V::Refused);
        QTest::newRow("login timed out") << false << int(DatagramCommand::kTimedOut) << int(V::NoAnswer);
        QTest::newRow("login still waiting") << false << int(DatagramCommand::kWaiting) << int(V::NoAnswer);
        QTest::newRow("login not sent") << false << int(RecorderPassword::kNotSent) << int(V::NoAnswer);
    }
    void verdicts() {
        QFETCH(bool, create);
        QFETCH(int, outcome);
        QFETCH(int, verdict);
        // Judge returns the enum, cast to int to match the column.
        QCOMPARE(int(RecorderPassword::Judge(create, outcome)), verdict);
    }
};

QTEST_GUILESS_MAIN(TestRecorderChoice)
#include "tst_recorderchoice.moc"
