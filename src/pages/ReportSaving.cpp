/*
 * Runs the report-saving steps from an overlay. It asks for a path through the save dialog or a
 * test's chooser, writes the report there, and then shows an error-style overlay, run modally,
 * with the outcome and the path. The chooser is a file-level function object that OverrideChooser
 * replaces.
 */
#include "ReportSaving.h"

#include "CErrorPage.h"
#include "CTransparentPage.h"
#include "LanguageCatalog.h"
#include "Overlays.h"
#include "SupportReport.h"

#include <QFileDialog>

namespace {
// Empty unless a test installed a chooser; Run checks it on each call, so setting an empty
// function brings the dialog back.
std::function<QString(const QString&)> g_chooser;
}

namespace ReportSaving {

void OverrideChooser(std::function<QString(const QString& suggested)> chooser) {
    g_chooser = std::move(chooser);
}

void Run(QWidget* overlay) {
    const QString suggested = SupportReport::SuggestedPath();
    const QString path =
        g_chooser ? g_chooser(suggested)
                  : QFileDialog::getSaveFileName(overlay ? overlay->window() : nullptr,
                                                 Tr(QStringLiteral("report_01"), QStringLiteral("Save a report")),
                                                 suggested, QStringLiteral("Text (*.txt)"));
    if (path.isEmpty()) return; // the user changed their mind
    const QString text = SupportReport::Save(path)
                             ? Tr(QStringLiteral("report_02"),
                                  QStringLiteral("The report was saved. Send this file to whoever helps you:"))
                             : Tr(QStringLiteral("report_03"),
                                  QStringLiteral("The report could not be written there. Save it in another folder:"));
    // Over the overlay, in the wizard-sized host it runs in.
    QWidget* opener = overlay ? overlay->parentWidget() : nullptr;
    // With no parent there is no host for the result overlay, so nothing is shown, whatever Save
    // did.
    if (!opener) return;
    int answer = 0;
    Overlays::RunModal(new CTransparentPage(opener,
                                            [text, path](QWidget* host) -> COverlayPage* {
                                                return new CErrorPage(host, text, path, false);
                                            }),
                       overlay, &answer);
}

} // namespace ReportSaving
