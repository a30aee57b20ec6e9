#include "Shell.h"

#include "Folders.h"
#include "WholeFile.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QUrl>

namespace {
std::function<bool(const QString&)> g_opener;

// Desktop entry values must stay on one line; a name may not carry separators.
QString EntryValue(QString text) {
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    text.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    return text;
}
} // namespace

namespace Shell {

bool Open(const QString& urlOrFile) {
    if (urlOrFile.isEmpty()) return false;
    if (g_opener) return g_opener(urlOrFile);
    const QUrl url =
        QFile::exists(urlOrFile) ? QUrl::fromLocalFile(urlOrFile) : QUrl::fromUserInput(urlOrFile);
    return QDesktopServices::openUrl(url);
}

QString CreateDesktopLink(const QString& name, const QString& url, const QString& iconFile) {
    const QString desktop = Folders::Desktop();
    if (desktop.isEmpty() || name.isEmpty()) return {};
    QString fileName = name;
    fileName.replace(QLatin1Char('/'), QLatin1Char('_'));
    const QString path = QDir(desktop).filePath(fileName + QStringLiteral(".desktop"));
    QString text = QStringLiteral("[Desktop Entry]\nType=Link\nName=%1\nURL=%2\n")
                       .arg(EntryValue(name), EntryValue(url));
    if (!iconFile.isEmpty()) text += QStringLiteral("Icon=%1\n").arg(EntryValue(iconFile));
    if (!WriteWholeFile(path, text.toUtf8())) return {};
    // Desktops only trust launchers that are executable by their owner.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                    QFile::ReadOther);
    return path;
}

void SetOpener(std::function<bool(const QString&)> opener) {
    g_opener = std::move(opener);
}

} // namespace Shell
