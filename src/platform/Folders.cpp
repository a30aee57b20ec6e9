#include "Folders.h"

#include <QDir>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace {
QString g_tempBase;
QString g_appData;
QString g_desktop;
QString g_icons;

// Creates base/name with mode 0700 or accepts it when it already is a real directory
// that we own and nobody else can enter; anything else (a symlink planted by someone
// else, a folder with wider rights) is refused.
QString PrivateFolder(const QString& base, const QString& name) {
    if (base.isEmpty()) return {};
    const QString path = QDir(base).filePath(name);
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) return {};
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0) return {};
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) return {};
    if ((st.st_mode & 077) != 0 && ::chmod(native.constData(), 0700) != 0) return {};
    return path;
}

QString Ensure(const QString& path) {
    if (path.isEmpty()) return {};
    if (!QDir().mkpath(path)) return {};
    return QDir::cleanPath(path);
}
} // namespace

namespace Folders {

QString Temp() {
    if (!g_tempBase.isEmpty()) return PrivateFolder(g_tempBase, QStringLiteral("vqr-wizard"));
    // The runtime folder is private to the user already; the temporary location is
    // shared, so the folder there carries the user id and is checked as well.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    QString folder = PrivateFolder(runtime, QStringLiteral("vqr-wizard"));
    if (folder.isEmpty()) {
        folder = PrivateFolder(QStandardPaths::writableLocation(QStandardPaths::TempLocation),
                               QStringLiteral("vqr-wizard-%1").arg(::getuid()));
    }
    return folder;
}

QString AppData() {
    if (!g_appData.isEmpty()) return Ensure(g_appData);
    return Ensure(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

QString Desktop() {
    if (!g_desktop.isEmpty()) return Ensure(g_desktop);
    return Ensure(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
}

QString Icons() {
    if (!g_icons.isEmpty()) return Ensure(g_icons);
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty()) return {};
    return Ensure(QDir(data).filePath(QStringLiteral("icons/hicolor")));
}

QString Config() {
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (config.isEmpty()) return {};
    return Ensure(QDir(config).filePath(QStringLiteral("vqr-wizard")));
}

QString State() {
    // Qt 6.4 has no state location; as the XDG base directories have it: an absolute
    // $XDG_STATE_HOME, else ~/.local/state.
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (!QDir::isAbsolutePath(base)) {
        const QString home = QDir::homePath();
        if (home.isEmpty()) return {};
        base = QDir(home).filePath(QStringLiteral(".local/state"));
    }
    return Ensure(QDir(base).filePath(QStringLiteral("vqr-wizard")));
}

void OverrideTempBase(const QString& base) { g_tempBase = base; }
void OverrideAppData(const QString& path) { g_appData = path; }
void OverrideDesktop(const QString& path) { g_desktop = path; }
void OverrideIcons(const QString& path) { g_icons = path; }

} // namespace Folders
