/*
 * Draws every frame of the test picture once and encodes each as a JPEG of quality 80; if any
 * frame fails to encode, no frames are kept, which Valid reports.
 */
#include "TestPicture.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QPainter>

TestPicture::TestPicture(QColor tint) {
    static const QColor bars[] = {Qt::white, Qt::yellow, Qt::cyan, Qt::green, Qt::magenta, Qt::red, Qt::blue};
    for (int n = 0; n < kFrames; ++n) {
        QImage image(kWidth, kHeight, QImage::Format_RGB32);
        QPainter p(&image);
        // The +1 rounds up: 320 / 7 + 1 = 46, so seven bars of 46 cover 322 pixels and leave no
        // gap at the right edge.
        const int barWidth = kWidth / 7 + 1;
        for (int i = 0; i < 7; ++i)
            p.fillRect(i * barWidth, 0, barWidth, kHeight * 2 / 3, bars[i]);
        p.fillRect(0, kHeight * 2 / 3, kWidth, kHeight / 3, tint);
        // The square crosses the picture once per cycle of frames.
        const int x = (kWidth - 40) * n / (kFrames - 1);
        p.fillRect(x, kHeight / 3 - 20, 40, 40, QColor(20, 20, 20));
        p.fillRect(x + 8, kHeight / 3 - 12, 24, 24, Qt::white);
        // Five bits count up to 31, enough for 24 frames.
        for (int b = 0; b < 5; ++b) // the frame number in binary, as blocks
            p.fillRect(10 + b * 14, kHeight - 22, 10, 10, (n >> b) & 1 ? Qt::white : Qt::black);
        p.end();
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "JPEG");
        writer.setQuality(80);
        if (!writer.write(image)) {
            m_frames.clear();
            return;
        }
        m_frames.push_back(jpeg);
    }
}
