#pragma once
// "Save a report" on the error overlays and in About: a save dialog that starts in the
// desktop folder, the report written there, and an overlay that says where it went (or
// that it could not be written, with the place it was meant for).

#include <QString>

#include <functional>

class QWidget;

namespace ReportSaving {
// Runs from an overlay page: overlay is the page the button is on.
void Run(QWidget* overlay);
// Tests answer the save dialog themselves: chooser gets the suggested path and returns
// the chosen one (empty: cancelled). An empty function restores the dialog.
void OverrideChooser(std::function<QString(const QString& suggested)> chooser);
} // namespace ReportSaving
