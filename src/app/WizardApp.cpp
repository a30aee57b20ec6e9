#include "WizardApp.h"

#include "COrvaleDlg.h"
#include "TraceLog.h"

#include <QApplication>

int RunWizard(int argc, char** argv, const WizardPages& pages,
              const std::function<void(QApplication&, COrvaleDlg&)>& started) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vqr-wizard"));
    QApplication::setOrganizationName(QStringLiteral("Vexaro"));
    QApplication::setApplicationDisplayName(QStringLiteral("VQR-7410 Setup Wizard"));
    // The installed launcher's name (res/desktop), so that desktops show the window under it.
    QGuiApplication::setDesktopFileName(QStringLiteral("com.vexaro.vqr7410.setupwizard"));
    QApplication::setQuitOnLastWindowClosed(true);

    COrvaleDlg window(pages);
    window.show();
    if (started) started(app, window);
    const int status = app.exec();
    TraceLog::Write(QStringLiteral("end %1").arg(status));
    TraceLog::Flush();
    return status;
}
