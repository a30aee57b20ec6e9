#pragma once
// The moving test picture the simulated cameras send: colour bars, a bright square that
// travels across them and a row of blocks that counts the frames, each frame a real JPEG
// (320 x 180) made once at start.

#include <QByteArray>
#include <QColor>
#include <vector>

class TestPicture {
public:
    static constexpr int kFrames = 24;
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 180;

    // tint tells the cameras apart.
    explicit TestPicture(QColor tint);
    bool Valid() const { return !m_frames.empty(); }
    const QByteArray& Frame(int n) const { return m_frames[size_t(n % int(m_frames.size()))]; }

private:
    std::vector<QByteArray> m_frames;
};
