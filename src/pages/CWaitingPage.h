#pragma once
// The waiting overlay: "Waiting" with growing dots, a status line and a turning
// animation, shown modally above the page while one of its jobs runs. It watches the
// page's busy flag every 100 ms and ends with OK on the first tick that finds the flag
// clear, or once the tick limit the page gave it has passed.

#include "COverlayPage.h"
#include "PageArt.h"

#include <QBasicTimer>
#include <QImage>

#include <array>
#include <atomic>
#include <cstdint>

class CBaseStatic;
class CImageBox;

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

    CWaitingPage(QWidget* parent, const std::atomic<int32_t>* busy, int tickLimit, int mode = kModePlain);

    int Ticks() const { return m_nTicks; }
    int Frame() const { return m_nFrame; }
    QString WaitingText() const;
    QString StatusText() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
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
};
