// The HTTP client's own pieces: MD5 and Base64 against their published vectors, the
// Digest header against RFC 2617's worked example, challenge reading, request targets
// and the multipart body.

#include "Base64.h"
#include "HttpAuth.h"
#include "HttpGet.h"
#include "Md5.h"
#include "Text.h"

#include <QRegularExpression>
#include <QTest>

using HttpAuth::DigestChallenge;

// Checks the client's HTTP helpers against known values; slots that set a code page rely on
// cleanup to reset it.
class TestHttpAuth : public QObject {
    Q_OBJECT
private slots:
    // Qt calls this after each test, so a code page set by basicHeader or requestTarget never
    // carries into another test.
    void cleanup() { Text::OverrideCodePage(QByteArray()); }

    void md5_data() {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("digest");
        // RFC 1321, appendix A.5
        QTest::newRow("empty") << QByteArray("") << QByteArray("d41d8cd98f00b204e9800998ecf8427e");
        QTest::newRow("a") << QByteArray("a") << QByteArray("0cc175b9c0f1b6a831c399e269772661");
        QTest::newRow("abc") << QByteArray("abc") << QByteArray("900150983cd24fb0d6963f7d28e17f72");
        QTest::newRow("message digest") << QByteArray("message digest")
                                        << QByteArray("f96b697d7cb7938d525a2f31aaf161d0");
        QTest::newRow("alphabet") << QByteArray("abcdefghijklmnopqrstuvwxyz")
                                  << QByteArray("c3fcd3d76192e4007dfb496cca67e13b");
        QTest::newRow("alphanumeric")
            << QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789")
            << QByteArray("d174ab98d277d9f5a5611c2c9f419d9f");
        QTest::newRow("digits")
            << QByteArray("12345678901234567890123456789012345678901234567890123456789012345678901234567890")
            << QByteArray("57edf4a22be3c955ac49da2e2107b67a");
        // Padding edges: 55, 56 and 64 bytes need one, two and two blocks of padding.
        QTest::newRow("55 bytes") << QByteArray(55, 'a') << QByteArray("ef1772b6dff9a122358552954ad0df65");
        QTest::newRow("56 bytes") << QByteArray(56, 'a') << QByteArray("3b0c8ac703f828b04c6c197006d17218");
        QTest::newRow("64 bytes") << QByteArray(64, 'a') << QByteArray("014842d480b571495a4a0363793f7367");
    }
    void md5() {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, digest);
        QCOMPARE(Md5::Hex(input), digest);
    }

    // Fed in uneven pieces, the context gives the digest of the whole message.
    void md5InPieces() {
        Md5 md5;
        const QByteArray piece(1000, 'a');
        // Step goes 1, 14, 27, … and wraps through step % 97 + 13, so it stays between 13 and 109
        // after the first call. That is always within the 1000-byte piece, and the last call is
        // cut to what remains of the million bytes.
        for (int sent = 0, step = 1; sent < 1000000; step = step % 97 + 13) {
            const int n = std::min(step, 1000000 - sent);
            md5.Update(piece.constData(), size_t(n));
            sent += n;
        }
        uint8_t digest[16];
        md5.Final(digest);
        QCOMPARE(QByteArray(reinterpret_cast<char*>(digest), 16).toHex(), QByteArray("7707d6ae4e027c70eea2a935c2296f21"));
    }

    void base64_data() {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("encoded");
        // RFC 4648, section 10
        QTest::newRow("empty") << QByteArray("") << QByteArray("");
        QTest::newRow("f") << QByteArray("f") << QByteArray("Zg==");
        QTest::newRow("fo") << QByteArray("fo") << QByteArray("Zm8=");
        QTest::newRow("foo") << QByteArray("foo") << QByteArray("Zm9v");
        QTest::newRow("foob") << QByteArray("foob") << QByteArray("Zm9vYg==");
        QTest::newRow("fooba") << QByteArray("fooba") << QByteArray("Zm9vYmE=");
        QTest::newRow("foobar") << QByteArray("foobar") << QByteArray("Zm9vYmFy");
        // RFC 2617's Basic example, and bytes that use "+" and "/".
        QTest::newRow("Aladdin") << QByteArray("Aladdin:open sesame") << QByteArray("QWxhZGRpbjpvcGVuIHNlc2FtZQ==");
        // These five bytes map onto the alphabet's last two symbols, so the row checks "+" and "/"
        // as well as one "=" of padding.
        QTest::newRow("high bytes") << QByteArray("\xfb\xff\xbf\x00\x10", 5) << QByteArray("+/+/ABA=");
    }
    void base64() {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, encoded);
        QCOMPARE(Base64::Encode(input), encoded);
    }

    // RFC 2617, section 3.5: the worked example, in this client's header format.
    void digestWorkedExample() {
        DigestChallenge c;
        // The server offers "auth,auth-int"; the header must carry qop="auth", and cnonce, nc and
        // opaque then appear in the fixed order shown.
        QVERIFY(HttpAuth::PickDigest(
            HttpAuth::ParseChallenges({"Digest realm=\"testrealm@host.com\", qop=\"auth,auth-int\", "
                                       "nonce=\"dcd98b7102dd2f0e8b11d0f600bfb0c093\", "
                                       "opaque=\"5ccc069c403ebaf9f0171e9517f40e41\""}),
            c));
        const QByteArray header =
            HttpAuth::DigestHeader(c, "Mufasa", "Circle Of Life", "GET", "/dir/index.html", "0a4f113b", "00000001");
        QCOMPARE(header, QByteArray("Authorization: Digest username=\"Mufasa\",realm=\"testrealm@host.com\","
                                    "nonce=\"dcd98b7102dd2f0e8b11d0f600bfb0c093\",uri=\"/dir/index.html\","
                                    "cnonce=\"0a4f113b\",nc=00000001,algorithm=MD5,"
                                    "response=\"6629fae49393a05397450978507c4ef1\",qop=\"auth\","
                                    "opaque=\"5ccc069c403ebaf9f0171e9517f40e41\""));
    }

    // A server that offers no qop gets the older response form (RFC 2069's example).
    void digestWithoutQop() {
        DigestChallenge c;
        QVERIFY(HttpAuth::PickDigest(
            HttpAuth::ParseChallenges(
                {"Digest realm=\"testrealm@host.com\", nonce=\"dcd98b7102dd2f0e8b11d0f600bfb0c093\""}),
            c));
        // Without a qop the header has no cnonce, nc or qop, even though cnonce and count are
        // passed in, and the response is computed without them.
        const QByteArray header =
            HttpAuth::DigestHeader(c, "Mufasa", "CircleOfLife", "GET", "/dir/index.html", "0a4f113b", "00000001");
        QCOMPARE(header, QByteArray("Authorization: Digest username=\"Mufasa\",realm=\"testrealm@host.com\","
                                    "nonce=\"dcd98b7102dd2f0e8b11d0f600bfb0c093\",uri=\"/dir/index.html\","
                                    "algorithm=MD5,response=\"1949323746fe6a43ef61f9606e7febea\""));
    }

    void challenges_data() {
        QTest::addColumn<QByteArrayList>("headers");
        QTest::addColumn<bool>("usable");
        QTest::addColumn<QByteArray>("realm");
        QTest::addColumn<QByteArray>("nonce");
        QTest::addColumn<QByteArray>("qop");
        QTest::addColumn<QByteArray>("algorithm");
        QTest::addColumn<QByteArray>("opaque");

        // When a challenge names no algorithm, the picked one reports MD5; a given name is kept as
        // written, as "md5" shows in the case-insensitive row.
        QTest::newRow("comma and blank") << QByteArrayList{"Digest realm=\"r\", nonce=\"n\", qop=\"auth\", algorithm=MD5"}
                                         << true << QByteArray("r") << QByteArray("n") << QByteArray("auth")
                                         << QByteArray("MD5") << QByteArray();
        QTest::newRow("no blanks") << QByteArrayList{"Digest realm=\"r\",nonce=\"n\",qop=\"auth\",algorithm=MD5"}
                                   << true << QByteArray("r") << QByteArray("n") << QByteArray("auth")
                                   << QByteArray("MD5") << QByteArray();
        // The escaped quotes and the comma stay inside the quoted realm. The empty opaque still
        // counts as present, which the hasOpaque check relies on.
        QTest::newRow("blanks, commas and escapes in values")
            << QByteArrayList{"Digest realm=\"my \\\"home\\\", office\" ,\tnonce=\"a b\",qop=\"auth\",opaque=\"\""}
            << true << QByteArray("my \"home\", office") << QByteArray("a b") << QByteArray("auth") << QByteArray("MD5")
            << QByteArray("");
        // Of "auth-int, auth", auth is picked; a challenge offering only auth-int is unusable.
        QTest::newRow("names in any case, unknown ones skipped")
            << QByteArrayList{"digest Realm=\"r\", stale=TRUE, domain=\"/a /b\", NONCE=\"n\", charset=UTF-8, "
                              "QOP=\"auth-int, auth\", Algorithm=md5, userhash=false"}
            << true << QByteArray("r") << QByteArray("n") << QByteArray("auth") << QByteArray("md5") << QByteArray();
        QTest::newRow("bare Base64 nonce") << QByteArrayList{"Digest realm=cam, nonce=YWJj/+d==, qop=auth"} << true
                                           << QByteArray("cam") << QByteArray("YWJj/+d==") << QByteArray("auth")
                                           << QByteArray("MD5") << QByteArray();
        QTest::newRow("a long challenge")
            << QByteArrayList{"Digest realm=\"" + QByteArray(300, 'r') + "\", nonce=\"" + QByteArray(3000, 'n') +
                              "\", qop=\"auth\", opaque=\"o\""}
            << true << QByteArray(300, 'r') << QByteArray(3000, 'n') << QByteArray("auth") << QByteArray("MD5")
            << QByteArray("o");
        // The Basic and Negotiate parts are skipped; the Digest part carries no qop, so qop stays
        // empty.
        QTest::newRow("Basic and Digest in one header")
            << QByteArrayList{"Basic realm=\"b\", Digest realm=\"d\", nonce=\"n\", Negotiate abc=="} << true
            << QByteArray("d") << QByteArray("n") << QByteArray() << QByteArray("MD5") << QByteArray();
        // The SHA-256 challenge is passed over for the MD5 one in the second header.
        QTest::newRow("in two headers, SHA-256 first")
            << QByteArrayList{"Digest realm=\"s\", nonce=\"x\", algorithm=SHA-256, qop=\"auth\"",
                              "Digest realm=\"m\", nonce=\"y\", algorithm=MD5, qop=\"auth\""}
            << true << QByteArray("m") << QByteArray("y") << QByteArray("auth") << QByteArray("MD5") << QByteArray();
        // The Digest-looking text sits inside Basic's quoted realm, so it is not read as a
        // challenge.
        QTest::newRow("Basic only") << QByteArrayList{"Basic realm=\"Digest realm=x, nonce=y\""} << false
                                    << QByteArray() << QByteArray() << QByteArray() << QByteArray() << QByteArray();
        QTest::newRow("only auth-int") << QByteArrayList{"Digest realm=\"r\", nonce=\"n\", qop=\"auth-int\""} << false
                                       << QByteArray() << QByteArray() << QByteArray() << QByteArray() << QByteArray();
        QTest::newRow("no nonce") << QByteArrayList{"Digest realm=\"r\", qop=\"auth\""} << false << QByteArray()
                                  << QByteArray() << QByteArray() << QByteArray() << QByteArray();
        QTest::newRow("garbage") << QByteArrayList{"=\", ,,\"Digest"} << false << QByteArray() << QByteArray()
                                 << QByteArray() << QByteArray() << QByteArray();
    }
    void challenges() {
        QFETCH(QByteArrayList, headers);
        QFETCH(bool, usable);
        DigestChallenge c;
        QCOMPARE(HttpAuth::PickDigest(HttpAuth::ParseChallenges(headers), c), usable);
        if (!usable) return;
        QTEST(c.realm, "realm");
        QTEST(c.nonce, "nonce");
        QTEST(c.qop, "qop");
        QTEST(c.algorithm, "algorithm");
        QTEST(c.opaque, "opaque");
        // hasOpaque is expected only for the two rows that carry an opaque, one of them empty, so
        // an empty value still differs from an absent one.
        QCOMPARE(c.hasOpaque, QTest::currentDataTag() == QByteArray("a long challenge") ||
                                  QTest::currentDataTag() == QByteArray("blanks, commas and escapes in values"));
    }

    // Values that need escaping are quoted back the way they were read.
    void headerQuotesWhatItRead() {
        DigestChallenge c;
        // The realm reads as a"b\c, and the header must escape the quote and backslash again, as
        // it does for the user name.
        QVERIFY(HttpAuth::PickDigest(HttpAuth::ParseChallenges({"Digest realm=\"a\\\"b\\\\c\", nonce=\"n\""}), c));
        const QByteArray header = HttpAuth::DigestHeader(c, "us\"er", "pw", "GET", "/", "c", "00000001");
        QVERIFY(header.contains("username=\"us\\\"er\",realm=\"a\\\"b\\\\c\","));
        // Read back through the parser, the header gives the same values.
        const auto back = HttpAuth::ParseChallenges({header.mid(header.indexOf("Digest"))});
        QCOMPARE(back.size(), 1);
        QCOMPARE(back[0].Param("username"), QByteArray("us\"er"));
        QCOMPARE(back[0].Param("realm"), QByteArray("a\"b\\c"));
    }

    void nonceCount() {
        // The count is eight lower-case hex digits, zero-padded: 10 gives 0000000a.
        QCOMPARE(HttpAuth::NonceCountText(1), QByteArray("00000001"));
        QCOMPARE(HttpAuth::NonceCountText(2), QByteArray("00000002"));
        QCOMPARE(HttpAuth::NonceCountText(10), QByteArray("0000000a"));
        QCOMPARE(HttpAuth::NonceCountText(0xffffffffu), QByteArray("ffffffff"));
    }

    void cnonceIsRandomHex() {
        const QByteArray a = HttpAuth::MakeCnonce(), b = HttpAuth::MakeCnonce();
        const QRegularExpression hex32(QStringLiteral("^[0-9a-f]{32}$"));
        QVERIFY(hex32.match(QString::fromLatin1(a)).hasMatch());
        QVERIFY(hex32.match(QString::fromLatin1(b)).hasMatch());
        // Two calls are expected to differ; equal values would mean the cnonce is not drawn fresh
        // each time.
        QVERIFY(a != b);
    }

    // The Basic text is the Base64 of the credentials' bytes in the 8-bit code page.
    void basicHeader() {
        QCOMPARE(HttpAuth::BasicHeader("admin:"), QByteArray("Authorization: Basic YWRtaW46"));
        Text::OverrideCodePage("windows-1252");
        // In windows-1252, ü is the single byte 0xFC, so the decoded credentials must hold that
        // byte, not its UTF-8 form.
        const QByteArray user = Text::ToAnsi(QStringLiteral("J\u00fcrgen"));
        const QByteArray header = HttpAuth::BasicHeader(user + ':');
        QCOMPARE(QByteArray::fromBase64(header.mid(int(strlen("Authorization: Basic ")))), QByteArray("J\xfcrgen:"));
    }

    void requestTarget_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("target");
        // A query is kept as written. A path without a leading slash gets one, and an empty path
        // becomes "/".
        QTest::newRow("query kept") << QStringLiteral("/config/storageformat?storageid=1&partition=0&fs=2")
                                    << QByteArray("/config/storageformat?storageid=1&partition=0&fs=2");
        QTest::newRow("slash added") << QStringLiteral("userlist.cgi?") << QByteArray("/userlist.cgi?");
        QTest::newRow("empty") << QString() << QByteArray("/");
        // The blank and "#" are percent-encoded; the "%41" already present is kept as it is, not
        // encoded again.
        QTest::newRow("blank and hash") << QStringLiteral("/config/addavdev?avdevname=Front door&pass=a#b%41")
                                        << QByteArray("/config/addavdev?avdevname=Front%20door&pass=a%23b%41");
        // CR LF becomes %0D%0A, so the path cannot add a header line to the request.
        QTest::newRow("line break") << QStringLiteral("/x?a=1\r\nX-Evil: 1") << QByteArray("/x?a=1%0D%0AX-Evil:%201");
        // Non-ASCII characters are converted to the 8-bit code page before encoding: ü, ß and €
        // give FC, DF and 80 under windows-1252.
        QTest::newRow("8-bit code page") << QStringLiteral("/system.cgi?AdminPassword=gr\u00fc\u00dfe\u20ac")
                                         << QByteArray("/system.cgi?AdminPassword=gr%FC%DFe%80");
    }
    void requestTarget() {
        QFETCH(QString, path);
        Text::OverrideCodePage("windows-1252");
        QTEST(HttpGet::RequestTarget(path), "target");
    }

    // Every delimiter line is "--" and the boundary that the Content-Type header names.
    void multipartDelimiters() {
        // The quotes in the file name must come out as %22, and the content must sit between the
        // blank line and the closing delimiter.
        const QByteArray body = HttpGet::MultipartBody("/home/u/notes \"1\".txt", "line 1\r\nline 2");
        const QByteArray delimiter = QByteArray("--") + HttpGet::kBoundary;
        QVERIFY(body.startsWith(delimiter + "\r\n"));
        QVERIFY(body.endsWith("\r\n" + delimiter + "--\r\n"));
        // Exactly two delimiters: the opening one and the closing one with its trailing "--".
        QCOMPARE(body.count(delimiter), 2);
        QVERIFY(body.contains("filename=\"/home/u/notes %221%22.txt\"\r\n"));
        QVERIFY(body.contains("\r\n\r\nline 1\r\nline 2\r\n--"));
    }
};

// Runs the slots without creating an application object.
QTEST_APPLESS_MAIN(TestHttpAuth)
#include "tst_httpauth.moc"
