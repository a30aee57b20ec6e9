// The cloud and summary pages' decisions that need no window: the e-mail test, what a
// refused account request marks, when a bind confirms the recorder, the host check,
// the desktop shortcut's name and address, and the shortcut's files.

#include "CloudTexts.h"
#include "DesktopShortcut.h"
#include "Folders.h"
#include "OrbnestRules.h"
#include "SafeHost.h"
#include "WebAddresses.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(CloudTexts)

namespace {
CloudTexts Cloud(const QString& supported, const QString& url, const QString& number,
                 const QString& local = QString()) {
    CloudTexts t;
    t.cloudSupported = supported;
    t.portalUrl = url;
    t.portalNumber = number;
    t.localLink = local;
    return t;
}
} // namespace

class TestCloudRules : public QObject {
    Q_OBJECT

private slots:
    void email_data() {
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << "anna@example.com" << true;
        QTest::newRow("dots, plus and subdomains") << "first.last+tag@mail.example.co.uk" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("no at sign") << "anna.example.com" << false;
        QTest::newRow("empty local part") << "@example.com" << false;
        QTest::newRow("empty domain") << "anna@" << false;
        QTest::newRow("domain without a dot") << "anna@localhost" << false;
        QTest::newRow("local part ends with a dot") << "anna.@example.com" << false;
        QTest::newRow("trailing dot after a letter") << "anna@example.com." << true;
        QTest::newRow("domain starts with a dot") << "anna@.example.com" << false;
        QTest::newRow("two dots in the domain") << "anna@example..com" << false;
        QTest::newRow("quoted local part, escaped blank") << "\"anna\\ maria\"@example.com" << true;
        QTest::newRow("quoted local part, bare blank") << "\"anna maria\"@example.com" << false;
        QTest::newRow("quoted local part, escaped quote") << "\"an\\\"na\"@example.com" << true;
        QTest::newRow("quoted part then a dot") << "\"anna\".maria@example.com" << true;
        QTest::newRow("quote after a dot") << "maria.\"anna\"@example.com" << true;
        QTest::newRow("quote inside a word") << "ma\"anna\"@example.com" << false;
        QTest::newRow("quoted part then a letter") << "\"anna\"x@example.com" << false;
        QTest::newRow("unclosed quotes") << "\"anna@example.com" << false;
        QTest::newRow("backslash at the end") << "\"anna\\" << false;
        QTest::newRow("blank in the local part") << "an na@example.com" << false;
        QTest::newRow("tab in the domain") << "anna@exa\tmple.com" << false;
        QTest::newRow("second at sign") << "anna@b@example.com" << false;
        QTest::newRow("non-ASCII letter") << QString::fromUtf8("jürgen@example.de") << false;
        QTest::newRow("character no 8-bit code page holds") << QString::fromUtf8("日本@example.jp") << false;
        // The twelve special characters, in the local part and in the domain.
        for (const QChar c : QStringLiteral("()<>,;:\\\"[]")) {
            QTest::addRow("special %c in the local part", c.toLatin1())
                << QStringLiteral("an") + c + QStringLiteral("na@example.com") << false;
            QTest::addRow("special %c in the domain", c.toLatin1())
                << QStringLiteral("anna@exa") + c + QStringLiteral("mple.com") << false;
        }
    }
    void email() {
        QFETCH(QString, email);
        QFETCH(bool, valid);
        QCOMPARE(Orbnest::IsValidEmail(email), valid);
    }

    void passwords() {
        QVERIFY(Orbnest::PasswordsMatch("Secret77", "Secret77"));
        QVERIFY(!Orbnest::PasswordsMatch("Secret77", "secret77"));
        QVERIFY(!Orbnest::PasswordsMatch("Secret77", "Secret77 "));
    }

    // Which inputs a refused sign-up or sign-in marks, and what the page says.
    void refusal_data() {
        using M = Orbnest::Message;
        QTest::addColumn<QString>("signUp");
        QTest::addColumn<QString>("signIn");
        QTest::addColumn<bool>("email");
        QTest::addColumn<bool>("password");
        QTest::addColumn<int>("message");
        QTest::newRow("nothing") << ""
                                 << "" << false << false << int(M::None);
        QTest::newRow("e-mail not valid") << "result=SIGNUPERR001"
                                          << "" << true << false << int(M::EmailRefused);
        QTest::newRow("password too short") << "result=SIGNUPERR002"
                                            << "" << false << true << int(M::PasswordRefused);
        QTest::newRow("passwords differ") << "result=SIGNUPERR003"
                                          << "" << false << true << int(M::PasswordsDiffer);
        QTest::newRow("password with blanks") << "result=SIGNUPERR004"
                                              << "" << false << true << int(M::PasswordRefused);
        QTest::newRow("e-mail taken") << "result=SIGNUPERR006"
                                      << "" << true << false << int(M::EmailTaken);
        QTest::newRow("unknown sign-up code") << "result=SIGNUPERR005"
                                              << "" << false << false << int(M::Refused);
        QTest::newRow("no such account") << ""
                                         << "result=SIGNINERR001" << true << false << int(M::UnknownEmail);
        QTest::newRow("wrong password") << ""
                                        << "result=SIGNINERR002" << false << true << int(M::WrongPassword);
        QTest::newRow("other sign-in refusal")
            << ""
            << "result=SIGNINERR009" << true << true << int(M::SignInRefused);
        QTest::newRow("taken, then a wrong password")
            << "result=SIGNUPERR006"
            << "result=SIGNINERR002" << true << true << int(M::EmailTaken);
        QTest::newRow("an answer without a code") << ""
                                                  << "Access Error" << false << false << int(M::Refused);
    }
    void refusal() {
        QFETCH(QString, signUp);
        QFETCH(QString, signIn);
        QFETCH(bool, email);
        QFETCH(bool, password);
        QFETCH(int, message);
        const Orbnest::Refusal r = Orbnest::ReadRefusal(signUp, signIn);
        QCOMPARE(r.email, email);
        QCOMPARE(r.password, password);
        QCOMPARE(int(r.message), message);
        const Orbnest::Wording w = Orbnest::MessageWording(r.message);
        QCOMPARE(w.key.isEmpty(), r.message == Orbnest::Message::None);
        QCOMPARE(w.english.isEmpty(), r.message == Orbnest::Message::None);
    }

    void bind_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("confirmed") << "result=success\r\nhubid_no=72002020\r\nmodel=VQR-7410\r\n"
                                   << "72002020" << true;
        QTest::newRow("another number") << "result=success\r\nhubid_no=72002021\r\nmodel=VQR-7410\r\n"
                                        << "72002020" << false;
        QTest::newRow("no model") << "result=success\r\nhubid_no=72002020\r\n"
                                  << "72002020" << false;
        QTest::newRow("refused") << "result=BINDERR003"
                                 << "72002020" << false;
        QTest::newRow("refusal that names both") << "result=BINDERR003 72002020 VQR-7410"
                                                 << "72002020" << false;
        QTest::newRow("empty number") << "result=success\r\nmodel=VQR-7410\r\n"
                                      << "" << false;
    }
    void bind() {
        QFETCH(QString, reply);
        QFETCH(QString, number);
        QFETCH(bool, confirmed);
        QCOMPARE(Orbnest::BindConfirmed(reply, number), confirmed);
    }

    void host_data() {
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("safe");
        QTest::newRow("name") << "portal.orbnest.com" << true;
        QTest::newRow("one label") << "localhost" << true;
        QTest::newRow("IPv4") << "192.0.2.80" << true;
        QTest::newRow("IPv4 out of range") << "192.0.2.256" << false;
        QTest::newRow("three numbers") << "192.0.2" << false;
        QTest::newRow("IPv4 with zeros") << "0.0.0.0" << true;
        // Forms that libcurl, QUrl or a browser read as a number, not as the host shown.
        QTest::newRow("leading zero (octal)") << "010.0.0.1" << false;
        QTest::newRow("padded IPv4") << "192.168.001.020" << false;
        QTest::newRow("hex parts") << "0x7f.0.0.1" << false;
        QTest::newRow("one hex number") << "0x7f000001" << false;
        QTest::newRow("two parts") << "127.1" << false;
        QTest::newRow("binary parts") << "0b101.1" << false;
        QTest::newRow("one binary number") << "0B1" << false;
        QTest::newRow("name ending in a number") << "example.1" << false;
        QTest::newRow("name ending in hex") << "example.0xff" << false;
        QTest::newRow("name starting with hex") << "0xfeed.example.com" << true;
        QTest::newRow("digits in the last label") << "example.1a" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("empty label") << "a..b" << false;
        QTest::newRow("trailing dot") << "example.com." << false;
        QTest::newRow("leading hyphen") << "-a.example.com" << false;
        QTest::newRow("port") << "example.com:443" << false;
        QTest::newRow("path") << "example.com/x" << false;
        QTest::newRow("user") << "me@example.com" << false;
        QTest::newRow("quote") << "exa\"mple.com" << false;
        QTest::newRow("newline") << "example.com\nExec=x" << false;
        QTest::newRow("blank") << "exa mple.com" << false;
        QTest::newRow("non-ASCII") << QString::fromUtf8("bücher.de") << false;
        QTest::newRow("label of 64") << QString(64, 'a') + ".com" << false;
        QTest::newRow("label of 63") << QString(63, 'a') + ".com" << true;
    }
    void host() {
        QFETCH(QString, host);
        QFETCH(bool, safe);
        QCOMPARE(IsSafeHost(host), safe);
    }

    // The shortcut's name and address for what the recorder said.
    void shortcut_data() {
        QTest::addColumn<CloudTexts>("cloud");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("url");
        const QString home = QLatin1String(WebAddress::kHome);
        QTest::newRow("cloud, with a portal number")
            << Cloud("1", "https://portal.orbnest.com/", "72002020") << "VQR-7410(72002020)"
            << "https://portal.orbnest.com/device#72002020?lang=en";
        QTest::newRow("cloud, a bare host and a port")
            << Cloud("1", "portal.orbnest.com:8443", "72002020") << "VQR-7410(72002020)"
            << "https://portal.orbnest.com:8443/device#72002020?lang=en";
        QTest::newRow("cloud, without a portal number")
            << Cloud("1", "https://portal.orbnest.com/welcome", "") << "VQR-7410"
            << "https://portal.orbnest.com/welcome";
        QTest::newRow("cloud, no address at all") << Cloud("1", "", "") << "VQR-7410" << home;
        QTest::newRow("cloud, a number but no address")
            << Cloud("1", "", "72002020") << "VQR-7410(72002020)" << home;
        QTest::newRow("no cloud: the local link")
            << Cloud("0", "https://portal.orbnest.com/", "72002020", "http://192.0.2.20:8080/") << "VQR-7410"
            << "http://192.0.2.20:8080/";
        QTest::newRow("no cloud, a bare local address") << Cloud("", "", "", "192.0.2.20") << "VQR-7410"
                                                        << "http://192.0.2.20/";
        QTest::newRow("no cloud, no local link") << Cloud("0", "", "", "") << "VQR-7410" << home;
        // Recorder-supplied text is data: it never moves the file, breaks a line or
        // reaches a command; a host that fails the check falls back as an empty one.
        QTest::newRow("hostile number: a path")
            << Cloud("1", "https://portal.orbnest.com/", "../../x") << "VQR-7410(.._.._x)"
            << "https://portal.orbnest.com/device#..%2F..%2Fx?lang=en";
        QTest::newRow("hostile number: quote and newline")
            << Cloud("1", "https://portal.orbnest.com/", "7\"2\nExec=rm") << "VQR-7410(7_2_Exec_rm)"
            << "https://portal.orbnest.com/device#7%222%0AExec%3Drm?lang=en";
        QTest::newRow("hostile portal host")
            << Cloud("1", "https://evil\".com/\nExec=x", "72002020") << "VQR-7410(72002020)" << home;
        QTest::newRow("portal address with a command scheme")
            << Cloud("1", "file:///etc/passwd", "72002020") << "VQR-7410(72002020)" << home;
        QTest::newRow("portal address with a blank in the path")
            << Cloud("1", "https://portal.orbnest.com/a b", "") << "VQR-7410" << home;
        QTest::newRow("local link with user and quote")
            << Cloud("0", "", "", "http://me@192.0.2.20/\"x") << "VQR-7410" << home;
    }
    void shortcut() {
        QFETCH(CloudTexts, cloud);
        QFETCH(QString, name);
        QFETCH(QString, url);
        const DesktopShortcut::Link link = DesktopShortcut::For(cloud);
        QCOMPARE(link.name, name);
        QCOMPARE(link.url, url);
    }

    void webInterface() {
        QCOMPARE(DesktopShortcut::WebInterfaceUrl("192.0.2.20", 8080),
                 QStringLiteral("http://192.0.2.20:8080/"));
        QCOMPARE(DesktopShortcut::WebInterfaceUrl("192.0.2.20", 0), QStringLiteral("http://192.0.2.20:80/"));
        QCOMPARE(DesktopShortcut::WebInterfaceUrl("", 80), QString());
        QCOMPARE(DesktopShortcut::WebInterfaceUrl("192.0.2.20/x", 80), QString());
    }

    // The files FINISH leaves: the link in the desktop folder, never executable, holding
    // the address alone; the icon in the user's icon theme. A hostile number stays inside.
    void placeShortcut() {
        QTemporaryDir home;
        const QString desktop = home.filePath("Desktop");
        Folders::OverrideDesktop(desktop);
        Folders::OverrideIcons(home.filePath("icons/hicolor"));
        for (const QString& number : {QString("72002020"), QString("../../x"), QString("q\"u\not'e")}) {
            const DesktopShortcut::Link link =
                DesktopShortcut::For(Cloud("1", "https://portal.orbnest.com/", number));
            const QString path = DesktopShortcut::Place(link);
            QVERIFY2(!path.isEmpty(), qPrintable(number));
            const QFileInfo file(path);
            QCOMPARE(file.absolutePath(), QFileInfo(desktop).absoluteFilePath());
            QVERIFY(file.fileName().startsWith("VQR-7410(") && file.fileName().endsWith(").desktop"));
            QVERIFY(!file.fileName().contains('/') && !file.fileName().contains('\n') &&
                    !file.fileName().contains('"'));
            QVERIFY(!file.isExecutable());
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QList<QByteArray> lines = f.readAll().split('\n');
            QCOMPARE(lines.value(0), QByteArray("[Desktop Entry]"));
            QVERIFY(lines.contains("Type=Link"));
            QVERIFY(lines.contains("URL=" + link.url.toUtf8()));
            QVERIFY(lines.contains("Icon=" + QByteArray(DesktopShortcut::kIconName)));
            for (const QByteArray& line : lines)
                QVERIFY2(!line.startsWith("Exec") && !line.startsWith("TryExec"), line.constData());
            // A valid desktop entry, as desktops read it (desktop-file-utils, installed by scripts/setup).
            QProcess validate;
            validate.start("desktop-file-validate", {path});
            QVERIFY2(validate.waitForFinished(10000), "desktop-file-validate did not run");
            QVERIFY2(validate.exitStatus() == QProcess::NormalExit && validate.exitCode() == 0,
                     validate.readAll().constData());
        }
        QCOMPARE(QDir(desktop).entryList(QDir::Files).size(), 3);
        for (const char* size : {"128x128", "256x256"}) {
            QFile icon(
                home.filePath(QString("icons/hicolor/%1/apps/%2.png").arg(size, DesktopShortcut::kIconName)));
            QVERIFY(icon.open(QIODevice::ReadOnly));
            QVERIFY(icon.readAll().startsWith("\x89PNG"));
        }
        Folders::OverrideDesktop({});
        Folders::OverrideIcons({});
    }
};

QTEST_GUILESS_MAIN(TestCloudRules)
#include "tst_cloudrules.moc"
