// The recorder's reply format: one table over how lines become keys and values, the
// comma lists read by position, the whole-line reading of camera replies and the C
// library's integer rule. Plus the encoding of query values and of the cloud requests.

#include "CloudRequests.h"
#include "RecorderReply.h"
#include "Text.h"
#include "UrlEncoding.h"

#include <QTest>

#include <climits>

// The slots check RecorderReply's key=value lookup, Item/Items splitting, Lines and ToInt, then
// UrlEncoding and the Cloud request helpers. Several of them depend on the process-wide code page
// set through Text::OverrideCodePage.
class TestRecorderReply : public QObject {
    Q_OBJECT
private slots:
    // cleanup runs after every test function, so a code page set by one test cannot change how the
    // next one decodes or encodes. queryValues passes the same empty name at its end.
    void cleanup() { Text::OverrideCodePage(QByteArray()); }

    void lookup_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<bool>("has");
        QTest::addColumn<QString>("value");

        // A multi-line reply with keys at the start, middle and end, used by the first three rows.
        const QByteArray storage = "type=1\r\ndevicename=sda\r\nmodelname=WDC WD10\r\nusedpartition=0\r\n"
                                   "plug=1\r\nready=1\r\npartitioninfo0=sda1,ext4,931,12,0,2\r\n";
        QTest::newRow("key in the middle") << storage << QByteArray("usedpartition") << true << "0";
        QTest::newRow("last line") << storage << QByteArray("partitioninfo0") << true
                                   << "sda1,ext4,931,12,0,2";
        QTest::newRow("value keeps blanks") << storage << QByteArray("modelname") << true << "WDC WD10";
        // A line splits at its first '=', so later '=' signs stay in the value.
        QTest::newRow("split at the first =")
            << QByteArray("url=http://x/?a=1&b=2\r\n") << QByteArray("url") << true << "http://x/?a=1&b=2";
        // When a key repeats, the first line holding it wins.
        QTest::newRow("first exact match wins")
            << QByteArray("status=1\r\nstatus=2\r\n") << QByteArray("status") << true << "1";
        // Keys must match exactly and case-sensitively: "Status" is skipped, and "statusx" or
        // "xstatus" is never "status".
        QTest::newRow("keys are case-sensitive")
            << QByteArray("Status=9\r\nstatus=3\r\n") << QByteArray("status") << true << "3";
        QTest::newRow("a longer key is another key")
            << QByteArray("statusx=1\r\nxstatus=2\r\n") << QByteArray("status") << false << "";
        // Nothing is trimmed, so blanks are part of both key and value: the key " k " finds " v ".
        QTest::newRow("blanks belong to key and value")
            << QByteArray(" k = v \r\n") << QByteArray(" k ") << true << " v ";
        // Lines without '=' are skipped, not read as a key with an empty value.
        QTest::newRow("lines without = are ignored")
            << QByteArray("Access Error\r\nstatus\r\nstatus=5\r\n") << QByteArray("status") << true << "5";
        // A key with an empty value is present and yields empty, non-null text. An absent key also
        // yields empty text, so only Has tells the two apart.
        QTest::newRow("empty value is present")
            << QByteArray("a=1\r\nemail=\r\n") << QByteArray("email") << true << "";
        // An empty key matches a line that starts with '='.
        QTest::newRow("empty key") << QByteArray("=v\r\n") << QByteArray("") << true << "v";
        QTest::newRow("missing key") << QByteArray("a=1\r\n") << QByteArray("b") << false << "";
        QTest::newRow("empty reply") << QByteArray() << QByteArray("a") << false << "";
        QTest::newRow("no line end after the last line")
            << QByteArray("a=1\r\nb=2") << QByteArray("b") << true << "2";
        // A lone LF ends a line. A CR is dropped only before the LF, so a CR inside a line stays
        // in the value.
        QTest::newRow("bare LF ends a line too")
            << QByteArray("a=1\nb=2\n") << QByteArray("a") << true << "1";
        QTest::newRow("blank lines") << QByteArray("\r\n\r\na=1\r\n\r\n") << QByteArray("a") << true << "1";
        QTest::newRow("a lone CR stays in the value")
            << QByteArray("a=x\ry\r\n") << QByteArray("a") << true << "x\ry";
        // The bytes are decoded in the code page the test sets, here UTF-8.
        QTest::newRow("8-bit text") << QByteArray("name=Caf\xc3\xa9 Nord\r\n") << QByteArray("name") << true
                                    << QString::fromUtf8("Café Nord");
    }
    void lookup() {
        QFETCH(QByteArray, reply);
        QFETCH(QByteArray, key);
        QFETCH(bool, has);
        QFETCH(QString, value);
        // The code page must be set before the reply is read, because values are decoded with it.
        Text::OverrideCodePage("UTF-8");
        const RecorderReply r(reply);
        QCOMPARE(r.Has(key), has);
        const QString got = r.Value(key);
        QCOMPARE(got, value);
        QVERIFY(!got.isNull()); // null text means failure to the pages; a value never is
    }

    // The same bytes read in the Western code page the Windows recorders use.
    void valuesInTheCodePage() {
        // The same é is expected from a single byte here, which shows that Value decodes with the
        // overridden code page rather than always as UTF-8.
        Text::OverrideCodePage("windows-1252");
        const RecorderReply r(QByteArray("name=Caf\xe9\r\n"));
        QCOMPARE(r.Value("name"), QString::fromUtf8("Café"));
    }

    // Item splits text at every separator and returns the piece at index. Empty pieces keep their
    // place, and an index out of range, negative included, gives empty, non-null text.
    void items_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("item");
        QTest::newRow("sixth item") << "sda1,ext4,931,12,0,2"
                                    << "," << 5 << "2";
        QTest::newRow("first item") << "sda1,ext4"
                                    << "," << 0 << "sda1";
        QTest::newRow("empty item kept in place") << "a,,c"
                                                  << "," << 1 << "";
        QTest::newRow("item after an empty one") << "a,,c"
                                                 << "," << 2 << "c";
        QTest::newRow("beyond the end") << "a,b"
                                        << "," << 2 << "";
        QTest::newRow("far beyond the end") << "a"
                                            << "," << 40 << "";
        QTest::newRow("negative index") << "a"
                                        << "," << -1 << "";
        // A multi-character separator splits only at the whole "\r\n", so the comma inside "two,
        // 2" stays in the piece.
        QTest::newRow("CR LF separator") << "one\r\ntwo, 2\r\n"
                                         << "\r\n"
                                         << 1 << "two, 2";
        QTest::newRow("no separator at all") << "whole"
                                             << "," << 0 << "whole";
    }
    void items() {
        QFETCH(QString, text);
        QFETCH(QString, separator);
        QFETCH(int, index);
        QFETCH(QString, item);
        const QString got = RecorderReply::Item(text, separator, index);
        QCOMPARE(got, item);
        QVERIFY(!got.isNull());
        // Items is compared only for indexes in range, because at() needs a valid index. Within
        // that range, Item and Items must agree.
        if (index >= 0 && index < RecorderReply::Items(text, separator).size())
            QCOMPARE(RecorderReply::Items(text, separator).at(index), item);
    }

    // Camera replies: every non-empty line whole, "=" and ";" included.
    void lines() {
        // The blank line between the two camera lines is dropped, "last" is kept without a line
        // end, and '=' and ';' never split a line.
        const QByteArray reply = "0;192.0.2.40;a=b;X;M;admin;;;1\r\n\r\n1;192.0.2.41:8080;h;X;M;;;;0\r\nlast";
        // The views point into reply, so reply must stay alive while the vector is used.
        const std::vector<QByteArrayView> lines = RecorderReply::Lines(reply);
        QCOMPARE(lines.size(), size_t(3));
        QCOMPARE(lines[0].toByteArray(), QByteArray("0;192.0.2.40;a=b;X;M;admin;;;1"));
        QCOMPARE(lines[1].toByteArray(), QByteArray("1;192.0.2.41:8080;h;X;M;;;;0"));
        QCOMPARE(lines[2].toByteArray(), QByteArray("last"));
        QVERIFY(RecorderReply::Lines("\r\n\r\n").empty());
    }

    // ToInt skips leading blanks, takes one sign and reads digits up to the first other character.
    // No digits gives 0, and values beyond int saturate to INT_MAX or INT_MIN.
    void integers_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("value");
        QTest::newRow("digits") << QByteArray("100") << 100;
        QTest::newRow("digits then text") << QByteArray("42%") << 42;
        QTest::newRow("leading blanks and sign") << QByteArray("  -7x") << -7;
        QTest::newRow("plus sign") << QByteArray("+5") << 5;
        QTest::newRow("no digits") << QByteArray("abc") << 0;
        QTest::newRow("empty") << QByteArray() << 0;
        QTest::newRow("too large") << QByteArray("99999999999") << INT_MAX;
        QTest::newRow("too small") << QByteArray("-99999999999") << INT_MIN;
    }
    void integers() {
        QFETCH(QByteArray, text);
        QFETCH(int, value);
        QCOMPARE(RecorderReply::ToInt(text), value);
        // IntValue on a key must match ToInt on that key's text, so both paths share one integer
        // rule.
        QCOMPARE(RecorderReply(QByteArray("status=") + text + "\r\n").IntValue("status"), value);
    }

    // Query values: the code page's bytes; what would end a value or break the request
    // line is percent-encoded, the rest (a MAC text, "ip:port", an e-mail address) goes
    // as it is written, since a recorder may compare it with its own text undecoded.
    void queryValues_data() {
        // Each row sets the code page that turns the text into bytes before percent-encoding.
        QTest::addColumn<QByteArray>("codePage");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("encoded");
        // '&', '=', '#', '+', '%', blank and '?' are encoded, a blank as %20 rather than '+'.
        // Encoding '%' as %25 stops an existing percent sign being read as an escape.
        QTest::newRow("separators") << QByteArray("UTF-8") << "a&b=c#d+e%f g?h"
                                    << "a%26b%3Dc%23d%2Be%25f%20g%3Fh";
        QTest::newRow("MAC text") << QByteArray("UTF-8") << "00:1b:7e:c0:02:29" << "00:1b:7e:c0:02:29";
        QTest::newRow("ip:port") << QByteArray("UTF-8") << "192.0.2.41:8080" << "192.0.2.41:8080";
        QTest::newRow("e-mail") << QByteArray("UTF-8") << "a.b-c_d~e@example.com" << "a.b-c_d~e@example.com";
        // Characters that may not appear raw in a request line are encoded, while '/', ';', ',',
        // '!', '*', quotes, parentheses, '$' and brackets pass as written.
        QTest::newRow("request line") << QByteArray("UTF-8") << "<\"|\\^`{}>/;,!*'()$[]"
                                      << "%3C%22%7C%5C%5E%60%7B%7D%3E/;,!*'()$[]";
        // Tab, CR, LF and DEL are encoded, so a value cannot end or split the request line.
        QTest::newRow("control") << QByteArray("UTF-8") << "a\tb\r\nc\x7f" << "a%09b%0D%0Ac%7F";
        QTest::newRow("UTF-8") << QByteArray("UTF-8") << QString::fromUtf8("Café") << "Caf%C3%A9";
        // The code page has no byte for the last character, so it becomes '?', which is then
        // encoded as %3F. é becomes its single code-page byte, %E9.
        QTest::newRow("code page") << QByteArray("windows-1252") << QString::fromUtf8("Café 漢")
                                   << "Caf%E9%20%3F";
    }
    void queryValues() {
        QFETCH(QByteArray, codePage);
        QFETCH(QString, text);
        QFETCH(QString, encoded);
        Text::OverrideCodePage(codePage);
        QCOMPARE(UrlEncoding::QueryValue(text), encoded);
        Text::OverrideCodePage({});
    }

    // The three portal bodies: field names, order and the closing CR LF pairs as the
    // portal knows them, every value form-encoded in UTF-8.
    void cloudBodies() {
        // Fields holds every value the three bodies can use, and each body takes only its own
        // fields.
        Cloud::Fields f;
        f.client = "wizard";
        f.wizardVersion = "VQR-7410_2.01.00";
        f.lang = "zh_TW";
        f.email = "a+b@example.com";
        f.password = "p&w=1 %";
        f.passwordVerify = "p&w=1 %";
        f.nameFirst = QString::fromUtf8("Zoë");
        f.nameLast = "O'Neil";
        f.hubidNo = "72000020";
        f.dfp = "ab:cd";
        const QString head = "client=wizard&wizard_version=VQR-7410_2.01.00&lang=zh_TW";
        // Each body is the client/wizard_version/lang head, then the command's fields, then
        // err_count from the third argument, then two CR LF. Unlike QueryValue, form-encoding here
        // also escapes '@', ':' and the apostrophe.
        QCOMPARE(Cloud::Body(Cloud::SignUp, f, 0),
                 head + "&action=sign-up&accept=accept&email=a%2Bb%40example.com&password=p%26w%3D1%20%25"
                        "&password_verify=p%26w%3D1%20%25&name_first=Zo%C3%AB&name_last=O%27Neil&err_count="
                        "0\r\n\r\n");
        QCOMPARE(Cloud::Body(Cloud::SignIn, f, 3),
                 head + "&email=a%2Bb%40example.com&password=p%26w%3D1%20%25&err_count=3\r\n\r\n");
        // Bind sends hubid_no, device_password and dfp instead of the account fields.
        QCOMPARE(Cloud::Body(Cloud::Bind, f, 12),
                 head +
                     "&hubid_no=72000020&device_password=p%26w%3D1%20%25&dfp=ab%3Acd&err_count=12\r\n\r\n");
        QCOMPARE(Cloud::Path(Cloud::SignUp), QStringLiteral("/signin"));
        QCOMPARE(Cloud::Path(Cloud::SignIn), QStringLiteral("/account/?signin"));
        QCOMPARE(Cloud::Path(Cloud::Bind), QStringLiteral("/account/?add"));
        // The CR LF inside the token are removed, so "tok\r\nX: 1" becomes "tokX: 1" within the
        // Cookie line and cannot start a header line of its own.
        QCOMPARE(Cloud::Headers(Cloud::Bind, "tok\r\nX: 1"),
                 QStringLiteral(
                     "Content-Type: application/x-www-form-urlencoded\r\nCookie: orbnest=tokX: 1;\r\n"));
    }

    // CookieValue finds the cookie with the exact name among "; "-separated pairs and returns its
    // value up to the next ';', keeping any '=' after the first.
    void cookie_data() {
        QTest::addColumn<QString>("setCookie");
        QTest::addColumn<QString>("value");
        QTest::newRow("with a path") << "orbnest=abc123; path=/"
                                     << "abc123";
        QTest::newRow("after another cookie") << "lang=en; orbnest=x=y; Secure"
                                              << "x=y";
        // A name that merely contains the cookie's name, or has it as a prefix, does not match, so
        // the result is empty.
        QTest::newRow("a longer name is another cookie") << "orbnest2=no; xorbnest=no"
                                                         << "";
        QTest::newRow("none") << ""
                              << "";
        QTest::newRow("empty value") << "orbnest=; path=/"
                                     << "";
    }
    void cookie() {
        QFETCH(QString, setCookie);
        QFETCH(QString, value);
        QCOMPARE(Cloud::CookieValue(setCookie), value);
    }

    // NextErrCount gives the err_count to send with the next request, starting from before.
    void errCount_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        // SIGNINERR002 adds one, SIGNINERR001 leaves the count alone, "success" resets it to 0,
        // and text with no known marker keeps it.
        QTest::newRow("sign-in refused") << int(Cloud::SignIn) << "result=SIGNINERR002" << 1 << 2;
        QTest::newRow("sign-in unknown account") << int(Cloud::SignIn) << "result=SIGNINERR001" << 1 << 1;
        QTest::newRow("sign-in success") << int(Cloud::SignIn) << "result=success" << 2 << 0;
        QTest::newRow("sign-in no marker") << int(Cloud::SignIn) << "busy" << 2 << 2;
        QTest::newRow("markers are case-sensitive") << int(Cloud::SignIn) << "signinerr002 Success" << 2 << 2;
        QTest::newRow("sign-up refused") << int(Cloud::SignUp) << "SIGNUPERR006" << 0 << 1;
        QTest::newRow("sign-up success") << int(Cloud::SignUp) << "success" << 4 << 0;
        // When an error marker and "success" appear together, the error wins: 0 becomes 1.
        QTest::newRow("bind refused") << int(Cloud::Bind) << "BINDERR002 success" << 0 << 1;
        QTest::newRow("bind success") << int(Cloud::Bind) << "success 72000020 VQR-7410" << 1 << 0;
    }
    void errCount() {
        QFETCH(int, command);
        QFETCH(QString, body);
        QFETCH(int, before);
        QFETCH(int, after);
        // The int column is turned back into Cloud::Command before the call.
        QCOMPARE(Cloud::NextErrCount(Cloud::Command(command), body, before), after);
    }

    void portalHost() {
        // PortalHost drops the scheme, port and path, also works without a scheme, and gives empty
        // text for an empty string.
        QCOMPARE(Cloud::PortalHost("https://192.0.2.80/"), QStringLiteral("192.0.2.80"));
        QCOMPARE(Cloud::PortalHost("https://portal.orbnest.test:8443/x"),
                 QStringLiteral("portal.orbnest.test"));
        QCOMPARE(Cloud::PortalHost("portal.orbnest.test/account"), QStringLiteral("portal.orbnest.test"));
        QCOMPARE(Cloud::PortalHost(""), QString());
    }
};

QTEST_GUILESS_MAIN(TestRecorderReply)
#include "tst_recorderreply.moc"
