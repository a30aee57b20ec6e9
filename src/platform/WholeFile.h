#pragma once
// Writes a file whole or not at all: the bytes go to a temporary file beside the target,
// which is renamed into place once complete, so a reader never sees half a file. A file
// that already holds the bytes is left as it is.

#include <QByteArray>
#include <QString>

// False when the folder cannot be written or the write fails; the old file then stays.
bool WriteWholeFile(const QString& path, const QByteArray& bytes);
