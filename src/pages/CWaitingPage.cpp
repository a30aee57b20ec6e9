#include "CWaitingPage.h"

#include "CBaseStatic.h"
#include "CImageBox.h"
#include "CProgressBar.h"
#include "LanguageCatalog.h"
#include "Skin.h"

#include <QTimerEvent>

CWaitingPage::CWaitingPage(QWidget* parent, const std::atomic<int32_t>* busy, int tickLimit, int mode,
                           const std::atomic<int32_t>* percent)
    : COverlayPage(parent, "CWaitingPage", 840, 120), m_pBusy(busy), m_nTickLimit(tickLimit),
      m_pPercent(percent) {
    for (int i = 0; i < kFrames; ++i)
        m_frames[size_t(i)] = CSkinControl::LoadPicture(kFirstFrame + i);
    m_pPicture = new CImageBox(this);
    m_pPicture->setGeometry(170, 36, 48, 48);
    m_pPicture->SetImage(m_frames[0]);
    setAccessibleName(Tr(QStringLiteral("Waiting"), QStringLiteral("Waiting")));

    QString status;
    switch (mode) {
    case kModeGettingHdd:
        status = Tr(QStringLiteral("hddformat_08"), QStringLiteral("Getting HDD Information, Please wait"));
        break;
    case kModeFormatting:
        status = Tr(QStringLiteral("hddformat_14"), QStringLiteral("Formatting your HDD..."));
        break;
    case kModeCheckingHdd:
        status = Tr(QStringLiteral("hddformat_08"), QStringLiteral("Checking your HDD"));
        break;
    default:
        break;
    }

    m_pWaiting = new CBaseStatic(this);
    m_pWaiting->SetFont(18, Skin::kAccent.rgba());
    m_pWaiting->SetBold(true);
    m_pWaiting->SetAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pWaiting->SetText(Tr(QStringLiteral("Waiting"), QStringLiteral("Waiting")));
    if (m_pPercent) {
        // The status line with the figure, the bar, then "Waiting...".
        m_strStatus = status;
        m_pStatus = new CBaseStatic(this);
        m_pStatus->setObjectName(QStringLiteral("status"));
        m_pStatus->SetFont(16, Skin::kText.rgba());
        m_pStatus->SetAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        m_pStatus->setGeometry(240, 14, 570, 30);
        m_pBar = new CProgressBar(this);
        m_pBar->setObjectName(QStringLiteral("progress"));
        m_pBar->setGeometry(240, 50, 480, 10);
        // Readers name the bar by what it measures (formatting).
        m_pBar->SetLabel(m_pStatus);
        m_pWaiting->setGeometry(240, 68, 300, 36);
        ShowPercent();
    } else if (status.isEmpty()) {
        m_pWaiting->setGeometry(240, 45, 300, 40);
    } else {
        // The status line leads; "Waiting..." follows under it.
        m_pStatus = new CBaseStatic(this);
        m_pStatus->SetFont(16, Skin::kText.rgba());
        m_pStatus->SetAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        m_pStatus->SetText(status);
        m_pStatus->setGeometry(240, 24, 570, 34);
        m_pWaiting->setGeometry(240, 58, 300, 36);
    }
}

QString CWaitingPage::WaitingText() const {
    return m_pWaiting->Text();
}

QString CWaitingPage::StatusText() const {
    return m_pStatus ? m_pStatus->Text() : QString();
}

void CWaitingPage::ShowPercent() {
    const int percent = std::clamp(int(m_pPercent->load(std::memory_order_acquire)), 0, 100);
    if (percent == m_nShownPercent) return;
    m_nShownPercent = percent;
    const QString figure =
        Tr(QStringLiteral("hddformat_x_percent"), QStringLiteral("{0} %"), QString::number(percent));
    m_pStatus->SetText(m_strStatus.isEmpty() ? figure : m_strStatus + QStringLiteral("  ") + figure);
    m_pBar->SetValue(percent);
}

void CWaitingPage::showEvent(QShowEvent* event) {
    COverlayPage::showEvent(event);
    if (!m_timer.isActive()) m_timer.start(kPeriodMs, this);
}

void CWaitingPage::hideEvent(QHideEvent* event) {
    m_timer.stop();
    COverlayPage::hideEvent(event);
}

void CWaitingPage::timerEvent(QTimerEvent* event) {
    if (event->timerId() != m_timer.timerId()) return;
    m_nFrame = (m_nFrame + 1) % kFrames;
    m_pPicture->SetImage(m_frames[size_t(m_nFrame)]);
    if (++m_nAllTicks % 3 == 0) {
        m_nDots = (m_nDots + 1) % 4;
        m_pWaiting->SetText(Tr(QStringLiteral("Waiting"), QStringLiteral("Waiting")) +
                            QString(m_nDots, QLatin1Char('.')));
    }
    if (m_pPercent) ShowPercent();
    const bool busy = m_pBusy && m_pBusy->load() != 0;
    if (m_nTicks < m_nTickLimit && busy) {
        ++m_nTicks;
        return;
    }
    // Done at 100 %: the user sees the full bar before the overlay goes.
    if (!busy && m_nShownPercent >= 100 && m_nFullBarTicks < kFullBarTicks) {
        ++m_nFullBarTicks;
        return;
    }
    m_timer.stop();
    done(kOk);
}
