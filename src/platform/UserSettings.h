#pragma once
// What the wizard remembers from one run to the next: the language the user picked on
// the welcome page, and nothing else. One small file, settings.ini, in the wizard's
// folder under the user's configuration folder.

#include <QString>

namespace UserSettings {
// Settings are kept only once the program turns them on at start; windows that tests
// build in their own process never write the user's files.
void Enable();
// The language code last saved; empty when none was (or the file cannot be read).
QString Language();
// Saves the language code; false when the file cannot be written.
bool SetLanguage(const QString& code);
// The settings file's path (empty when the configuration folder cannot be made).
QString FilePath();
} // namespace UserSettings
