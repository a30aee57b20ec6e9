#pragma once
// The busy indicator: a spinning picture (frames 4074..4081) and a text followed by
// growing dots, in the accent colour, centred in the control. Started, a timer
// advances a tick counter and redraws; at the tick maximum it stops by itself and the
// control draws nothing (frame -1), as it does before it is started.

#include "CSkinControl.h"

#include <QBasicTimer>
#include <QString>

#include <array>

class CLoadingStatic : public CSkinControl {
    Q_OBJECT

public:
    static constexpr int kFrames = 8;
    static constexpr int kFirstFrameId = 4074;
    static constexpr QRgb kColor = 0xFF2AA9D1;

    explicit CLoadingStatic(QWidget* parent = nullptr, int id = 0);

    // Loads frames firstId .. firstId + 7; false when any is missing (it stays empty).
    bool LoadFrames(int firstId = kFirstFrameId);
    void SetFrame(int index, const QImage& image);
    // The text before the growing dots (a trailing ellipsis or full stops are left out).
    void SetText(const QString& text);
    void SetFont(int pixelSize);

    // Runs with one tick every periodMs until maxTicks ticks have passed (0: no limit).
    void Start(int periodMs, int maxTicks);
    void Stop();
    bool IsRunning() const { return m_timer.isActive(); }
    int Frame() const { return m_nFrame; }
    int Ticks() const { return m_nTicks; }

    // A busy animation named by its text; nothing while it shows nothing.
    QAccessible::Role ReaderRole() const override { return QAccessible::Animation; }
    QString ReaderName() const override { return m_strText; }
    void ReaderState(QAccessible::State& state) const override {
        state.busy = IsRunning();
        if (m_nFrame < 0) state.invisible = true;
    }

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    std::array<QImage, kFrames> m_frames;
    QString m_strText;
    QBasicTimer m_timer;
    int m_nTicks = 0;
    int m_nMaxTicks = 0;
    int m_nFrame = -1;
};
