#include "PageTable.h"

#include "CInterDialog.h"
#include "CStandInPage.h"

namespace {
const char* const kPageClasses[] = {
    "",                  "CHomeDlg",          "CRequirementDlg",   "CIntroduction0Dlg", "CIntroduction1Dlg",
    "CIntroduction2Dlg", "CIntroduction3Dlg", "CNvrSearchDlg",     "CNvrPwdDlg",        "CNvrTimeZoneDlg",
    "CHddFormatDlg",     "CCameraSearchDlg",  "COrbnestServiceDlg", "CSummaryDlg",
};
} // namespace

const char* WizardPageClassName(int index) {
    if (index < 1 || index > PAGE_COUNT) return "";
    return kPageClasses[index];
}

QWidget* CreateWizardPage(int index, CInterDialog* controller) {
    // Pages that are not built yet show a stand-in with their index and class, so the
    // whole sequence can be walked.
    return new CStandInPage(index, QString::fromLatin1(WizardPageClassName(index)), controller);
}
