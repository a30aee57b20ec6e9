/*
 * Keeps the wizard's language under a single INI key in settings.ini inside the configuration
 * folder, and reads or writes it only after Enable has been called once in the process.
 */
#include "UserSettings.h"

#include "Folders.h"

#include <QDir>
#include <QSettings>

namespace {
// In INI form this key is stored as group [wizard], key language.
const QString kLanguageKey = QStringLiteral("wizard/language");
bool g_enabled = false;
} // namespace

namespace UserSettings {

void Enable() {
    g_enabled = true;
}

QString FilePath() {
    const QString folder = Folders::Config();
    return folder.isEmpty() ? QString() : QDir(folder).filePath(QStringLiteral("settings.ini"));
}

QString Language() {
    if (!g_enabled) return {};
    const QString path = FilePath();
    if (path.isEmpty()) return {};
    return QSettings(path, QSettings::IniFormat).value(kLanguageKey).toString();
}

bool SetLanguage(const QString& code) {
    if (!g_enabled) return false;
    const QString path = FilePath();
    if (path.isEmpty()) return false;
    QSettings settings(path, QSettings::IniFormat);
    settings.setValue(kLanguageKey, code);
    // sync writes the file now, so status can report a failed write before the function returns.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

} // namespace UserSettings
