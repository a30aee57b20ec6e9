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
#include "CTransparentPage.h"
#include "FocusPath.h"

#include <QApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <QPointer>
#include <QWidget>

#include <vector>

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

namespace {
// The dialogs running now, innermost last. Held as plain objects: one may be on its way
// out (its owner going) when the focus moves, and then it is a dialog no more.
std::vector<QPointer<QObject>> g_running;

// Takes every press over the area it covers; clear, or veiled as the overlay host is.
class InputShield : public QWidget {
public:
    InputShield(QWidget* parent, bool veiled) : QWidget(parent), m_bVeiled(veiled) {
        setObjectName(veiled ? QStringLiteral("veil") : QStringLiteral("inputShield"));
        setFocusPolicy(Qt::NoFocus);
        setGeometry(parent->rect());
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!m_bVeiled) return;
        QColor veil = CTransparentPage::VeilColor();
        veil.setAlpha(CTransparentPage::kVeilAlpha);
        QPainter(this).fillRect(rect(), veil);
    }
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { event->accept(); }
    void wheelEvent(QWheelEvent* event) override { event->accept(); }

private:
    bool m_bVeiled;
};

// Keeps the keyboard focus inside the innermost running dialog of the wizard's window.
void KeepFocusInside(QWidget* now) {
    QDialog* top = Current();
    if (!top || !now || top->isWindow() || now->window() != top->window()) return;
    if (now == top || top->isAncestorOf(now)) return;
    QWidget* back = top->focusWidget();
    if (!back || !(back == top || top->isAncestorOf(back))) back = top;
    back->setFocus(Qt::OtherFocusReason);
}

void WatchFocus() {
    static bool watching = false;
    if (watching || !qApp) return;
    watching = true;
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) { KeepFocusInside(now); });
}
} // namespace

QDialog* Current() {
    for (auto it = g_running.rbegin(); it != g_running.rend(); ++it)
        if (auto* dialog = qobject_cast<QDialog*>(it->data())) return dialog;
    return nullptr;
}

bool RunModal(QDialog* dialog, QObject* owner, int* answer, bool veiled) {
    QPointer<QObject> alive(owner);
    QPointer<QDialog> guard(dialog);
    // The keyboard focus goes back where it was once the dialog has ended.
    QPointer<QWidget> focus = QApplication::focusWidget();
    QPointer<QWidget> shield;
    if (!dialog->isWindow() && dialog->parentWidget()) {
        shield = new InputShield(dialog->parentWidget(), veiled);
        shield->show();
        shield->raise();
        dialog->raise();
    }
    g_running.emplace_back(dialog);
    WatchFocus();
    *answer = dialog->exec();
    std::erase_if(g_running, [&](const QPointer<QObject>& d) { return !d || d == guard.data(); });
    if (owner && !alive) return false; // the owner went away during the run, and the dialog with it
    delete shield.data();
    delete guard.data();
    // The focus goes back to the control that had it; when that one is gone or hidden, to
    // the owner (the page), and when it is disabled (its work still running), the owner
    // holds it for the control.
    auto* root = qobject_cast<QWidget*>(owner);
    QWidget* back = focus && focus->isVisible() ? focus.data() : nullptr;
    if (!back && root && root->isVisible()) {
        QWidget* now = QApplication::focusWidget();
        if (!now || !(now == root || root->isAncestorOf(now))) back = root;
    }
    if (back) {
        // Without a window manager (a bare X server) nothing would activate the window
        // beneath again, and the keyboard would reach nothing.
        if (!back->isActiveWindow()) back->window()->activateWindow();
        if (back->isEnabled())
            back->setFocus(Qt::OtherFocusReason);
        else if (root && root->isAncestorOf(back))
            FocusPath::HoldFor(root, back);
    }
    return true;
}

} // namespace Overlays
