#include "SimLog.h"

#include <cstdio>

void SimLog(bool quiet, const QString& line) {
    if (quiet) return;
    const QByteArray text = "vqr-sim: " + line.toLocal8Bit() + "\n";
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout); // one write: lines of threads stay whole
    std::fflush(stdout);
}
