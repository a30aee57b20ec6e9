#pragma once
// Drives the real vqr-wizard as a user would: on a virtual X display of its own (Xvfb),
// with the pointer and the keyboard (xdotool), as an X11 client or, with
// VQR_E2E_DESKTOP=wayland, as a Wayland client of weston (its x11 backend and kiosk shell
// inside that Xvfb, which hands the pointer and the keys on to the wizard), and follows what the wizard shows through
// its trace log (VQR_TRACE_LOG): which page is on screen, which overlay is open, whether
// a page's background work is still running. Runs inside scripts/netns with vqr-sim on
// the device side.

#include <QElapsedTimer>
#include <QHash>
#include <QPoint>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

class WizardDriver {
public:
    WizardDriver();
    ~WizardDriver();
    WizardDriver(const WizardDriver&) = delete;
    WizardDriver& operator=(const WizardDriver&) = delete;

    // An environment variable for the wizard (set before Start).
    void SetEnvironment(const QString& name, const QString& value) { m_extraEnv.insert(name, value); }
    // Starts the display and the wizard (its home, desktop and folders in a fresh
    // directory). False with a reason when either does not come up.
    bool Start(QString* error);
    // Closes the wizard (if it still runs) and the display.
    void Stop();
    // The wizard's exit status once it ended by itself; -1 while it runs.
    int ExitCode();
    bool Running();

    // What the trace says now.
    int Page() const { return m_nPage; }
    QString PageClass() const { return m_strPageClass; }
    QString OpenOverlay() const { return m_strOverlay; }
    bool Waiting() const { return m_nWaiting > 0; }
    int BusyTasks() const { return m_nBusy; }
    const QStringList& Trace() const { return m_trace; }
    // Milliseconds since the wizard started, as its trace counts them (the last line's).
    qint64 WizardClock() const { return m_nLastStamp; }

    // Reads new trace lines until the condition holds or ms pass; false on time-out (or
    // when the wizard ended first).
    bool WaitUntil(const std::function<bool()>& condition, int ms);
    bool WaitForPage(int index, int ms);
    bool WaitForOverlay(const QString& className, int ms);
    // The page is on screen with no overlay open, no waiting overlay and no work running.
    bool WaitIdle(int ms);
    // Counts of trace lines that contain text.
    int Count(const QString& text) const;

    // The pointer and the keyboard, at a point of the wizard (860 x 640, top-left 0, 0).
    // A click waits until the page on screen takes presses.
    bool Click(const QPoint& at);
    bool DoubleClick(const QPoint& at);
    bool Type(const QString& text);
    bool Key(const QString& keysym);
    // The control the keyboard is on (its object name, as the trace tells), and Tab
    // pressed until the control named has it; false when limit presses do not get there.
    QString Focus() const { return m_strFocus; }
    bool TabTo(const QString& name, int limit = 40);

    // Where a run's time went, for the waits benchmark: milliseconds since the wizard was
    // started and until the welcome page came, spent in the pointer and keyboard (xdotool)
    // and spent waiting for a fresh page to take presses.
    qint64 SinceStart() const { return m_started.isValid() ? m_started.elapsed() : 0; }
    qint64 FirstPageMs() const { return m_nFirstPageMs; }
    qint64 InputMs() const { return m_nInputMs; }
    qint64 SettleMs() const { return m_nSettleMs; }

    // The last characters the wizard printed (its standard output and error).
    QString OutputTail(int characters) const;

    // The folders the wizard writes into.
    QString Home() const { return m_home.path(); }
    QString DesktopFolder() const;

private:
    void ReadTrace();
    // Starts weston on the X display; its socket name, or empty when it did not come up.
    QString StartWeston(const QString& runtimeDir, QString* error);
    void LetPageSettle();
    bool Xdo(const QStringList& arguments);

    QTemporaryDir m_home;
    QHash<QString, QString> m_extraEnv;
    QString m_strDisplay;
    QProcess m_xvfb;
    QProcess m_weston;
    QProcess m_wizard;
    // Where the wizard's top-left lies on the display.
    QPoint m_origin;
    QString m_strTracePath;
    qint64 m_nTraceOffset = 0;
    QByteArray m_partial;
    QStringList m_trace;
    int m_nPage = 0;
    QString m_strPageClass;
    QString m_strOverlay;
    QString m_strFocus;
    int m_nFocusMoves = 0;
    int m_nWaiting = 0;
    int m_nBusy = 0;
    qint64 m_nLastStamp = 0;
    QElapsedTimer m_pageShown; // since the trace last told of a page coming up
    bool m_bEnded = false;
    QElapsedTimer m_started;
    qint64 m_nFirstPageMs = 0;
    qint64 m_nInputMs = 0;
    qint64 m_nSettleMs = 0;
};
