/*
 * Builds the plain-text support report from the program's state and this run's part of the log,
 * and saves it. Text writes the header lines first. It then sorts the run's log lines into three
 * sections, appends the log's tail, and masks the whole text in one pass. Save calls Text at the
 * moment of writing, so the file holds the state as of that call.
 */
#include "SupportReport.h"

#include "CommandLine.h"
#include "Folders.h"
#include "LanguageCatalog.h"
#include "Log.h"
#include "WholeFile.h"

#include <QDateTime>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QSysInfo>

namespace {
constexpr qint64 kLogBytes = 256 * 1024; // read for the sections
constexpr qint64 kTailBytes = 48 * 1024; // of it, shown as the log's last part

QString Section(const QString& title, const QStringList& lines) {
    QString text = QStringLiteral("\n") + title + QStringLiteral(":\n");
    // An empty section still prints its title, followed by "(none)".
    if (lines.isEmpty()) return text + QStringLiteral("  (none)\n");
    for (const QString& line : lines)
        text += QStringLiteral("  ") + line + QLatin1Char('\n');
    return text;
}

QString DisplayText() {
    const QString platform = QGuiApplication::platformName();
    QString kind = platform;
    // "xcb" is shown as X11, any "wayland…" name is kept in brackets, and other platform names are
    // shown unchanged.
    if (platform == QLatin1String("xcb")) kind = QStringLiteral("X11 (xcb)");
    else if (platform.startsWith(QLatin1String("wayland"))) kind = QStringLiteral("Wayland (") + platform + QLatin1Char(')');
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen only the platform kind is reported.
    if (!screen) return kind;
    return QStringLiteral("%1, screen %2 x %3, scale %4")
        .arg(kind)
        .arg(screen->size().width())
        .arg(screen->size().height())
        .arg(screen->devicePixelRatio());
}
} // namespace

namespace SupportReport {

QString Text() {
    const int language = LanguageCatalog::Instance().currentLanguage;
    QString text = QStringLiteral("VQR-7410 Setup Wizard: support report\n");
    text += QStringLiteral("Written: %1\n").arg(QDateTime::currentDateTime().toString(Qt::ISODate));
    // Unlike the other lines, no line break is added here.
    text += QStringLiteral("Program: %1").arg(CommandLine::VersionText());
    text += QStringLiteral("System: %1, kernel %2\n").arg(QSysInfo::prettyProductName(), QSysInfo::kernelVersion());
    text += QStringLiteral("Display: %1\n").arg(DisplayText());
    text += QStringLiteral("Language: %1 (%2)\n")
                .arg(QString::fromLatin1(LanguageCatalog::Info(language).webCode),
                     QString::fromUtf16(LanguageCatalog::Info(language).name));
    const QString log = Log::FilePath();
    text += QStringLiteral("Log: %1\n").arg(log.isEmpty() ? QStringLiteral("(none written)") : log);

    // This run's part of the log: from its last start on.
    QString recent = Log::Tail(kLogBytes);
    const qsizetype start = recent.lastIndexOf(QLatin1String(" vqr.app: start:"));
    // The search goes back to the line holding the last start marker; when no earlier newline
    // exists, lastIndexOf gives -1 and the cut starts at 0. With no marker at all, the whole tail
    // is kept, earlier runs included.
    if (start >= 0) recent = recent.mid(recent.lastIndexOf(QLatin1Char('\n'), start) + 1);
    QStringList pages, devices, failures;
    for (const QString& line : recent.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.contains(QLatin1String(" vqr.pages: page "))) pages << line;
        else if (line.contains(QLatin1String(" vqr.net.search: "))) devices << line;
        // This is a separate if, so a page or search line that is also a warning appears in both
        // sections.
        if (line.contains(QLatin1String(" warning ")) || line.contains(QLatin1String(" error ")) ||
            line.contains(QLatin1String(" fatal ")))
            failures << line;
    }
    text += Section(QStringLiteral("Pages visited"), pages);
    text += Section(QStringLiteral("Searches and the recorders they found"), devices);
    text += Section(QStringLiteral("Failures"), failures);
    QString tail = recent.right(kTailBytes);
    // The tail is counted in characters. When it was cut, the partial first line is dropped; a
    // tail with no newline is kept whole, since indexOf gives -1 and the cut starts at 0.
    if (tail.size() < recent.size()) tail = tail.mid(tail.indexOf(QLatin1Char('\n')) + 1);
    text += QStringLiteral("\nThe log's last part:\n") + tail;
    // Masking runs once over the finished text, so the header lines are covered as well as the log
    // lines.
    return Log::Mask(text);
}

QString SuggestedPath() {
    QString folder = Folders::Desktop();
    // When no desktop folder is known, the home folder is used.
    if (folder.isEmpty()) folder = QDir::homePath();
    const QString name = QStringLiteral("vqr-wizard-report-%1.txt")
                             .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
    return QDir(folder).filePath(name);
}

bool Save(const QString& path) {
    // An empty path fails at once, without a warning in the log.
    if (path.isEmpty()) return false;
    if (!WriteWholeFile(path, Text().toUtf8())) {
        qCWarning(lcApp).noquote() << "the report could not be written to" << path;
        return false;
    }
    qCInfo(lcApp).noquote() << "report saved to" << path;
    return true;
}

} // namespace SupportReport
