#include "Resource.h"

#include <QCache>
#include <QFile>
#include <QGuiApplication>
#include <QThread>

#include <atomic>
#include <mutex>

namespace Resource {

QString Path(const QString& type, int id) {
    const QString folder = type.toLower();
    return QStringLiteral(":/%1/%2.%1").arg(folder).arg(id);
}

QByteArray Bytes(const QString& type, int id) {
    QFile f(Path(type, id));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

bool Exists(const QString& type, int id) { return QFile::exists(Path(type, id)); }

namespace {
// Decoded pictures, shared (QImage is implicitly shared), so that a page that is built
// again on Back/Next or a picture used by many controls is decoded once. Bounded in KB.
std::mutex g_cacheLock;
QCache<qint64, QImage> g_cache(32 * 1024);

// The pictures are RGBA files, most of them wholly opaque. Kept as the PNG decoder gives
// them (straight alpha), every paint converts each pixel again: an 860 x 640 background
// took 0.30 ms a paint that way, 0.06 ms once converted. Converted here, once, on the
// thread that decodes: an opaque picture is copied as it is, a translucent one blended
// without conversion.
QImage Drawable(QImage image) {
    if (image.isNull() || !image.hasAlphaChannel()) return image;
    bool opaque = image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_ARGB32_Premultiplied;
    for (int y = 0; opaque && y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) != 255) {
                opaque = false;
                break;
            }
    }
    return std::move(image).convertToFormat(opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
}

QImage Decode(int id, bool hiDpi) {
    const QString path = Path(QStringLiteral("PNG"), id);
    if (hiDpi) {
        QString twice = path;
        twice.insert(twice.size() - 4, QStringLiteral("@2x"));
        QImage image(twice);
        if (!image.isNull()) {
            image.setDevicePixelRatio(2.0);
            return Drawable(std::move(image));
        }
    }
    return Drawable(QImage(path));
}

// Whether the screens want the doubled pictures. Screen state belongs to the interface
// thread: it reads it afresh and leaves it here; a job thread that decodes ahead uses what
// the interface thread saw last.
std::atomic<bool> g_hiDpi{false};

bool HiDpi() {
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app || app->thread() != QThread::currentThread()) return g_hiDpi.load(std::memory_order_relaxed);
    const bool hiDpi = qobject_cast<const QGuiApplication*>(app) && qGuiApp->devicePixelRatio() > 1.0;
    g_hiDpi.store(hiDpi, std::memory_order_relaxed);
    return hiDpi;
}
} // namespace

QImage Image(int id) {
    const bool hiDpi = HiDpi();
    const qint64 key = (qint64(id) << 1) | (hiDpi ? 1 : 0);
    {
        std::lock_guard lock(g_cacheLock);
        if (const QImage* cached = g_cache.object(key)) return *cached;
    }
    QImage image = Decode(id, hiDpi);
    if (!image.isNull()) {
        std::lock_guard lock(g_cacheLock);
        g_cache.insert(key, new QImage(image), int(std::max<qsizetype>(1, image.sizeInBytes() / 1024)));
    }
    return image;
}

} // namespace Resource
