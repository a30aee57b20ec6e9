/*
 * Builds the About overlay from a per-language table of window widths and Close positions. It then
 * stacks the title, version, notice and two buttons from the top, placing each below the measured
 * height of the text above it. The table's height only sizes the base page at construction; the
 * final height is fixed once the notice is measured. Save a report hands the page to the report
 * saving.
 */
#include "CAboutPage.h"

#include "CBaseStatic.h"
#include "CBaseStatic2.h"
#include "CDirivButton2.h"
#include "LanguageCatalog.h"
#include "ReportSaving.h"
#include "Skin.h"

namespace {
struct AboutLayout {
    int width;
    int height;
    int buttonX;
    int buttonY;
};
// English, Portuguese, Russian, Spanish, Traditional and Simplified Chinese; the rest.
constexpr AboutLayout kLayouts[] = {{620, 370, 245, 290}, {620, 410, 245, 330}, {620, 430, 245, 350},
                                    {670, 390, 270, 310}, {620, 334, 245, 255}, {620, 338, 245, 260}};
constexpr AboutLayout kOther{620, 400, 245, 330};

// Indices 0 to 5 read the table and any other index, negative included, gets kOther; for example
// language 6 or -1 gives 620 by 400 with Close at x 245.
const AboutLayout& LayoutFor(int language) {
    return (language >= 0 && language < int(std::size(kLayouts))) ? kLayouts[language] : kOther;
}
} // namespace

QSize CAboutPage::SizeFor(int language) {
    return {LayoutFor(language).width, LayoutFor(language).height};
}

QPoint CAboutPage::ButtonFor(int language) {
    return {LayoutFor(language).buttonX, LayoutFor(language).buttonY};
}

// Only the width from SizeFor survives; the height passed here is replaced at the end by
// setFixedSize.
CAboutPage::CAboutPage(QWidget* parent)
    : COverlayPage(parent, "CAboutPage", SizeFor(LanguageCatalog::Instance().currentLanguage).width(),
                   SizeFor(LanguageCatalog::Instance().currentLanguage).height()) {
    const QPoint button = ButtonFor(LanguageCatalog::Instance().currentLanguage);
    const int right = width() - 54;
    AddCloseBox();
    CBaseStatic* title =
        AddTitle(QRect(54, 38, right - 54, 30),
                 Tr(QStringLiteral("about_01"), QStringLiteral("About VQR-@@ Setup Wizard")), 17);
    // A title that wraps in a long translation grows to its text height, never below 30, so the
    // version line below moves down with it.
    title->resize(title->width(), std::max(30, title->TextHeight()));
    const int versionTop = title->geometry().bottom() + 7;
    AddTitle(QRect(54, versionTop, right - 54, 20), QLatin1String(kVersion), 14, Skin::kGrey.rgba())
        ->SetBold(false);
    CBaseStatic2* notice =
        AddText(QRect(54, versionTop + 40, right - 54, 20),
                Tr(QStringLiteral("about_02"),
                   QStringLiteral("Copyright (c) 2026 Vexaro Corporation. All rights reserved.")),
                14);
    // The notice takes exactly its text height, so a longer translation pushes the buttons down
    // instead of overlapping them.
    notice->resize(notice->width(), notice->TextHeight());
    // The window ends a little below the Close button, under the notice whatever its
    // length in the language (the sizes of the table were made for other texts).
    const int buttonTop = notice->geometry().bottom() + 1 + 28;
    // "Save a report" beside Close, the two centred where Close stood alone.
    AddPushButton(IDC_REPORT, QPoint(button.x() - 67, buttonTop),
                  Tr(QStringLiteral("report_01"), QStringLiteral("Save a report")))
        ->setObjectName("report");
    AddPushButton(kCancel, QPoint(button.x() + 67, buttonTop),
                  Tr(QStringLiteral("Close"), QStringLiteral("Close")))
        ->setObjectName("close");
    // The height comes from the button row, not the table: for a notice ending at y 200, the
    // buttons sit at 229 and the window is 229 + kPushHeight + 32 tall.
    setFixedSize(width(), buttonTop + kPushHeight + 32);
}

// Only IDC_REPORT does anything here; every other id is ignored.
void CAboutPage::OnCommand(int id, int) {
    if (id == IDC_REPORT) ReportSaving::Run(this);
}
