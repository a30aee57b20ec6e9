#include "Overlays.h"

#include "CAboutPage.h"
#include "CAlarmDisplayPage.h"
#include "CErrorPage.h"
#include "CInstallCamPage.h"
#include "CLEDRedPage.h"
#include "CMacDisplayPage.h"
#include "CNetAlarmPage.h"
#include "CNoDevicePage.h"
#include "CResetPage.h"
#include "CTermPage.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QWidget>

namespace Overlays {

namespace {
template <class Page> Factory Plain() {
    return [](QWidget* host) -> COverlayPage* { return new Page(host); };
}
} // namespace

Factory Mac(const QString& mac) {
    return [mac](QWidget* host) -> COverlayPage* { return new CMacDisplayPage(host, mac); };
}

Factory Alarm(int alarmMode, int driveFlag) {
    return [alarmMode, driveFlag](QWidget* host) -> COverlayPage* {
        return new CAlarmDisplayPage(host, alarmMode, driveFlag);
    };
}

Factory Error(const QString& text, const QString& address) {
    return [text, address](QWidget* host) -> COverlayPage* { return new CErrorPage(host, text, address); };
}

Factory ForSelector(int selector) {
    switch (selector) {
    case kAbout:
        return Plain<CAboutPage>();
    case kLedRed:
        return Plain<CLEDRedPage>();
    case kReset:
        return [](QWidget* host) -> COverlayPage* { return new CResetPage(host, 1); };
    case kMacDisplay:
        return Mac(QString());
    case kAlarm:
        return Alarm(0);
    case kInstallCam:
        return Plain<CInstallCamPage>();
    case kTerms:
        return Plain<CTermPage>();
    case kNetAlarm:
        return Plain<CNetAlarmPage>();
    case kNoDevice:
        return Plain<CNoDevicePage>();
    case kError:
        return Error(QString());
    default:
        return {};
    }
}

bool RunModal(QDialog* dialog, QObject* owner, int* answer) {
    QPointer<QObject> alive(owner);
    QPointer<QDialog> guard(dialog);
    // The keyboard focus goes back where it was once the dialog has ended.
    QPointer<QWidget> focus = QApplication::focusWidget();
    *answer = dialog->exec();
    if (owner && !alive) return false; // the owner went away during the run, and the dialog with it
    delete guard.data();
    if (focus && focus->isVisible()) {
        // Without a window manager (a bare X server) nothing would activate the window
        // beneath again, and the keyboard would reach nothing.
        if (!focus->isActiveWindow()) focus->window()->activateWindow();
        focus->setFocus(Qt::OtherFocusReason);
    }
    return true;
}

} // namespace Overlays
