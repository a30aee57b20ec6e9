// The wizard as a command. The real vqr-wizard binary runs with a throw-away home: its
// options without any display (a window made too early would abort), the language it
// starts in from the command line, the remembered choice and the desktop's locale, and
// one wizard at a time (a second start brings the first forward; a socket left by a
// killed wizard does not block a start).

#include "CAboutPage.h"
#include "CErrorPage.h"
#include "CTransparentPage.h"
#include "CommandLine.h"
#include "LanguageChoice.h"
#include "Log.h"
#include "Overlays.h"
#include "ReportSaving.h"
#include "UserSettings.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>

namespace {
QString WizardPath() {
    return qEnvironmentVariable("VQR_BUILD_DIR") + QStringLiteral("/vqr-wizard");
}

// A home of its own for each wizard: runtime, configuration, state and data folders.
struct Home {
    // The folder and everything made in it are removed when the Home is destroyed.
    QTemporaryDir dir;
    Home() {
        QDir d(dir.path());
        for (const char* folder : {"run", "config", "state", "data"})
            d.mkpath(QLatin1String(folder));
        // The runtime folder is made owner-only, the mode the XDG base directory layout expects of
        // it.
        QFile::setPermissions(d.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString Path(const QString& name) const { return QDir(dir.path()).filePath(name); }
    // The environment of a user's session without a display: nothing of the test's own.
    QProcessEnvironment Environment() const {
        // The environment starts empty rather than from the test's own, so no DISPLAY, LANG or
        // other variable leaks into the child; only PATH is copied.
        QProcessEnvironment env;
        env.insert("PATH", qEnvironmentVariable("PATH"));
        env.insert("HOME", dir.path());
        env.insert("XDG_RUNTIME_DIR", Path("run"));
        env.insert("XDG_CONFIG_HOME", Path("config"));
        env.insert("XDG_STATE_HOME", Path("state"));
        env.insert("XDG_DATA_HOME", Path("data"));
        // Sanitizer settings are passed through so that instrumented builds keep them in the
        // child.
        for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "TSAN_OPTIONS"})
            if (qEnvironmentVariableIsSet(name)) env.insert(name, qEnvironmentVariable(name));
        return env;
    }
};

// A wizard started on the offscreen platform, followed through its trace.
class Wizard {
public:
    Wizard(const Home& home, const QString& trace, const QStringList& arguments = {},
           const QHash<QString, QString>& extra = {})
        : m_trace(trace) {
        QProcessEnvironment env = home.Environment();
        // Offscreen lets the wizard make windows without a display, and VQR_TRACE_LOG names the
        // file that WaitFor and Trace read.
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("VQR_TRACE_LOG", trace);
        // extra is applied last, so it can override any variable set above.
        for (auto it = extra.cbegin(); it != extra.cend(); ++it)
            env.insert(it.key(), it.value());
        m_process.setProcessEnvironment(env);
        m_process.start(WizardPath(), arguments);
    }
    ~Wizard() {
        // A wizard still running when its object goes out of scope is killed, so no process
        // outlives the test.
        if (m_process.state() == QProcess::NotRunning) return;
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    // Waits until the trace has a line that holds text; false after ms or when the wizard ends.
    bool WaitFor(const QString& text, int ms = 20000) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms) {
            if (Trace().contains(text)) return true;
            if (m_process.state() == QProcess::NotRunning) return false;
            // Waiting for the process to finish doubles as the 50 ms pause between reads and
            // returns early if the wizard exits, which the next turn notices.
            m_process.waitForFinished(50);
        }
        return false;
    }
    QString Trace() const {
        QFile file(m_trace);
        // A trace that is missing or unreadable counts as empty.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    QProcess& Process() { return m_process; }

private:
    QString m_trace;
    QProcess m_process;
};
} // namespace

class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void optionsWithoutADisplay_data();
    void optionsWithoutADisplay();
    void languageOfAStart_data();
    void languageOfAStart();
    void startLanguage_data();
    void startLanguage();
    void rememberedLanguage();
    void secondStartBringsTheFirstForward();
    void logOfARun();
    void logMasksSecrets_data();
    void logMasksSecrets();
    void logStaysBounded();
    void reportFromAnOverlay_data();
    void reportFromAnOverlay();
};

void TestCommandLine::optionsWithoutADisplay_data() {
    // Each row gives the arguments, the exit code, and text that must appear on standard output or
    // standard error; an empty text is not checked.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    QTest::newRow("--help") << QStringList{"--help"} << 0 << "Usage: vqr-wizard [OPTION]" << "";
    QTest::newRow("-h") << QStringList{"-h"} << 0 << "--language CODE" << "";
    QTest::newRow("--version") << QStringList{"--version"} << 0
                               << QStringLiteral("vqr-wizard %1 (Qt %2)\n").arg(VQR_VERSION, qVersion()) << "";
    // Qt's own options placed before --help must not stop the help text.
    QTest::newRow("help beside Qt's options")
        << QStringList{"-platform", "offscreen", "-reverse", "--help"} << 0 << "Usage: vqr-wizard" << "";
    // Every usage error must exit with 2 and name its cause on standard error.
    QTest::newRow("unknown option") << QStringList{"--bogus"} << 2 << "" << "Unknown option 'bogus'";
    QTest::newRow("unknown short option") << QStringList{"-x"} << 2 << "" << "Try 'vqr-wizard --help'";
    QTest::newRow("stray argument") << QStringList{"recorder"} << 2 << "" << "unexpected argument 'recorder'";
    QTest::newRow("language without a code") << QStringList{"--language"} << 2 << "" << "Missing value after";
    QTest::newRow("unknown language") << QStringList{"--language", "xx"} << 2 << ""
                                      << "there is no language 'xx'; the wizard speaks en, pt,";
    QTest::newRow("unknown log level") << QStringList{"--log-level", "loud"} << 2 << ""
                                       << "there is no log level 'loud'; use error, warning, info, debug";
}

// Nothing here may make a window: there is no display, and Qt would abort (134).
void TestCommandLine::optionsWithoutADisplay() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    Home home;
    QProcess wizard;
    wizard.setProcessEnvironment(home.Environment()); // no DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM
    wizard.start(WizardPath(), arguments);
    // A start that waits on a display or hangs fails here after 10 s.
    QVERIFY(wizard.waitForFinished(10000));
    const QString stdOut = QString::fromLocal8Bit(wizard.readAllStandardOutput());
    const QString stdErr = QString::fromLocal8Bit(wizard.readAllStandardError());
    // NormalExit rules out the abort that a window made without a display would cause.
    QCOMPARE(wizard.exitStatus(), QProcess::NormalExit);
    QVERIFY2(wizard.exitCode() == exitCode, qPrintable(stdErr));
    if (!out.isEmpty()) QVERIFY2(stdOut.contains(out), qPrintable(stdOut));
    // A success writes nothing to standard error.
    if (exitCode == 0) QVERIFY2(stdErr.isEmpty(), qPrintable(stdErr));
    if (!err.isEmpty()) QVERIFY2(stdErr.contains(err), qPrintable(stdErr));
    // A failure writes nothing to standard output.
    if (exitCode != 0) QVERIFY2(stdOut.isEmpty(), qPrintable(stdOut));
}

void TestCommandLine::languageOfAStart_data() {
    // Each row gives extra arguments, the LANG value for the child, a remembered code, and the
    // language the trace must name.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("remembered");
    QTest::addColumn<QString>("expected");
    QTest::newRow("German locale") << QStringList{} << "de_DE.UTF-8" << "" << "de";
    QTest::newRow("Taiwanese locale") << QStringList{} << "zh_TW.UTF-8" << "" << "zh_TW";
    QTest::newRow("a locale the wizard does not speak") << QStringList{} << "ko_KR.UTF-8" << "" << "en";
    QTest::newRow("C locale") << QStringList{} << "C.UTF-8" << "" << "en";
    QTest::newRow("the remembered choice over the locale") << QStringList{} << "de_DE.UTF-8" << "it" << "it";
    QTest::newRow("--language over both") << QStringList{"--language", "fr"} << "de_DE.UTF-8" << "it" << "fr";
    // An empty LANG is not set at all, so here only -l decides, and a locale name is reduced to
    // the wizard's code.
    QTest::newRow("-l with a locale name") << QStringList{"-l", "pt_BR"} << "" << "" << "pt";
}

// The real wizard starts and says in its trace which language it built its first page in.
void TestCommandLine::languageOfAStart() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, lang);
    QFETCH(QString, remembered);
    QFETCH(QString, expected);
    Home home;
    // The settings file is written by hand, in the same [wizard] language= form that UserSettings
    // produces, before the wizard starts.
    if (!remembered.isEmpty()) {
        QDir().mkpath(home.Path("config/vqr-wizard"));
        QFile settings(home.Path("config/vqr-wizard/settings.ini"));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write("[wizard]\nlanguage=" + remembered.toLatin1() + "\n");
    }
    QHash<QString, QString> env;
    if (!lang.isEmpty()) env.insert("LANG", lang);
    Wizard wizard(home, home.Path("trace.log"), arguments, env);
    // The first page being built is the point at which the language line is expected to be in the
    // trace.
    QVERIFY2(wizard.WaitFor(" page 1 "), qPrintable(wizard.Trace()));
    // The trailing newline stops a short code such as zh from matching zh_TW.
    QVERIFY2(wizard.Trace().contains(" language " + expected + "\n"), qPrintable(wizard.Trace()));
}

void TestCommandLine::startLanguage_data() {
    // Each row gives the --language value, the remembered code, the desktop's language list in
    // order, and the index that LanguageChoice::Start must return.
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("remembered");
    QTest::addColumn<QStringList>("desktop");
    QTest::addColumn<int>("expected");
    QTest::newRow("nothing") << "" << "" << QStringList{} << 0;
    QTest::newRow("the wizard's codes") << "cz" << "" << QStringList{} << 11;
    QTest::newRow("codes in any case") << "ZH_tw" << "" << QStringList{} << 4;
    QTest::newRow("ISO codes") << "sv" << "" << QStringList{} << 16;
    QTest::newRow("Norwegian Bokmål") << "" << "" << QStringList{"nb_NO.UTF-8"} << 13;
    QTest::newRow("Hong Kong writes Traditional") << "" << "" << QStringList{"zh_HK.UTF-8"} << 4;
    QTest::newRow("Chinese elsewhere, Simplified") << "" << "" << QStringList{"zh_SG"} << 5;
    QTest::newRow("modifier and encoding") << "" << "" << QStringList{"sl_SI.ISO-8859-2@latin"} << 20;
    // Entries the wizard does not speak are skipped until the first one it does.
    QTest::newRow("first of the desktop's list the wizard speaks")
        << "" << "" << QStringList{"ko", "eu", "ja_JP", "de"} << 21;
    // An unknown remembered code is ignored, and the desktop list decides.
    QTest::newRow("a stale remembered code is passed over") << "" << "xx" << QStringList{"el_GR"} << 17;
    QTest::newRow("Sami is not Swedish") << "" << "" << QStringList{"se_NO"} << 0;
}

void TestCommandLine::startLanguage() {
    QFETCH(QString, option);
    QFETCH(QString, remembered);
    QFETCH(QStringList, desktop);
    QFETCH(int, expected);
    // Start is called directly in the test process; no wizard is started for these rows.
    QCOMPARE(LanguageChoice::Start(option, remembered, desktop), expected);
}

// The language picked on the welcome page is kept in one small file, and read back.
void TestCommandLine::rememberedLanguage() {
    Home home;
    // The configuration folder of this process is pointed into the temporary home, and the path
    // comparison below depends on it.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.Path("config")));
    QVERIFY(!UserSettings::SetLanguage("de")); // not before the program turns settings on
    QVERIFY(!QFile::exists(home.Path("config/vqr-wizard/settings.ini")));
    // Enable is process-wide and has no opposite, so every later test in this process runs with
    // settings turned on.
    UserSettings::Enable();
    QVERIFY(UserSettings::Language().isEmpty());
    QVERIFY(UserSettings::SetLanguage("zh_TW"));
    QCOMPARE(UserSettings::Language(), QStringLiteral("zh_TW"));
    QCOMPARE(UserSettings::FilePath(), home.Path("config/vqr-wizard/settings.ini"));
    // Only the language is stored.
    QFile file(UserSettings::FilePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // trimmed drops the whitespace at both ends, so exactly one group with one key must remain.
    QCOMPARE(file.readAll().trimmed(), QByteArray("[wizard]\nlanguage=zh_TW"));
}

void TestCommandLine::secondStartBringsTheFirstForward() {
    Home home;
    Wizard first(home, home.Path("first.log"));
    // The first wizard must be fully up before the second starts.
    QVERIFY2(first.WaitFor(" page 1 "), qPrintable(first.Trace()));

    // A second start hands over to the first and ends.
    {
        Wizard second(home, home.Path("second.log"));
        // The second start must end by itself with code 0 and say that a wizard is already
        // running.
        QVERIFY(second.Process().waitForFinished(15000));
        QCOMPARE(second.Process().exitCode(), 0);
        QVERIFY(QString::fromLocal8Bit(second.Process().readAllStandardError()).contains("already running"));
        // The absence of a platform line in its trace shows that the second start handed over
        // without making a window.
        QVERIFY2(!second.Trace().contains(" platform "), "the second start made a window");
    }
    QVERIFY2(first.WaitFor("raised by a second start", 5000), qPrintable(first.Trace()));
    QCOMPARE(first.Process().state(), QProcess::Running);

    // A wizard that crashed leaves its socket behind: the next start takes its place.
    ::kill(pid_t(first.Process().processId()), SIGKILL);
    // SIGKILL gives the wizard no chance to clean up, so its instance socket must still be on
    // disk.
    QVERIFY(first.Process().waitForFinished(5000));
    QVERIFY(QFile::exists(home.Path("run/vqr-wizard/instance")));
    // The third start must reach its first page despite that stale socket.
    Wizard third(home, home.Path("third.log"));
    QVERIFY2(third.WaitFor(" page 1 "), qPrintable(third.Trace()));
    // ... and is the one wizard from then on.
    Wizard fourth(home, home.Path("fourth.log"));
    QVERIFY(fourth.Process().waitForFinished(15000));
    QCOMPARE(fourth.Process().exitCode(), 0);
    QVERIFY2(third.WaitFor("raised by a second start", 5000), qPrintable(third.Trace()));
}

// A real start leaves its log in the state folder; --log-level info shows the same lines
// on standard error, and without it nothing of that level is printed.
void TestCommandLine::logOfARun() {
    // The test runs twice, quiet and then with --log-level info, each time in a fresh home.
    for (const bool loud : {false, true}) {
        Home home;
        Wizard wizard(home, home.Path("trace.log"), loud ? QStringList{"--log-level", "info"} : QStringList{});
        QVERIFY2(wizard.WaitFor(" page 1 "), qPrintable(wizard.Trace()));
        wizard.Process().terminate(); // ends as its close button does
        QVERIFY(wizard.Process().waitForFinished(10000));
        QCOMPARE(wizard.Process().exitCode(), 0);
        // The log goes under XDG_STATE_HOME, in the vqr-wizard folder.
        QFile file(home.Path("state/vqr-wizard/vqr-wizard.log"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString log = QString::fromUtf8(file.readAll());
        // The start line, the first page and a clean end with code 0 must all be in the file in
        // either run.
        for (const QString& line : {QStringLiteral(" info vqr.app: start: vqr-wizard "),
                                    QStringLiteral(" info vqr.pages: page 1 CHomeDlg\n"),
                                    QStringLiteral(" info vqr.app: end 0\n")})
            QVERIFY2(log.contains(line), qPrintable(line + " not in:\n" + log));
        const QString err = QString::fromLocal8Bit(wizard.Process().readAllStandardError());
        // The page line must appear on standard error exactly when loud is true.
        QVERIFY2(err.contains(" info vqr.pages: page 1 CHomeDlg") == loud, qPrintable(err));
    }
}

void TestCommandLine::logMasksSecrets_data() {
    // Each row gives a line to log, strings that must not appear in the file, and a part of the
    // line that must survive masking.
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("secrets");
    QTest::addColumn<QString>("kept");
    // "Sup3r&Secret!" is a password the wizard was handed (an HttpGet connection registers
    // its password so); the rest are recognised by the field or header that carries them.
    QTest::newRow("a known password as typed") << "tried Sup3r&Secret! on 192.0.2.20" << QStringList{"Sup3r&Secret!"}
                                               << "on 192.0.2.20";
    // Percent-encoded forms of the registered password must be masked too, whether fully or partly
    // encoded.
    QTest::newRow("percent-encoded") << "GET /config/x?name=Sup3r%26Secret%21" << QStringList{"Sup3r%26Secret%21"}
                                     << "GET /config/x?name=***";
    QTest::newRow("as a query value") << "GET /config/x?name=Sup3r%26Secret!" << QStringList{"Sup3r%26Secret!"}
                                      << "GET /config/x?name=***";
    // The Base64 form of the registered password must also be recognised.
    QTest::newRow("in Base64") << "header " + QString::fromLatin1(QByteArray("Sup3r&Secret!").toBase64())
                               << QStringList{QString::fromLatin1(QByteArray("Sup3r&Secret!").toBase64())}
                               << "header ***";
    QTest::newRow("camera administrator") << "GET http://192.0.2.40:80/system.cgi?AdminID=admin&AdminPassword=cam123&ConfigReboot=No -> 200"
                                          << QStringList{"cam123"} << "AdminPassword=***&ConfigReboot=No -> 200";
    QTest::newRow("portal form") << "&email=a@example.com&password=pw9x&password_verify=pw9x&name_first=Al"
                                 << QStringList{"pw9x"} << "&email=a@example.com&password=***&password_verify=***&name_first=Al";
    QTest::newRow("recorder binding") << "&hubid_no=77&device_password=hub-secret&dfp=1" << QStringList{"hub-secret"}
                                      << "&hubid_no=77&device_password=***&dfp=1";
    // The whole value after Authorization: is masked, the user name field included.
    QTest::newRow("Digest header") << "Authorization: Digest username=\"admin\", response=\"0a4f113eab\""
                                   << QStringList{"0a4f113eab", "username"} << "Authorization: ***";
    QTest::newRow("cookie") << "Set-Cookie: PHPSESSID=q1w2e3r4; path=/" << QStringList{"q1w2e3r4"} << "Set-Cookie: ***";
    QTest::newRow("token in a query") << "GET /bind?token=abcdef123&x=1" << QStringList{"abcdef123"} << "token=***&x=1";
}

// What goes into the log file never holds a secret, in any of its forms.
void TestCommandLine::logMasksSecrets() {
    QFETCH(QString, line);
    QFETCH(QStringList, secrets);
    QFETCH(QString, kept);
    QTemporaryDir folder;
    // With the level set to error, the info line still reaches the file, as the first check below
    // confirms; the level does not filter the file.
    Log::Start(folder.path(), QStringLiteral("error"));
    // The password is registered before the line is logged, so masking can recognise it.
    Log::AddSecret(QStringLiteral("Sup3r&Secret!"));
    qCInfo(lcHttp).noquote() << line;
    Log::Stop();
    QFile file(QDir(folder.path()).filePath("vqr-wizard.log"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString written = QString::fromUtf8(file.readAll());
    QVERIFY2(written.contains(" info vqr.net.http: "), qPrintable(written));
    QVERIFY2(written.contains(kept), qPrintable(written));
    for (const QString& secret : secrets)
        QVERIFY2(!written.contains(secret), qPrintable(written));
    // Log::Mask is also checked on its own, against the first secret of the row.
    QCOMPARE(Log::Mask(line).contains(secrets.first()), false);
}

// A flood of lines keeps the log at two files' worth at most, the newest lines kept.
void TestCommandLine::logStaysBounded() {
    QTemporaryDir folder;
    Log::Start(folder.path(), QStringLiteral("error"));
    // Each line is over 200 characters long, so the loop writes far more than two files can hold.
    const QString reply = QStringLiteral("reply from 192.0.2.20 ") + QString(200, QLatin1Char('x'));
    for (int i = 0; i < 12000; ++i) // about 3 MB
        qCInfo(lcSearch).noquote() << reply << i;
    Log::Stop();
    const QFileInfo current(QDir(folder.path()).filePath("vqr-wizard.log"));
    const QFileInfo older(QDir(folder.path()).filePath("vqr-wizard.log.1"));
    QVERIFY(current.exists() && older.exists());
    // The current file stays within kMaxFileBytes, and the older one is more than half full, which
    // shows rotation happened only when a file neared its limit.
    QVERIFY2(current.size() <= Log::kMaxFileBytes, qPrintable(QString::number(current.size())));
    QVERIFY2(older.size() <= Log::kMaxFileBytes && older.size() > Log::kMaxFileBytes / 2,
             qPrintable(QString::number(older.size())));
    // Exactly two files remain, so any older rotation was deleted.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files).size(), 2);
    QFile file(current.filePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The last line written, number 11999, ends the current file, which shows the newest lines are
    // the ones kept.
    QVERIFY(file.readAll().endsWith(" 11999\n"));
}

void TestCommandLine::reportFromAnOverlay_data() {
    // The test runs once with the error overlay and once with About.
    QTest::addColumn<QString>("overlay");
    QTest::newRow("error overlay") << "CErrorPage";
    QTest::newRow("About") << "CAboutPage";
}

// "Save a report" on an overlay: the report goes where the save dialog says, the user is
// told where, and the file holds the versions, the failures and the log without secrets.
void TestCommandLine::reportFromAnOverlay() {
    QFETCH(QString, overlay);
    QTemporaryDir folder;
    Log::Start(folder.path(), QStringLiteral("error"));
    // The log is given a start line, a visited page and a failing request that carries the
    // registered password, which the report must show masked.
    Log::AddSecret(QStringLiteral("Adm1nPass"));
    qCInfo(lcApp) << "start: test";
    qCInfo(lcPages) << "page" << 10 << "CHddFormatDlg";
    qCInfo(lcHttp).noquote() << "GET http://192.0.2.20:8080/config/storageformat -> 500 (Adm1nPass)";
    const QString path = QDir(folder.path()).filePath("report.txt");
    QString suggested;
    // The save dialog is replaced: the proposed name is recorded and path is returned as the
    // user's choice.
    ReportSaving::OverrideChooser([&](const QString& proposed) {
        suggested = proposed;
        return path;
    });

    QWidget page;
    // A shown host page gives the modal overlay a window to sit over.
    page.resize(860, 640);
    page.show();
    Overlays::Factory factory = overlay == "CErrorPage" ? Overlays::Error(QStringLiteral("Failed to format HDD!"))
                                                        : Overlays::ForSelector(Overlays::kAbout);
    // The overlay, then the one that says where the report went, then the overlay again.
    int step = 0;
    QString told;
    // Every 20 ms, inside the event loop of RunModal, the script moves through steps 0 to 3
    // according to which overlay is current.
    QTimer script;
    script.setInterval(20);
    connect(&script, &QTimer::timeout, this, [&] {
        QWidget* current = Overlays::Current();
        if (!current) return;
        auto* error = qobject_cast<CErrorPage*>(current);
        const auto click = [current](const char* name) {
            QWidget* button = current->findChild<QWidget*>(name);
            if (button) QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        };
        // Step 0 waits for the chosen overlay itself; an error page with no address yet is the
        // original one, not the notice of where the report went.
        if (step == 0 && current->objectName() == overlay && (!error || error->Address().isEmpty())) {
            step = 1;
            click("report");
        } else if (step == 1 && error && error->Address() == path) {
            told = error->MessageText();
            QVERIFY(!current->findChild<QWidget*>("report")); // no report of its own
            step = 2;
            click("close");
        } else if (step == 2 && current->objectName() == overlay) {
            step = 3;
            click("close");
        }
    });
    script.start();
    int answer = 0;
    Overlays::RunModal(new CTransparentPage(&page, factory), &page, &answer);
    script.stop();
    // The override is cleared so that later code gets the real dialog again.
    ReportSaving::OverrideChooser({});
    Log::Stop();
    // Reaching step 3 proves that all three overlays appeared, in that order.
    QCOMPARE(step, 3);
    QVERIFY2(told.contains("The report was saved"), qPrintable(told));
    QVERIFY2(suggested.endsWith(".txt") && suggested.contains("vqr-wizard-report-"), qPrintable(suggested));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString report = QString::fromUtf8(file.readAll());
    // The report must hold its heading, the program version, the offscreen display, the language,
    // the pages visited, and the failing request with the password masked.
    for (const QString& part : {QStringLiteral("VQR-7410 Setup Wizard: support report"),
                                QStringLiteral("Program: ") + CommandLine::VersionText(),
                                QStringLiteral("Display: offscreen"), QStringLiteral("Language: "),
                                QStringLiteral("Pages visited:\n  "), QStringLiteral("CHddFormatDlg"),
                                QStringLiteral("-> 500 (***)"), QStringLiteral("The log's last part:")})
        QVERIFY2(report.contains(part), qPrintable(part + " not in:\n" + report));
    if (overlay == "CErrorPage") {
        // For the error overlay, the failure text must appear in the Failures section, between its
        // heading and the log part, not only in the log.
        QVERIFY2(report.section("Failures:", 1).section("The log's last part:", 0, 0).contains("Failed to format HDD!"),
                 qPrintable(report));
    }
    // The registered password must appear nowhere in the report.
    QVERIFY2(!report.contains("Adm1nPass"), qPrintable(report));
}

QTEST_MAIN(TestCommandLine)
#include "tst_commandline.moc"
