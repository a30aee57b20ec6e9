#pragma once
// The report a user sends to whoever helps them: one plain-text file with the program's
// and Qt's versions, the system and the display (X11 or Wayland, scale), the language, the
// pages this run visited, the recorders the searches found, the failures with their
// times, and the last part of the log. Secrets are masked as in the log.

#include <QString>

namespace SupportReport {
// The report's text, as of now.
QString Text();
// Where the save dialog proposes to put it: the desktop folder, named with the time.
QString SuggestedPath();
// Writes the report to path whole; false when it cannot be written.
bool Save(const QString& path);
} // namespace SupportReport
