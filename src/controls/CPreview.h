#pragma once
// The picture of a camera's live preview: the latest frame, already decoded (on the
// preview's frame thread), drawn into the control with its proportions kept on a dark
// ground. Frames are handed to it on the interface thread; each new one replaces the
// last.

#include "CSkinControl.h"

class CPreview : public CSkinControl {
    Q_OBJECT

public:
    static constexpr int kId = 1210;
    static constexpr QRgb kGround = 0xFF2B3137;

    explicit CPreview(QWidget* parent = nullptr, int id = kId);

    // Shows a frame (interface thread only). A null image keeps the last picture.
    void ShowFrame(const QImage& frame);
    const QImage& Frame() const { return m_frame; }
    // Frames shown since the control was made.
    int FramesShown() const { return m_nShown; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_frame;
    int m_nShown = 0;
};
