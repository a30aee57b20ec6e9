#include "Shell.h"

#include "Folders.h"
#include "WholeFile.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QUrl>

namespace {
std::function<bool(const QString&)> g_opener;

// Desktop entry values must stay on one line.
QString EntryValue(QString text) {
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    text.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    text.replace(QLatin1Char('\t'), QLatin1String("\\t"));
    return text;
}

// A file name that stays in its folder, is not hidden and holds no line break or quote.
QString LinkFileName(const QString& name) {
    QString fileName;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        const bool unsafe = u < 0x20 || u == 0x7F || u == 0x2028 || u == 0x2029 || u == u'/' || u == u'\\' ||
                            u == u'"' || u == u'\'' || u == u'`';
        fileName += unsafe ? QChar(u'_') : c;
    }
    if (fileName.startsWith(QLatin1Char('.'))) fileName[0] = QLatin1Char('_');
    return fileName;
}

bool PlainIconName(const QString& name) {
    if (name.isEmpty() || name.startsWith(QLatin1Char('.'))) return false;
    for (const QChar c : name)
        if (!(c.isLetterOrNumber() && c.unicode() < 0x80) && c != QLatin1Char('-') && c != QLatin1Char('_') &&
            c != QLatin1Char('.'))
            return false;
    return true;
}

constexpr QFile::Permissions kReadableByAll =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
} // namespace

namespace Shell {

bool Open(const QString& urlOrFile) {
    if (urlOrFile.isEmpty()) return false;
    if (g_opener) return g_opener(urlOrFile);
    const QUrl url =
        QFile::exists(urlOrFile) ? QUrl::fromLocalFile(urlOrFile) : QUrl::fromUserInput(urlOrFile);
    return QDesktopServices::openUrl(url);
}

QString CreateDesktopLink(const QString& name, const QString& url, const QString& icon) {
    const QString desktop = Folders::Desktop();
    const QString fileName = LinkFileName(name);
    if (desktop.isEmpty() || fileName.isEmpty() || url.isEmpty()) return {};
    const QString path = QDir(desktop).filePath(fileName + QStringLiteral(".desktop"));
    QString text = QStringLiteral("[Desktop Entry]\nType=Link\nName=%1\nURL=%2\n")
                       .arg(EntryValue(name), EntryValue(url));
    if (!icon.isEmpty()) text += QStringLiteral("Icon=%1\n").arg(EntryValue(icon));
    if (!WriteWholeFile(path, text.toUtf8())) return {};
    // A link opens its address and runs nothing, so it needs no execute right; a file
    // replaced in place keeps its old rights, which are set again here.
    if (!QFile::setPermissions(path, kReadableByAll)) return {};
    return path;
}

bool InstallIcon(const QString& name, const QList<IconPicture>& pictures) {
    const QString theme = Folders::Icons();
    if (theme.isEmpty() || !PlainIconName(name) || pictures.isEmpty()) return false;
    for (const IconPicture& picture : pictures) {
        if (picture.size <= 0 || picture.png.isEmpty()) return false;
        const QString folder = QDir(theme).filePath(QStringLiteral("%1x%1/apps").arg(picture.size));
        if (!QDir().mkpath(folder)) return false;
        const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
        if (!WriteWholeFile(path, picture.png) || !QFile::setPermissions(path, kReadableByAll)) return false;
    }
    return true;
}

void SetOpener(std::function<bool(const QString&)> opener) {
    g_opener = std::move(opener);
}

} // namespace Shell
