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

// Desktop entry values must stay on one line; a name may not carry separators.
QString EntryValue(QString text) {
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    text.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    return text;
}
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
