#pragma once
// vqr-sim's log: one line per event on standard output, "vqr-sim: " first, unless quiet.

#include <QString>

void SimLog(bool quiet, const QString& line);
