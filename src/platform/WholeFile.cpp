#include "WholeFile.h"

#include <QFile>
#include <QSaveFile>

namespace {
bool Holds(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.size() == bytes.size() && file.open(QIODevice::ReadOnly) && file.readAll() == bytes;
}
} // namespace

bool WriteWholeFile(const QString& path, const QByteArray& bytes) {
    // The language file and the icon are placed on every start: when the file holds these
    // bytes already, there is nothing to write, and no flush to the disk to wait for.
    if (Holds(path, bytes)) return true;
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}
