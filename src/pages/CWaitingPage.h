#pragma once
// The waiting overlay: "Waiting" with growing dots, a status line and a turning
// animation, shown modally above the page while one of its jobs runs. It watches the
// page's busy flag every 100 ms and ends with OK on the first tick that finds the flag
// clear, or once the tick limit the page gave it has passed.
//
// Given a percentage to follow (a long job that reports how far it has got, such as a
// format), it adds the figure to the status line and a progress bar under it, both
// updated at every tick; a job that ends at 100 % leaves the full bar on screen for a
// moment before the overlay closes.

#include "COverlayPage.h"
#include "PageArt.h"

#include <QBasicTimer>
#include <QImage>

#include <array>
#include <atomic>
#include <cstdint>

class CBaseStatic;
class CImageBox;
class CProgressBar;

class CWaitingPage : public COverlayPage {
    Q_OBJECT

public:
    // What the status line says.
    enum Mode : int {
        kModePlain = 0,      // no status line: "Waiting..." alone
        kModeGettingHdd = 1, // "Getting HDD information, please wait"
        kModeFormatting = 2, // "Formatting your HDD..."
        kModeCheckingHdd = 3 // the same key as getting, with its own fallback
    };
    static constexpr int kTimerId = 1000;
    static constexpr int kPeriodMs = 100;
    static constexpr int kFrames = 8;
    static constexpr int kFirstFrame = Art::kWaitingFirstFrame;
    // Ticks the full bar stays on screen once the job has ended at 100 %.
    static constexpr int kFullBarTicks = 5;

    // percent: 0..100, read at every tick; null for no percentage and no bar.
    CWaitingPage(QWidget* parent, const std::atomic<int32_t>* busy, int tickLimit, int mode = kModePlain,
                 const std::atomic<int32_t>* percent = nullptr);

    int Ticks() const { return m_nTicks; }
    int Frame() const { return m_nFrame; }
    QString WaitingText() const;
    QString StatusText() const;
    // The percentage shown (-1 without one).
    int ShownPercent() const { return m_nShownPercent; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void ShowPercent();

    const std::atomic<int32_t>* m_pBusy;
    int m_nTickLimit;
    int m_nTicks = 0;
    int m_nAllTicks = 0;
    int m_nFrame = 0;
    int m_nDots = 0;
    QBasicTimer m_timer;
    std::array<QImage, kFrames> m_frames;
    CImageBox* m_pPicture;
    CBaseStatic* m_pWaiting;
    CBaseStatic* m_pStatus = nullptr;
    QString m_strStatus;
    const std::atomic<int32_t>* m_pPercent;
    int m_nShownPercent = -1;
    int m_nFullBarTicks = 0;
    CProgressBar* m_pBar = nullptr;
};
