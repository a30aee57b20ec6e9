#pragma once
// Measures how long the interface thread stays away from its event loop. Every event the
// application delivers is timed at the outermost level; deliveries that follow each other
// without a pause make one busy stretch, and a long stretch is a stall the user sees as a
// frozen window. Enabled by naming a report file in VQR_STALL_LOG; the report names the
// page and the event behind the longest stretches.

#include <QString>

class QEvent;
class QObject;

namespace StallMonitor {
// Starts watching the calling (interface) thread when VQR_STALL_LOG names a file.
void Start();
bool Enabled();
// What the wizard is doing now (the page on screen), named in the report.
void SetContext(const QString& context);
// Wraps one event delivery at the outermost level: the longest one of a turn is reported.
void EventBegin(const QObject* receiver, const QEvent* event);
void EventEnd();
// Writes the report: turn count, the longest turn, percentiles, and the longest turns
// with their context and their longest event.
void Finish();
} // namespace StallMonitor
