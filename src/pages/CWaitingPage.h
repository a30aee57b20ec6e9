#pragma once
// The waiting overlay: a turning animation beside a line that says what is being waited
// for ("Setting the time zone on your NVR…"; "Waiting" with growing dots when nothing
// more is known), shown modally above the page while one of its jobs runs. It watches
// the page's busy flag every 100 ms and ends with OK on the first tick that finds the
// flag clear, or once the tick limit the page gave it has passed.
//
// Given a percentage to follow (a long job that reports how far it has got, such as a
// format), it adds the figure to the line and a progress bar under it, both updated at
// every tick; a job that ends at 100 % leaves the full bar on screen for a moment before
// the overlay closes.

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
    // What is being waited for.
    enum Mode : int {
        kModePlain = 0,             // nothing said: "Waiting..."
        kModeGettingHdd = 1,        // "Getting HDD information, please wait"
        kModeFormatting = 2,        // "Formatting your HDD..."
        kModeCheckingHdd = 3,       // the same key as getting, with its own fallback
        kModeCheckingRecorder = 4,  // the administrator check
        kModeSettingPassword = 5,   // a new administrator password
        kModeCheckingPassword = 6,  // a typed administrator password
        kModeReadingZones = 7,      // the recorder's time-zone list
        kModeSettingZone = 8,       // the chosen time zone
        kModeReadingCloud = 9,      // the recorder's cloud settings
        kModeAddingCameras = 10,    // the camera pass
        kModeRegistering = 11,      // the orbnest registration
    };
    // The line for a mode; empty for kModePlain.
    static QString Subject(int mode);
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
    // The line as shown (with the figure, or the dots).
    QString WaitingText() const;
    // What is being waited for (Subject), without the figure.
    QString StatusText() const { return m_strStatus; }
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
    QString m_strStatus;
    const std::atomic<int32_t>* m_pPercent;
    int m_nShownPercent = -1;
    int m_nFullBarTicks = 0;
    CProgressBar* m_pBar = nullptr;
};
