#pragma once
// The wizard's command line, read before any window is made so that --help, --version
// and a mistyped option work without a display. Qt's own options (-platform, -style,
// -reverse, ...) are let through for the application object to take.

#include <QString>
#include <QStringList>

struct CommandLine {
    enum class Action { Run, Exit };
    Action action = Action::Run;
    int exitCode = 0;   // when action is Exit: 0 after --help or --version, 2 after a mistake
    QString output;     // for standard output (help, version)
    QString error;      // for standard error (what was wrong, and where to read more)
    QString language;   // --language as given (checked: one of the 22), empty when not given
    QString logLevel;   // --log-level as given (checked), empty when not given

    // The log levels --log-level takes, from the least said to the most.
    static QStringList LogLevels();
    // Reads the arguments (the program's name first, as argv gives them).
    static CommandLine Parse(const QStringList& arguments);
    static QString HelpText();
    static QString VersionText();
};
