#pragma once
// The wizard's log, for the person who helps a user after something went wrong: pages
// entered, searches and their replies, every request to a device or the portal with its
// status and time, and every failure with its reason. Written through Qt's logging
// categories into $XDG_STATE_HOME/vqr-wizard/vqr-wizard.log, kept below kMaxFileBytes by
// moving it to vqr-wizard.log.1 (the one before is dropped), and to standard error from
// the level the command line asks for. Secrets never reach the file: passwords, the
// values of query and form fields that carry one, Authorization and cookie headers are
// written as ***.

#include <QLoggingCategory>
#include <QString>

Q_DECLARE_LOGGING_CATEGORY(lcSearch) // vqr.net.search
Q_DECLARE_LOGGING_CATEGORY(lcHttp)   // vqr.net.http
Q_DECLARE_LOGGING_CATEGORY(lcPages)  // vqr.pages
Q_DECLARE_LOGGING_CATEGORY(lcApp)    // vqr.app

namespace Log {
constexpr qint64 kMaxFileBytes = 1024 * 1024;

// Opens the log in folder (empty: no file) and takes Qt's messages from here on.
// stderrLevel: "error", "warning", "info" or "debug" (empty: warning); at "debug" the
// file gets the debug lines too.
void Start(const QString& folder, const QString& stderrLevel);
// Stops writing (the program's end; tests).
void Stop();
// The log file's path, empty when none is written.
QString FilePath();
// At most maxBytes of the log's end, whole lines, secrets already masked.
QString Tail(qint64 maxBytes);

// A secret the user typed (a password): from now on it is masked wherever it appears,
// as typed, percent-encoded and in Base64.
void AddSecret(const QString& secret);
// text with every secret masked: the known ones and whatever the patterns recognise.
QString Mask(const QString& text);
} // namespace Log
