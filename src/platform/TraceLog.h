#pragma once
// A line-by-line account of what the wizard shows (pages, overlays, background work),
// written only when the environment names a file for it (VQR_TRACE_LOG). Automated runs
// of the whole wizard read it to know when a page is ready; a user never meets it.
// Lines are handed to a writer thread, so the interface thread never waits for the disk.

#include <QString>

namespace TraceLog {
// Whether a trace file was named at start.
bool Enabled();
// Appends "<milliseconds since start> <line>" when enabled; cheap and silent otherwise.
void Write(const QString& line);
// Waits until every line so far is on disk (tests; the program's end).
void Flush();
} // namespace TraceLog
