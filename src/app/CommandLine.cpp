/*
 * Parse registers the wizard's four options plus hidden copies of Qt's own options, then turns the
 * parse into a CommandLine. The result is either Run, carrying the checked language and log level,
 * or Exit, carrying an exit code and text for standard output or standard error. The checks run in
 * a fixed order (parse error, help, version, stray arguments, language, log level), and the first
 * that applies decides the result. The argument list is only read, so Qt's options stay in it.
 */
#include "CommandLine.h"

#include "LanguageChoice.h"

#include <QCommandLineParser>
#include <QtGlobal>

namespace {
// The options QGuiApplication and QApplication take themselves, with a value or without.
// They are known here so that they are not refused, and left in place for Qt.
const char* const kQtValueOptions[] = {"platform", "platformpluginpath", "platformtheme", "plugin",
                                       "qmljsdebugger", "qwindowgeometry", "qwindowicon", "qwindowtitle",
                                       "session", "display", "geometry", "name", "title", "visual",
                                       "style", "stylesheet"};
// These are registered without a value name, so the parser does not take the next argument as
// their value. For example, "-reverse --help" still shows the help.
const char* const kQtFlagOptions[] = {"reverse", "nograb", "dograb", "sync", "widgetcount"};

// Only action, exitCode, output and error are set. The language and logLevel fields stay empty.
CommandLine Exit(int code, const QString& output, const QString& error) {
    CommandLine line;
    line.action = CommandLine::Action::Exit;
    line.exitCode = code;
    line.output = output;
    line.error = error;
    return line;
}

// For example, Mistake("unexpected argument 'x'.") gives "vqr-wizard: unexpected argument 'x'." on
// one line, followed by the hint line.
QString Mistake(const QString& what) {
    return QStringLiteral("vqr-wizard: %1\nTry 'vqr-wizard --help' for the options.\n").arg(what);
}
} // namespace

// The entries are lowercase because Parse lowercases the given level before it looks it up here.
QStringList CommandLine::LogLevels() {
    return {QStringLiteral("error"), QStringLiteral("warning"), QStringLiteral("info"), QStringLiteral("debug")};
}

// QStringLiteral needs VQR_VERSION to expand to a string literal at build time.
QString CommandLine::VersionText() {
    return QStringLiteral("vqr-wizard %1 (Qt %2)\n").arg(QStringLiteral(VQR_VERSION), QString::fromLatin1(qVersion()));
}

// The language codes are split after the first eleven, so the list fills the two indented lines of
// the help text.
QString CommandLine::HelpText() {
    return QStringLiteral(
               "Usage: vqr-wizard [OPTION]...\n"
               "Sets up a Vexaro VQR-7410 network video recorder on the local network, page by page:\n"
               "finds the recorder, secures its administrator password, sets its time zone, prepares\n"
               "its hard drive, adds its cameras and registers it with the orbnest cloud service.\n"
               "\n"
               "Options:\n"
               "  -h, --help              show this help and exit\n"
               "  -v, --version           show the wizard's and Qt's versions and exit\n"
               "  -l, --language CODE     start in this language: a locale name such as de_DE or\n"
               "                          pt_BR, or one of the wizard's codes:\n"
               "                          %1,\n"
               "                          %2\n"
               "      --log-level LEVEL   also write the log to standard error from this level on:\n"
               "                          error, warning, info or debug (debug also goes into the log)\n"
               "\n"
               "Without --language the wizard starts in the language last picked on its welcome page,\n"
               "else in the desktop's language (LANGUAGE, LC_ALL, LC_MESSAGES, LANG) when it is one of\n"
               "its 22, else in English. Qt's own options (-platform, -style, -reverse, ...) work as in\n"
               "every Qt program.\n"
               "\n"
               "Only one wizard runs at a time: a second start brings the running one to the front.\n"
               "The log is $XDG_STATE_HOME/vqr-wizard/vqr-wizard.log (~/.local/state/vqr-wizard/ when\n"
               "XDG_STATE_HOME is not set); passwords are never written into it.\n"
               "\n"
               "Exit status: 0 when the wizard ends or another one was brought forward, 1 when it cannot\n"
               "start, 2 for a mistake on the command line.\n")
        .arg(LanguageChoice::Codes().mid(0, 11).join(QStringLiteral(", ")),
             LanguageChoice::Codes().mid(11).join(QStringLiteral(", ")));
}

CommandLine CommandLine::Parse(const QStringList& arguments) {
    QCommandLineParser parser;
    // "-platform offscreen" as Qt spells its options, one dash and a word.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("?")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    const QCommandLineOption language(QStringList{QStringLiteral("l"), QStringLiteral("language")}, QString(),
                                      QStringLiteral("CODE"));
    const QCommandLineOption logLevel(QStringLiteral("log-level"), QString(), QStringLiteral("LEVEL"));
    parser.addOptions({help, version, language, logLevel});
    // Each Qt option needs a value name here, so that "-platform offscreen" consumes "offscreen"
    // rather than leaving it as a positional argument.
    for (const char* name : kQtValueOptions) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* name : kQtFlagOptions) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }

    // An unknown option or a missing value gives exit code 2 and the parser's own text.
    if (!parser.parse(arguments)) return Exit(2, {}, Mistake(parser.errorText()));
    // Help and version are checked before the positional arguments, so "--help extra" still prints
    // the help with code 0. When both options are given, help wins.
    if (parser.isSet(help)) return Exit(0, HelpText(), {});
    if (parser.isSet(version)) return Exit(0, VersionText(), {});
    if (!parser.positionalArguments().isEmpty())
        return Exit(2, {}, Mistake(QStringLiteral("unexpected argument '%1'.").arg(parser.positionalArguments().first())));

    CommandLine line;
    if (parser.isSet(language)) {
        line.language = parser.value(language);
        // A negative index means the code is not known. The code is kept as typed, not normalised.
        if (LanguageChoice::ForOption(line.language) < 0) {
            return Exit(2, {},
                        Mistake(QStringLiteral("there is no language '%1'; the wizard speaks %2.")
                                    .arg(line.language, LanguageChoice::Codes().join(QStringLiteral(", ")))));
        }
    }
    if (parser.isSet(logLevel)) {
        // Lowercasing lets "DEBUG" pass. The error message quotes the value as it was typed.
        line.logLevel = parser.value(logLevel).toLower();
        if (!LogLevels().contains(line.logLevel)) {
            return Exit(2, {},
                        Mistake(QStringLiteral("there is no log level '%1'; use %2.")
                                    .arg(parser.value(logLevel), LogLevels().join(QStringLiteral(", ")))));
        }
    }
    // The result keeps action Run and exitCode 0.
    return line;
}
