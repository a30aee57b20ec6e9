#include "Shell.h"

#include "Folders.h"
#include "WholeFile.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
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

bool Open(const QString& urlOrFile, std::function<void()> failed) {
    if (urlOrFile.isEmpty()) return false;
    const auto fail = [&failed] {
        if (failed) failed();
        return false;
    };
    if (g_opener) return g_opener(urlOrFile) || fail();
    const bool file = QFile::exists(urlOrFile);
    const QUrl url = file ? QUrl::fromLocalFile(urlOrFile) : QUrl::fromUserInput(urlOrFile);
    // Desktops open things through xdg-open, which says by its exit status whether it
    // found a program (Qt starts it detached and cannot tell). Started here, its answer
    // is heard. It usually ends at once; where it waits for the program it started, the
    // wizard may end first and leave it running.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) return QDesktopServices::openUrl(url) || fail();
    auto* process = new QProcess;
    QObject::connect(process, &QProcess::finished, process,
                     [process, failed](int code, QProcess::ExitStatus how) {
                         if ((how != QProcess::NormalExit || code != 0) && failed) failed();
                         process->deleteLater();
                     });
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, failed](QProcess::ProcessError error) {
                         if (error != QProcess::FailedToStart) return;
                         if (failed) failed();
                         process->deleteLater();
                     });
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start(opener, {file ? urlOrFile : url.toString(QUrl::FullyEncoded)});
    return true;
}

void CopyToClipboard(const QString& text) {
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(text);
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
