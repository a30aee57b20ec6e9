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
// The user's desktop: the XDG desktop folder, or the home folder's "Desktop".
QString Desktop();
// The user's own icon theme folder (the "hicolor" theme under the user's data folder),
// where a program installs the icons its desktop files name.
QString Icons();
// The wizard's folder under the user's configuration folder ($XDG_CONFIG_HOME/vqr-wizard),
// made on demand; it holds the one small settings file.
QString Config();
// The wizard's folder under the user's state folder ($XDG_STATE_HOME/vqr-wizard, else
// ~/.local/state/vqr-wizard), made on demand; it holds the log.
QString State();

// Tests point the folders somewhere else; an empty text restores the default.
void OverrideTempBase(const QString& base);
void OverrideAppData(const QString& path);
void OverrideDesktop(const QString& path);
void OverrideIcons(const QString& path);
} // namespace Folders
