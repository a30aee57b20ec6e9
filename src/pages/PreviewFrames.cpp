#include "PreviewFrames.h"

QImage PreviewFrames::Feed(const char* data, qsizetype size) {
    m_frames.clear();
    m_scanner.Feed(data, size, &m_frames);
    // Only the newest frame of a read is worth decoding.
    for (auto it = m_frames.rbegin(); it != m_frames.rend(); ++it) {
        QImage picture = Decode(*it, m_fit);
        if (!picture.isNull()) return picture;
    }
    return {};
}

QImage PreviewFrames::Decode(const QByteArray& jpeg, const QSize& fit) {
    QImage picture;
    if (!picture.loadFromData(jpeg, "JPEG")) return {};
    if (picture.width() > fit.width() || picture.height() > fit.height())
        picture = picture.scaled(fit, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return picture;
}
