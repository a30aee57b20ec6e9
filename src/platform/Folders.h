#pragma once
// The user's folders. Each returns an existing folder path without a trailing
// separator, or an empty string when none can be made.

#include <QString>

namespace Folders {
// A private per-user folder (mode 0700, owned by the user) for files the wizard
// writes and reads back, such as the current language file. Never the shared /tmp itself.
QString Temp();
// The application-data folder (documents, the icon file).
QString AppData();
// The user's desktop.
QString Desktop();

// Tests point the folders somewhere else; an empty text restores the default.
void OverrideTempBase(const QString& base);
void OverrideAppData(const QString& path);
void OverrideDesktop(const QString& path);
} // namespace Folders
