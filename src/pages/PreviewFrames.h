#pragma once
// What the preview's frame thread does with each read of the camera's bytes: cuts the
// frames out (JpegFrameScanner), decodes the newest one that decodes and fits it within
// the picture's size. Plain code without a socket, so that the whole path from a read to
// a picture can be measured and tested on bytes made in-process.

#include "JpegFrameScanner.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <vector>

class PreviewFrames {
public:
    explicit PreviewFrames(const QSize& fit) : m_fit(fit) {}

    // Scans the next read. Returns the newest frame completed in it that decodes, no
    // larger than fit (proportions kept); a null image when no frame ended or none decoded.
    QImage Feed(const char* data, qsizetype size);
    // A new request begins: forgets a frame in progress.
    void Reset() { m_scanner.Reset(); }

    // Decodes one JPEG frame, fitted within fit; null when it does not decode.
    static QImage Decode(const QByteArray& jpeg, const QSize& fit);

private:
    QSize m_fit;
    JpegFrameScanner m_scanner;
    std::vector<QByteArray> m_frames;
};
