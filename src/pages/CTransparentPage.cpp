#include "CTransparentPage.h"

#include "CAboutPage.h"
#include "CAlarmDisplayPage.h"
#include "CErrorPage.h"
#include "CInstallCamPage.h"
#include "CLEDRedPage.h"
#include "CMacDisplayPage.h"
#include "CNetAlarmPage.h"
#include "CNoDevicePage.h"
#include "COverlayPage.h"
#include "CResetPage.h"
#include "CSkinControl.h"
#include "CTermPage.h"
#include "WizardMessages.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QTimerEvent>

CTransparentPage::CTransparentPage(QWidget* opener) : MessageWindow<QDialog>(opener), m_opener(opener) {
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

bool CTransparentPage::PassesResult(int selector) {
    switch (selector) {
    case kLedRed:
    case kReset:
    case kAlarm:
    case kNetAlarm:
    case kNoDevice:
        return true;
    default:
        return false;
    }
}

COverlayPage* CTransparentPage::CreateOverlay() {
    switch (m_nSelector) {
    case kAbout:
        return new CAboutPage(this);
    case kLedRed:
        return new CLEDRedPage(this);
    case kReset:
        return new CResetPage(this, m_nResetParam);
    case kMacDisplay:
        return new CMacDisplayPage(this, m_strMac);
    case kAlarm:
        return new CAlarmDisplayPage(this, m_nAlarmMode, m_nAlarmDrive);
    case kInstallCam:
        return new CInstallCamPage(this);
    case kTerms:
        return new CTermPage(this);
    case kNetAlarm:
        return new CNetAlarmPage(this);
    case kNoDevice:
        return new CNoDevicePage(this);
    case kError:
        return new CErrorPage(this, m_strErrorText);
    default:
        // The camera password (7) and preview (8) overlays come with the camera pages.
        return nullptr;
    }
}

void CTransparentPage::showEvent(QShowEvent* event) {
    if (!m_bStarted) {
        m_bStarted = true;
        move(m_ptOrigin);
        if (QGuiApplication::platformName() != QLatin1String("offscreen"))
            setMask(CSkinControl::RoundedRegion(size(), 6));
        // The veil is painted over a picture of the page rather than made see-through,
        // so it looks the same with or without a compositing desktop.
        if (m_opener) m_backdrop = m_opener->window()->grab();
        m_nTimerId = startTimer(kStartTimerMs);
    }
    QDialog::showEvent(event);
}

void CTransparentPage::timerEvent(QTimerEvent* event) {
    if (event->timerId() != m_nTimerId) return;
    killTimer(m_nTimerId);
    m_nTimerId = -1;

    COverlayPage* overlay = CreateOverlay();
    if (!overlay) {
        done(kCancel);
        return;
    }
    m_pOverlay = overlay;
    overlay->PlaceCentred(pos());
    QPointer<CTransparentPage> self(this);
    const int answer = overlay->exec();
    if (!self) return; // the page beneath went away during the run, and the host with it
    delete m_pOverlay.data();
    done(PassesResult(m_nSelector) && answer == kOk ? kOk : kCancel);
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
