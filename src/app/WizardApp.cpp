#include "WizardApp.h"

#include "COrvaleDlg.h"
#include "CommandLine.h"
#include "DesktopLocale.h"
#include "Folders.h"
#include "LanguageCatalog.h"
#include "LanguageChoice.h"
#include "Log.h"
#include "ProcessSignals.h"
#include "SingleInstance.h"
#include "StallMonitor.h"
#include "TraceLog.h"
#include "UserSettings.h"

#include <QApplication>
#include <QScreen>

#include <cstdio>
#include <memory>

namespace {
// The application object; with VQR_STALL_LOG set it times every event delivery.
class WizardApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        if (!StallMonitor::Enabled()) return QApplication::notify(receiver, event);
        StallMonitor::EventBegin(receiver, event);
        const bool handled = QApplication::notify(receiver, event);
        StallMonitor::EventEnd();
        return handled;
    }
};
// Brings the window to the front when a second start asks for it.
void BringForward(QWidget& window) {
    if (window.isMinimized()) window.showNormal();
    window.raise();
    window.activateWindow();
    TraceLog::Write(QStringLiteral("raised by a second start"));
}

void Print(FILE* stream, const QString& text) {
    if (text.isEmpty()) return;
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}
} // namespace

int RunWizard(int argc, char** argv, const WizardPages& pages,
              const std::function<void(QApplication&, COrvaleDlg&)>& started) {
    // The command line first: --help, --version and mistakes need no display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine line = CommandLine::Parse(arguments);
    if (line.action == CommandLine::Action::Exit) {
        Print(stdout, line.output);
        Print(stderr, line.error);
        return line.exitCode;
    }

    // A logout or a kill ends the wizard as its close button does: pages, jobs and the
    // trace end in order.
    OnTerminationSignal([] {
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    });
    WizardApplication app(argc, argv);
    StallMonitor::Start();
    QApplication::setApplicationName(QStringLiteral("vqr-wizard"));
    QApplication::setOrganizationName(QStringLiteral("Vexaro"));
    QApplication::setApplicationDisplayName(QStringLiteral("VQR-7410 Setup Wizard"));
    // The installed launcher's name (res/desktop), so that desktops show the window under it.
    QGuiApplication::setDesktopFileName(QStringLiteral("com.vexaro.vqr7410.setupwizard"));
    QApplication::setQuitOnLastWindowClosed(true);

    // One wizard per user: two would work on the same recorder at once.
    SingleInstance instance(Folders::Temp());
    switch (instance.Start()) {
    case SingleInstance::Claim::Raised:
        Print(stderr, QStringLiteral("vqr-wizard: the wizard is already running; it was brought to the front.\n"));
        return 0;
    case SingleInstance::Claim::NotAnswering:
        Print(stderr, QStringLiteral("vqr-wizard: another wizard is running but does not answer. Close it (or end "
                                     "its process) and start the wizard again.\n"));
        return 1;
    case SingleInstance::Claim::First:
    case SingleInstance::Claim::Unguarded:
        break;
    }

    Log::Start(Folders::State(), line.logLevel);
    // Closed after the window: its jobs may still log while they stop.
    const std::unique_ptr<void, void (*)(void*)> logSession(reinterpret_cast<void*>(1), [](void*) { Log::Stop(); });
    TraceLog::Write(QStringLiteral("platform ") + QGuiApplication::platformName());
    // Where the keyboard is, for the runs that drive the wizard with keys alone.
    if (TraceLog::Enabled())
        QObject::connect(&app, &QApplication::focusChanged, &app, [](QWidget*, QWidget* now) {
            TraceLog::Write(QStringLiteral("focus ") +
                            (now ? (now->objectName().isEmpty() ? QString::fromLatin1(now->metaObject()->className())
                                                                : now->objectName())
                                 : QStringLiteral("-")));
        });
    COrvaleDlg window(pages);
    instance.SetRaiseHandler([&window] { BringForward(window); });
    UserSettings::Enable();
    // The first page is built when the wizard opens, 50 ms after the window shows: in the
    // language asked for, else the one picked last time, else the desktop's.
    const int language = LanguageChoice::Start(line.language, UserSettings::Language(), DesktopLocale::Languages());
    LanguageCatalog& catalog = LanguageCatalog::Instance();
    catalog.currentLanguage = language;
    catalog.LoadLanguage(language);
    TraceLog::Write(QStringLiteral("language ") + QString::fromLatin1(LanguageCatalog::Info(language).webCode));
    const QScreen* screen = QGuiApplication::primaryScreen();
    qCInfo(lcApp).noquote() << "start:" << CommandLine::VersionText().trimmed() << "on"
                            << QGuiApplication::platformName() << "scale" << (screen ? screen->devicePixelRatio() : 1.0)
                            << "language" << LanguageCatalog::Info(language).webCode;
    window.show();
    if (started) started(app, window);
    const int status = app.exec();
    TraceLog::Write(QStringLiteral("end %1").arg(status));
    qCInfo(lcApp) << "end" << status;
    TraceLog::Flush();
    StallMonitor::Finish();
    return status;
}
