#include "PreviewFrames.h"

#include <QBuffer>
#include <QImageReader>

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
    QBuffer buffer;
    buffer.setData(jpeg);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "JPEG");
    // A camera's picture is several times the preview's size: the decoder reduces it while
    // it decodes (JPEG allows 1/2, 1/4 and 1/8 at little cost) and then scales the rest,
    // instead of decoding every pixel at full size and throwing most of them away.
    const QSize size = reader.size();
    if (size.width() > fit.width() || size.height() > fit.height())
        reader.setScaledSize(size.scaled(fit, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    QImage picture;
    if (!reader.read(&picture)) return {};
    return picture;
}
