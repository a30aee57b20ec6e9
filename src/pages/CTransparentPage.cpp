#include "CTransparentPage.h"

#include "TraceLog.h"
#include "WindowShape.h"
#include "WizardMessages.h"

#include <QKeyEvent>
#include <QPainter>
#include <QTimerEvent>

CTransparentPage::CTransparentPage(QWidget* opener, const QPoint& origin, Overlays::Factory factory)
    : MessageWindow<QDialog>(opener), m_opener(opener), m_ptOrigin(origin), m_factory(std::move(factory)) {
    setObjectName(QStringLiteral("CTransparentPage"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(kWizardWidth, kWizardHeight);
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
        move(m_ptOrigin);
        if (WindowShape::Supported()) setMask(WindowShape::Rounded(size(), 6));
        // The veil is painted over a picture of the page rather than made see-through,
        // so it looks the same with or without a compositing desktop.
        if (m_opener) m_backdrop = m_opener->window()->grab();
        m_nTimerId = startTimer(kStartTimerMs);
    }
    QDialog::showEvent(event);
    // Keys go to the veil (which swallows them) until its overlay takes them.
    setFocus(Qt::ActiveWindowFocusReason);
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
    overlay->PlaceCentred(pos());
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
    QPainter painter(this);
    if (!m_backdrop.isNull())
        painter.drawPixmap(0, 0, m_backdrop);
    else
        painter.fillRect(rect(), Qt::white);
    QColor veil = VeilColor();
    veil.setAlpha(kVeilAlpha);
    painter.fillRect(rect(), veil);
}

void CTransparentPage::keyPressEvent(QKeyEvent* event) {
    event->accept();
}

void CTransparentPage::reject() {
    // The veil ends only with its overlay.
}
