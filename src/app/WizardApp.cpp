#include "WizardApp.h"

#include "COrvaleDlg.h"
#include "ProcessSignals.h"
#include "StallMonitor.h"
#include "TraceLog.h"

#include <QApplication>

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
} // namespace

int RunWizard(int argc, char** argv, const WizardPages& pages,
              const std::function<void(QApplication&, COrvaleDlg&)>& started) {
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

    TraceLog::Write(QStringLiteral("platform ") + QGuiApplication::platformName());
    COrvaleDlg window(pages);
    window.show();
    if (started) started(app, window);
    const int status = app.exec();
    TraceLog::Write(QStringLiteral("end %1").arg(status));
    TraceLog::Flush();
    StallMonitor::Finish();
    return status;
}
