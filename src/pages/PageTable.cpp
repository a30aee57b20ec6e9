#include "PageTable.h"

#include "CGroupImageBox.h"
#include "Resource.h"
#include "SkinFont.h"

#include <QFontMetrics>

#include "CCameraSearchDlg.h"
#include "CHddFormatDlg.h"
#include "CHomeDlg.h"
#include "CIntroduction0Dlg.h"
#include "CIntroduction1Dlg.h"
#include "CIntroduction2Dlg.h"
#include "CIntroduction3Dlg.h"
#include "CNvrPwdDlg.h"
#include "CNvrSearchDlg.h"
#include "CNvrTimeZoneDlg.h"
#include "Overlays.h"
#include "COrbnestServiceDlg.h"
#include "CRequirementDlg.h"
#include "CStandInPage.h"
#include "CSummaryDlg.h"

namespace {
const char* const kPageClasses[] = {
    "",
    "CHomeDlg",
    "CRequirementDlg",
    "CIntroduction0Dlg",
    "CIntroduction1Dlg",
    "CIntroduction2Dlg",
    "CIntroduction3Dlg",
    "CNvrSearchDlg",
    "CNvrPwdDlg",
    "CNvrTimeZoneDlg",
    "CHddFormatDlg",
    "CCameraSearchDlg",
    "COrbnestServiceDlg",
    "CSummaryDlg",
};
} // namespace

const char* WizardPageClassName(int index) {
    if (index < 1 || index > PAGE_COUNT) return "";
    return kPageClasses[index];
}

namespace {
// The background each page draws (slot 0 unused).
constexpr int kBackgrounds[PAGE_COUNT + 1] = {
    0,
    CHomeDlg::kBackground,
    CRequirementDlg::kBackground,
    CIntroduction0Dlg::kBackground,
    CIntroduction1Dlg::kBackground,
    CIntroduction2Dlg::kBackground,
    CIntroduction3Dlg::kBackground,
    CNvrSearchDlg::kBackground,
    CNvrPwdDlg::kBackground,
    CNvrTimeZoneDlg::kBackground,
    CHddFormatDlg::kBackground,
    CCameraSearchDlg::kBackground,
    COrbnestServiceDlg::kBackground,
    CSummaryDlg::kBackground,
};

// Decoding a page's 860 x 640 background takes longer than building the rest of the page;
// decoded ahead, a page change finds it in the cache.
void PreloadPagePictures(int index) {
    if (index < 1 || index > PAGE_COUNT) return;
    Resource::Image(kBackgrounds[index]);
    if (index == PAGE_HARD_DRIVES)
        for (int slot = 0; slot < CGroupImageBox::kSlots; ++slot)
            Resource::Image(Art::kDrivesFirst + slot);
}

void PreloadFirstPageFonts() {
    // Reading the font database and opening the face cost as much as drawing the page.
    QFontMetrics(SkinFont::Make(SkinFont::DefaultFamily(), 14)).horizontalAdvance(QStringLiteral("Welcome"));
    QFontMetrics(SkinFont::Make(SkinFont::DefaultFamily(), 14, true))
        .horizontalAdvance(QStringLiteral("START"));
}

QWidget* CreateWizardPage(int index, PageContext& context, QWidget* parent) {
    switch (index) {
    case PAGE_HOME:
        return new CHomeDlg(context, parent);
    case PAGE_REQUIREMENTS:
        return new CRequirementDlg(context, parent);
    case PAGE_INTRO0:
        return new CIntroduction0Dlg(context, parent);
    case PAGE_INTRO1:
        return new CIntroduction1Dlg(context, parent);
    case PAGE_INTRO2:
        return new CIntroduction2Dlg(context, parent);
    case PAGE_INTRO3:
        return new CIntroduction3Dlg(context, parent);
    case PAGE_RECORDER_SEARCH:
        return new CNvrSearchDlg(context, parent);
    case PAGE_PASSWORD:
        return new CNvrPwdDlg(context, parent);
    case PAGE_CAMERAS:
        return new CCameraSearchDlg(context, parent);
    case PAGE_TIME_ZONE:
        return new CNvrTimeZoneDlg(context, parent);
    case PAGE_HARD_DRIVES:
        return new CHddFormatDlg(context, parent);
    case PAGE_CLOUD:
        return new COrbnestServiceDlg(context, parent);
    case PAGE_SUMMARY:
        return new CSummaryDlg(context, parent);
    default:
        break;
    }
    // A page added to the sequence before its class exists shows a stand-in with its index
    // and class, so that the whole sequence can still be walked.
    return new CStandInPage(index, QString::fromLatin1(WizardPageClassName(index)), context, parent);
}
} // namespace

WizardPages WizardPageTable() {
    return {CreateWizardPage, PreloadPagePictures, PreloadFirstPageFonts, [] { return Overlays::Current() != nullptr; }};
}
