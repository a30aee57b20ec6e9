#include "CTransparentPage.h"

#include "TraceLog.h"
#include "WindowShape.h"
#include "WizardMessages.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QPainter>
#include <QTimerEvent>

CTransparentPage::CTransparentPage(QWidget* opener, Overlays::Factory factory)
    : MessageWindow<QDialog>(opener), m_factory(std::move(factory)) {
    setObjectName(QStringLiteral("CTransparentPage"));
    setWindowFlags(opener ? Qt::Widget : Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(kWizardWidth, kWizardHeight);
    move(0, 0);
}

CTransparentPage::~CTransparentPage() {
    if (m_nTimerId >= 0) killTimer(m_nTimerId);
    delete m_pOverlay.data();
}

QColor CTransparentPage::VeilColor() {
    return QColor(38, 44, 50);
}

void CTransparentPage::showEvent(QShowEvent* event) {
    if (!m_bStarted) {
        m_bStarted = true;
        if (!isWindow() || WindowShape::Supported()) setMask(WindowShape::Rounded(size(), 6));
        m_nTimerId = startTimer(kStartTimerMs);
    }
    QDialog::showEvent(event);
    // Keys go to the veil (which swallows them) until its overlay takes them.
    setFocus(Qt::OtherFocusReason);
}

void CTransparentPage::timerEvent(QTimerEvent* event) {
    if (event->timerId() != m_nTimerId) return;
    killTimer(m_nTimerId);
    m_nTimerId = -1;

    COverlayPage* overlay = m_factory ? m_factory(this) : nullptr;
    if (!overlay) {
        done(kCancel);
        return;
    }
    m_pOverlay = overlay;
    overlay->PlaceCentred();
    const bool passesOk = overlay->PassesOk();
    const QString name = overlay->objectName();
    TraceLog::Write(QStringLiteral("overlay open ") + name);
    int answer = kCancel;
    if (!Overlays::RunModal(overlay, this, &answer))
        return; // the page beneath went away, and the host with it
    TraceLog::Write(QStringLiteral("overlay close %1 %2").arg(name).arg(answer));
    done(passesOk && answer == kOk ? kOk : kCancel);
}

void CTransparentPage::paintEvent(QPaintEvent*) {
    // The page shows through: the veil is drawn over it inside the one window, so it looks
    // the same with or without a compositing desktop.
    QPainter painter(this);
    if (isWindow()) painter.fillRect(rect(), Qt::white);
    QColor veil = VeilColor();
    veil.setAlpha(kVeilAlpha);
    painter.fillRect(rect(), veil);
}

void CTransparentPage::keyPressEvent(QKeyEvent* event) {
    event->accept();
}

bool CTransparentPage::focusNextPrevChild(bool) {
    // Tab never leaves the veil for the page beneath; its overlay has its own round.
    return true;
}

void CTransparentPage::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void CTransparentPage::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}

void CTransparentPage::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
}

void CTransparentPage::wheelEvent(QWheelEvent* event) {
    event->accept();
}

void CTransparentPage::reject() {
    // The veil ends only with its overlay.
}
