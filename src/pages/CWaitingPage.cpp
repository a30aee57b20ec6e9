/*
 * Builds and drives the waiting overlay. The constructor loads the animation frames, picks the
 * status line from the mode and, when a percentage pointer is given, adds a progress bar under the
 * line. While the page is shown, a QBasicTimer fires every kPeriodMs. Each tick advances the
 * picture, refreshes the dots or the figure, then weighs the busy flag, the tick limit and the
 * full-bar pause to decide whether to end with kOk. The busy and percent atomics are only read
 * here and are dereferenced on every tick.
 */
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
    // The frames are consecutive picture ids starting at kFirstFrame.
    for (int i = 0; i < kFrames; ++i)
        m_frames[size_t(i)] = CSkinControl::LoadPicture(kFirstFrame + i);
    m_pPicture = new CImageBox(this);
    m_pPicture->setGeometry(170, 36, 48, 48);
    m_pPicture->SetImage(m_frames[0]);
    // kModePlain and any unknown mode give an empty status, which switches the page to "Waiting"
    // with growing dots.
    m_strStatus = Subject(mode);
    setAccessibleName(m_strStatus.isEmpty() ? Tr(QStringLiteral("Waiting"), QStringLiteral("Waiting")) : m_strStatus);
    m_pWaiting = new CBaseStatic(this);
    m_pWaiting->setObjectName(QStringLiteral("status"));
    m_pWaiting->SetFont(18, Skin::kAccent.rgba());
    m_pWaiting->SetBold(true);
    m_pWaiting->SetAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    if (m_pPercent) {
        // The line with the figure, the bar under it.
        m_pWaiting->setGeometry(240, 18, 570, 46);
        m_pBar = new CProgressBar(this);
        m_pBar->setObjectName(QStringLiteral("progress"));
        m_pBar->setGeometry(240, 74, 480, 10);
        // Readers name the bar by what it measures (the line above it).
        m_pBar->SetLabel(m_pWaiting);
        // m_nShownPercent starts at -1, which no clamped value equals, so the first figure and bar
        // value are drawn at once.
        ShowPercent();
    } else {
        // Room for two lines: the longer languages wrap the line.
        m_pWaiting->setGeometry(240, 24, 570, 72);
        m_pWaiting->SetText(m_strStatus.isEmpty() ? Tr(QStringLiteral("Waiting"), QStringLiteral("Waiting"))
                                                  : m_strStatus);
    }
}

QString CWaitingPage::Subject(int mode) {
    switch (mode) {
    case kModeGettingHdd:
        return Tr(QStringLiteral("hddformat_08"), QStringLiteral("Getting HDD Information, Please wait"));
    case kModeFormatting:
        return Tr(QStringLiteral("hddformat_14"), QStringLiteral("Formatting your HDD..."));
    case kModeCheckingHdd:
        return Tr(QStringLiteral("hddformat_08"), QStringLiteral("Checking your HDD"));
    case kModeCheckingRecorder:
        return Tr(QStringLiteral("wait_x_nvr"), QStringLiteral("Checking your NVR…"));
    case kModeSettingPassword:
        return Tr(QStringLiteral("wait_x_set_password"), QStringLiteral("Setting the password on your NVR…"));
    case kModeCheckingPassword:
        return Tr(QStringLiteral("wait_x_check_password"), QStringLiteral("Checking the password with your NVR…"));
    case kModeReadingZones:
        return Tr(QStringLiteral("wait_x_zones"), QStringLiteral("Reading the time zone list from your NVR…"));
    case kModeSettingZone:
        return Tr(QStringLiteral("wait_x_set_zone"), QStringLiteral("Setting the time zone on your NVR…"));
    case kModeReadingCloud:
        return Tr(QStringLiteral("wait_x_cloud"), QStringLiteral("Reading the cloud settings of your NVR…"));
    case kModeAddingCameras:
        return Tr(QStringLiteral("wait_x_cameras"), QStringLiteral("Adding the cameras to your NVR…"));
    case kModeRegistering:
        return Tr(QStringLiteral("wait_x_register"), QStringLiteral("Registering your NVR with orbnest…"));
    default:
        return {};
    }
}

QString CWaitingPage::WaitingText() const {
    return m_pWaiting->Text();
}

void CWaitingPage::ShowPercent() {
    // Clamped into 0..100: a reported 130 shows 100, and -4 shows 0.
    const int percent = std::clamp(int(m_pPercent->load(std::memory_order_acquire)), 0, 100);
    // Unchanged figures are skipped, so the text and the bar are only reset when the value moves.
    if (percent == m_nShownPercent) return;
    m_nShownPercent = percent;
    const QString figure =
        Tr(QStringLiteral("hddformat_x_percent"), QStringLiteral("{0} %"), QString::number(percent));
    // With a status the line reads, for example, "Formatting your HDD...  40 %", with two spaces
    // before the figure; without a status it shows the figure alone.
    m_pWaiting->SetText(m_strStatus.isEmpty() ? figure : m_strStatus + QStringLiteral("  ") + figure);
    m_pBar->SetValue(percent);
}

void CWaitingPage::showEvent(QShowEvent* event) {
    COverlayPage::showEvent(event);
    // The guard keeps a second show from restarting the timer. hideEvent stops it, so a hidden
    // page never ticks or ends itself.
    if (!m_timer.isActive()) m_timer.start(kPeriodMs, this);
}

void CWaitingPage::hideEvent(QHideEvent* event) {
    m_timer.stop();
    COverlayPage::hideEvent(event);
}

void CWaitingPage::timerEvent(QTimerEvent* event) {
    // Timer events from any other timer are ignored.
    if (event->timerId() != m_timer.timerId()) return;
    m_nFrame = (m_nFrame + 1) % kFrames;
    m_pPicture->SetImage(m_frames[size_t(m_nFrame)]);
    // Dots grow only after "Waiting"; a line that says what runs ends in its own.
    if (++m_nAllTicks % 3 == 0 && !m_pPercent && m_strStatus.isEmpty()) {
        m_nDots = (m_nDots + 1) % 4;
        m_pWaiting->SetText(Tr(QStringLiteral("Waiting"), QStringLiteral("Waiting")) +
                            QString(m_nDots, QLatin1Char('.')));
    }
    if (m_pPercent) ShowPercent();
    // A null busy pointer counts as not busy, so such a page ends on its first tick, after any
    // full-bar pause.
    const bool busy = m_pBusy && m_pBusy->load() != 0;
    // While the job is busy, ticks count up to the limit. With tickLimit 50, ticks 1 to 50 return
    // here and tick 51 ends the page although the job is still busy. With a limit of 0, the first
    // tick ends it.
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
    // The answer is kOk both when the job finished and when the limit ran out.
    done(kOk);
}
