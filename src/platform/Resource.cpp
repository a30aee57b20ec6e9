#include "Resource.h"

#include <QFile>
#include <QGuiApplication>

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

QImage Image(int id) {
    const QString path = Path(QStringLiteral("PNG"), id);
    const bool hiDpi = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) &&
                       qGuiApp->devicePixelRatio() > 1.0;
    if (hiDpi) {
        QString twice = path;
        twice.insert(twice.size() - 4, QStringLiteral("@2x"));
        QImage image(twice);
        if (!image.isNull()) {
            image.setDevicePixelRatio(2.0);
            return image;
        }
    }
    return QImage(path);
}

} // namespace Resource
