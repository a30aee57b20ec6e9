/*
 * Starts a private X display with Xvfb, and weston on top of it when VQR_E2E_DESKTOP is wayland,
 * then launches the wizard with a scratch home and a trace log, and drives it with xdotool. The
 * wizard appends one line per event to that log. ReadTrace pulls in the new lines and keeps the
 * current page, overlay, waiting count, task count and focus, and every WaitFor and WaitIdle call
 * polls that state. Start must succeed before any input is sent, because Click and the other input
 * calls need the display and the origin that Start sets. Stop, also run by the destructor, ends
 * the wizard, then weston, then Xvfb.
 */
#include "WizardDriver.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QThread>

#ifndef VQR_WIZARD_PATH
#error "VQR_WIZARD_PATH names the wizard under test"
#endif

namespace {
// Where the wizard sits on the X display: 7 pixels from the top-left (inside its shadow
// window, or alone on a display without a compositing manager, as Xvfb is).
constexpr int kInset = 7;
// The X display's size; weston's output fills it. Its kiosk shell centres the window
// (874 x 654 with the shadow) on the output.
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
// Worked through: x = (1024 - 874) / 2 + 7 = 82 and y = (768 - 654) / 2 + 7 = 64, so a wizard
// point (0, 0) is at (82, 64) on the display.
const QPoint kWaylandOrigin((kScreenWidth - 874) / 2 + kInset, (kScreenHeight - 654) / 2 + kInset);

bool OnWayland() {
    return qEnvironmentVariable("VQR_E2E_DESKTOP") == QLatin1String("wayland");
}
// A page just shown ignores presses for the double-click interval (400 ms unless the
// desktop says otherwise); a user's first click on it comes later than that.
constexpr int kFreshPageMs = 500;
} // namespace

WizardDriver::WizardDriver() = default;

WizardDriver::~WizardDriver() {
    // Stopping here means the three child processes end when the driver goes away, even if a test
    // returns early.
    Stop();
}

bool WizardDriver::Start(QString* error) {
    if (!m_home.isValid()) {
        *error = QStringLiteral("no scratch folder");
        return false;
    }
    // Xvfb picks a display number nobody holds and names it on its output.
    m_xvfb.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // -displayfd 1 makes Xvfb write its chosen display number to its standard output, which the
    // loop below reads.
    m_xvfb.start(QStringLiteral("Xvfb"),
                 {"-displayfd", "1", "-screen", "0",
                  QStringLiteral("%1x%2x24").arg(kScreenWidth).arg(kScreenHeight), "-nolisten", "tcp"});
    if (!m_xvfb.waitForStarted(5000)) {
        *error = QStringLiteral("Xvfb does not start");
        return false;
    }
    QByteArray number;
    QElapsedTimer clock;
    clock.start();
    // Polls in 100 ms steps until a full line arrives, 20 s pass, or Xvfb exits. A partial read is
    // kept and added to.
    while (!number.contains('\n') && clock.elapsed() < 20000 && m_xvfb.state() == QProcess::Running) {
        m_xvfb.waitForReadyRead(100);
        number += m_xvfb.readAllStandardOutput();
    }
    if (!number.contains('\n')) {
        *error = QStringLiteral("Xvfb named no display");
        return false;
    }
    // For output "5\n" the display becomes ":5".
    m_strDisplay = QStringLiteral(":") + QString::fromLatin1(number.trimmed());

    QDir home(m_home.path());
    for (const char* folder : {"Desktop", ".config", ".local/share", ".cache", "runtime"})
        home.mkpath(QLatin1String(folder));
    // The runtime folder is made owner-only because weston makes its socket in it and the XDG
    // runtime-dir rules require that mode.
    QFile::setPermissions(home.filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_strTracePath = home.filePath("trace.log");

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", m_strDisplay);
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("HOME", m_home.path());
    env.insert("XDG_CONFIG_HOME", home.filePath(".config"));
    env.insert("XDG_DATA_HOME", home.filePath(".local/share"));
    env.insert("XDG_CACHE_HOME", home.filePath(".cache"));
    env.insert("XDG_STATE_HOME", home.filePath(".local/state"));
    env.insert("XDG_RUNTIME_DIR", home.filePath("runtime"));
    env.insert("XDG_DESKTOP_DIR", home.filePath("Desktop"));
    env.insert("VQR_TRACE_LOG", m_strTracePath);
    // The host's Wayland socket is dropped so the wizard cannot reach the host desktop. It is set
    // again below only for the private weston.
    env.remove("WAYLAND_DISPLAY");
    m_origin = QPoint(kInset, kInset);
    if (OnWayland()) {
        const QString socket = StartWeston(home.filePath("runtime"), error);
        if (socket.isEmpty()) return false;
        env.insert("WAYLAND_DISPLAY", socket);
        env.insert("QT_QPA_PLATFORM", "wayland");
        m_origin = kWaylandOrigin;
    }
    // The extra variables go in last, so they override any value set above, including
    // QT_QPA_PLATFORM.
    for (auto it = m_extraEnv.cbegin(); it != m_extraEnv.cend(); ++it)
        env.insert(it.key(), it.value());
    m_wizard.setProcessEnvironment(env);
    m_wizard.setProcessChannelMode(QProcess::MergedChannels);
    // The wizard's merged output goes to wizard.out, which is where OutputTail reads it.
    m_wizard.setStandardOutputFile(home.filePath("wizard.out"));
    m_started.start();
    // VQR_E2E_WIZARD drives another build of the same wizard (the ThreadSanitizer one).
    const QString program = qEnvironmentVariable("VQR_E2E_WIZARD", QStringLiteral(VQR_WIZARD_PATH));
    m_wizard.start(program, {});
    if (!m_wizard.waitForStarted(5000)) {
        *error = QStringLiteral("the wizard does not start");
        return false;
    }
    // The wait ends when the trace log reports "page 1". m_nFirstPageMs then holds the time from
    // launch to that moment.
    if (!WaitForPage(1, 20000)) {
        *error = QStringLiteral("the welcome page never came");
        return false;
    }
    m_nFirstPageMs = m_started.elapsed();
    const QString platform = OnWayland() ? QStringLiteral("wayland") : QStringLiteral("xcb");
    // Exactly one trace line must name the platform expected for this desktop. Zero or two matches
    // fail the start.
    if (Count(QStringLiteral(" platform ") + platform) != 1) {
        *error = QStringLiteral("the wizard does not run on the %1 platform").arg(platform);
        return false;
    }
    return true;
}

QString WizardDriver::StartWeston(const QString& runtimeDir, QString* error) {
    const QString socket = QStringLiteral("vqr-e2e");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", m_strDisplay);
    env.insert("XDG_RUNTIME_DIR", runtimeDir);
    env.remove("WAYLAND_DISPLAY");
    m_weston.setProcessEnvironment(env);
    m_weston.setProcessChannelMode(QProcess::MergedChannels);
    m_weston.setStandardOutputFile(QDir(m_home.path()).filePath("weston.out"));
    // The X11 backend draws weston's output as a window on the Xvfb display, so xdotool, which
    // talks to that display, reaches Wayland clients too.
    m_weston.start(QStringLiteral("weston"),
                   {"--backend=x11-backend.so", "--use-pixman", "--shell=kiosk-shell.so", "--no-config",
                    "--idle-time=0", QStringLiteral("--width=%1").arg(kScreenWidth),
                    QStringLiteral("--height=%1").arg(kScreenHeight), "--socket=" + socket});
    if (!m_weston.waitForStarted(5000)) {
        *error = QStringLiteral("weston does not start");
        return {};
    }
    QElapsedTimer clock;
    clock.start();
    // Polls every 50 ms for weston's socket file, for up to 20 s, and stops early if weston exits.
    while (!QFile::exists(QDir(runtimeDir).filePath(socket)) && clock.elapsed() < 20000 &&
           m_weston.state() == QProcess::Running)
        QThread::msleep(50);
    if (!QFile::exists(QDir(runtimeDir).filePath(socket))) {
        *error = QStringLiteral("weston made no socket");
        return {};
    }
    return socket;
}

void WizardDriver::Stop() {
    // Each process gets terminate and a grace period, then kill. The wizard goes first, while its
    // compositor and display still exist.
    if (m_wizard.state() != QProcess::NotRunning) {
        m_wizard.terminate();
        if (!m_wizard.waitForFinished(5000)) {
            m_wizard.kill();
            m_wizard.waitForFinished(2000);
        }
    }
    if (m_weston.state() != QProcess::NotRunning) {
        m_weston.terminate();
        if (!m_weston.waitForFinished(3000)) {
            m_weston.kill();
            m_weston.waitForFinished(2000);
        }
    }
    if (m_xvfb.state() != QProcess::NotRunning) {
        m_xvfb.terminate();
        if (!m_xvfb.waitForFinished(3000)) {
            m_xvfb.kill();
            m_xvfb.waitForFinished(2000);
        }
    }
}

bool WizardDriver::Running() {
    // The process object learns of the end only when asked to wait for it.
    if (m_wizard.state() != QProcess::NotRunning) m_wizard.waitForFinished(0);
    return m_wizard.state() != QProcess::NotRunning;
}

int WizardDriver::ExitCode() {
    if (Running()) return -1;
    // Returns -1 while the wizard runs, and -2 after a crash, so a real exit code is never
    // confused with these.
    return m_wizard.exitStatus() == QProcess::NormalExit ? m_wizard.exitCode() : -2;
}

QString WizardDriver::OutputTail(int characters) const {
    QFile file(QDir(m_home.path()).filePath("wizard.out"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    // The limit counts bytes of the file, not decoded characters.
    if (file.size() > characters) file.seek(file.size() - characters);
    return QString::fromLocal8Bit(file.readAll());
}

QString WizardDriver::DesktopFolder() const {
    return QDir(m_home.path()).filePath("Desktop");
}

void WizardDriver::ReadTrace() {
    QFile file(m_strTracePath);
    if (!file.open(QIODevice::ReadOnly)) return;
    // Only bytes past m_nTraceOffset are read, so each call sees just what the wizard appended
    // since the last call.
    if (!file.seek(m_nTraceOffset)) return;
    const QByteArray bytes = file.readAll();
    m_nTraceOffset += bytes.size();
    m_partial += bytes;
    int end;
    // A trailing piece with no newline stays in m_partial until a later read completes it. Each
    // line starts with a stamp word and then an event word; for example, "812 page 3 CFoo" sets
    // page 3, class CFoo, and restarts the page timer.
    while ((end = int(m_partial.indexOf('\n'))) >= 0) {
        const QString line = QString::fromUtf8(m_partial.left(end));
        m_partial.remove(0, end + 1);
        m_trace << line;
        const QStringList w = line.split(QLatin1Char(' '));
        if (w.size() < 2) continue;
        m_nLastStamp = w[0].toLongLong();
        const QString& what = w[1];
        if (what == QLatin1String("page") && w.size() >= 4) {
            m_nPage = w[2].toInt();
            m_strPageClass = w[3];
            m_pageShown.start();
            m_nBusy = 0; // the old page's work ended with it
        } else if (what == QLatin1String("overlay") && w.size() >= 4) {
            // "overlay open X" records X, and any other overlay line clears it.
            m_strOverlay = w[2] == QLatin1String("open") ? w[3] : QString();
        } else if (what == QLatin1String("waiting") && w.size() >= 3) {
            m_nWaiting += w[2] == QLatin1String("open") ? 1 : -1;
            // The count is clamped at zero, so an extra close cannot hide a later open.
            if (m_nWaiting < 0) m_nWaiting = 0;
        } else if (what == QLatin1String("task") && w.size() >= 3) {
            if (w[2] == QLatin1String("start"))
                ++m_nBusy;
            else if (m_nBusy > 0)
                --m_nBusy;
        } else if (what == QLatin1String("focus") && w.size() >= 3) {
            m_strFocus = w[2];
            ++m_nFocusMoves;
        } else if (what == QLatin1String("end")) {
            m_bEnded = true;
        }
    }
}

bool WizardDriver::WaitUntil(const std::function<bool()>& condition, int ms) {
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        ReadTrace();
        if (condition()) return true;
        // The wait gives up on timeout, or once the log said "end" and the process is gone. Both
        // are checked because the log can end before the process exits.
        if (clock.elapsed() >= ms || (m_bEnded && !Running())) return false;
        QThread::msleep(10);
    }
}

bool WizardDriver::WaitForPage(int index, int ms) {
    return WaitUntil([&] { return m_nPage == index; }, ms);
}

bool WizardDriver::WaitForOverlay(const QString& className, int ms) {
    return WaitUntil([&] { return m_strOverlay == className; }, ms);
}

bool WizardDriver::WaitIdle(int ms) {
    // m_nPage > 0 requires that some page has been shown, so the wait cannot pass before the first
    // trace arrives.
    return WaitUntil([&] { return m_nPage > 0 && m_strOverlay.isEmpty() && m_nWaiting == 0 && m_nBusy == 0; },
                     ms);
}

int WizardDriver::Count(const QString& text) const {
    int n = 0;
    // Only lines already pulled in by ReadTrace are counted. This function does not read the log
    // itself.
    for (const QString& line : m_trace)
        if (line.contains(text)) ++n;
    return n;
}

bool WizardDriver::Xdo(const QStringList& arguments) {
    QProcess xdo;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", m_strDisplay);
    xdo.setProcessEnvironment(env);
    QElapsedTimer clock;
    clock.start();
    xdo.start(QStringLiteral("xdotool"), arguments);
    // A success needs xdotool to finish within 10 s, exit normally and return 0. The time spent is
    // added to m_nInputMs either way.
    const bool ok = xdo.waitForFinished(10000) && xdo.exitStatus() == QProcess::NormalExit && xdo.exitCode() == 0;
    m_nInputMs += clock.elapsed();
    return ok;
}

void WizardDriver::LetPageSettle() {
    ReadTrace();
    // If the page was shown 120 ms ago, this sleeps for the remaining 380 ms and adds that to
    // m_nSettleMs.
    if (m_pageShown.isValid() && m_pageShown.elapsed() < kFreshPageMs) {
        const qint64 rest = kFreshPageMs - m_pageShown.elapsed();
        QThread::msleep(static_cast<unsigned long>(rest));
        m_nSettleMs += rest;
    }
}

// One xdotool call moves and clicks. (--sync would wait for a move forever when the
// pointer already rests on the point.)
bool WizardDriver::Click(const QPoint& at) {
    LetPageSettle();
    // The point is given in wizard coordinates. On X11, (10, 20) becomes (17, 27) on the display.
    return Xdo(
        {"mousemove", QString::number(m_origin.x() + at.x()), QString::number(m_origin.y() + at.y()), "click", "1"});
}

bool WizardDriver::DoubleClick(const QPoint& at) {
    LetPageSettle();
    // Two clicks 80 ms apart fall inside the double-click interval, so they count as one double
    // click.
    return Xdo({"mousemove", QString::number(m_origin.x() + at.x()), QString::number(m_origin.y() + at.y()), "click",
                "--repeat", "2", "--delay", "80", "1"});
}

bool WizardDriver::Type(const QString& text) {
    // The "--" stops xdotool from reading text that begins with "-" as an option. Keys are typed
    // 15 ms apart.
    return Xdo({"type", "--delay", "15", "--", text});
}

bool WizardDriver::Key(const QString& keysym) {
    return Xdo({"key", keysym});
}

bool WizardDriver::TabTo(const QString& name, int limit) {
    // Focus is checked before each press and once more after the last press. With limit 0 it is
    // only checked, and a failed key press ends the search at once.
    for (int i = 0; i <= limit; ++i) {
        ReadTrace();
        if (m_strFocus == name) return true;
        if (i == limit) break;
        const int moves = m_nFocusMoves;
        if (!Key(QStringLiteral("Tab"))) return false;
        // A round of one stop moves nowhere; the next press tells.
        WaitUntil([&] { return m_nFocusMoves > moves; }, 1000);
    }
    return false;
}
