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
// The fixed waits a thread makes (its sleeps and pauses), counted only while a trace is
// written, so that a run can tell the time it was made to wait from the time it worked.
void CountWait(long long ms);
// The waits counted on the calling thread since its last Take; restarts the count.
long long TakeWaits();
} // namespace TraceLog
