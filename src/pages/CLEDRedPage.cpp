/*
 * Builds the red-LED help overlay from the top down: a warning icon and title, three numbered
 * steps and a reset link, each placed below the one before by its measured text height. The page
 * is then sized to end 46 pixels under the link. On WM_PAGE_OVERLAY it opens CResetPage over
 * itself, and a kOk answer there closes this page with kOk.
 */
#include "CLEDRedPage.h"
#include "PageArt.h"

#include "CBaseStatic.h"
#include "CBaseStatic2.h"
#include "CLinkStatic2.h"
#include "CResetPage.h"
#include "LanguageCatalog.h"
#include "Overlays.h"
#include "Skin.h"

namespace {
constexpr int kWidth = 640;
constexpr int kTextLeft = 99;
constexpr int kTextRight = 590;
} // namespace

CLEDRedPage::CLEDRedPage(QWidget* parent) : COverlayPage(parent, "CLEDRedPage", kWidth, 400) {
    AddCloseBox();
    AddPicture(Art::kWarningIcon, QRect(54, 42, 36, 36));
    CBaseStatic* title = AddTitle(
        QRect(kTextLeft, 48, kTextRight - kTextLeft, 25),
        Tr(QStringLiteral("intro_05"), QStringLiteral("What should I do if the LED light stays red?")), 17);
    // Grows the title to its wrapped text height, at least 25, so that a long translation pushes
    // the steps down.
    title->resize(title->width(), std::max(25, title->TextHeight()));

    struct Step {
        int picture;
        const char* key;
        const char* fallback;
    };
    const Step steps[] = {
        {Art::kStepNumbers[0], "intro_07",
         "Make sure the Ethernet cable connecting your VQR-@@ to your router is properly connected."},
        {Art::kStepNumbers[1], "intro_08",
         "Restart your VQR-@@ by unplugging the power cable from the device and plugging it back in again."},
        {Art::kStepNumbers[2], "intro_09",
         "If the LED is still in red, reset the VQR-@@ to factory default settings."},
    };
    int y = title->geometry().bottom() + 28;
    for (const Step& step : steps) {
        AddPicture(step.picture, QRect(58, y, 26, 26));
        CBaseStatic2* text = AddText(QRect(kTextLeft, y + 4, kTextRight - kTextLeft, 20),
                                     Tr(QLatin1String(step.key), QLatin1String(step.fallback)), 13);
        text->resize(text->width(), text->TextHeight());
        // Each step takes its picture's 26 pixels or its text, whichever ends lower, plus 18. A
        // text 20 high at y+4 ends at y+23, which gives max(y+26, y+24) + 18 = y+44 for the next
        // step.
        y = std::max(y + 26, text->geometry().bottom() + 1) + 18;
    }

    m_pResetLink = new CLinkStatic2(this);
    m_pResetLink->setObjectName(QStringLiteral("resetLink"));
    m_pResetLink->LoadImage(Art::kHelpLinkIcon);
    m_pResetLink->SetFont(14, Skin::kAccent.rgba());
    m_pResetLink->SetOverlaySelector(Overlays::kReset);
    m_pResetLink->setGeometry(kTextLeft - 26, y + 6, kTextRight - kTextLeft + 26, 20);
    m_pResetLink->SetText(Tr(QStringLiteral("intro_10"), QStringLiteral("How to reset your VQR-@@")));
    m_pResetLink->resize(m_pResetLink->width(), std::max(20, m_pResetLink->TextHeight()));
    // Replaces the 400-pixel height given to the base with one that ends 46 pixels below the link.
    setFixedSize(kWidth, m_pResetLink->geometry().bottom() + 46);
}

LRESULT CLEDRedPage::OnMessage(unsigned msg, WPARAM wParam, LPARAM lParam) {
    if (msg != WM_PAGE_OVERLAY) return COverlayPage::OnMessage(msg, wParam, lParam);
    // The reset help runs over this page, centred on it, in the overlay host that holds
    // both (alone, inside this one).
    QWidget* host = parentWidget();
    auto* reset = new CResetPage(host ? host : this, 1);
    // With a host, this page's geometry is in host coordinates, so its centre places the reset
    // page over this one; without a host, the reset page is a child of this page and uses its own
    // rect.
    const QPoint centre = host ? geometry().center() : rect().center();
    reset->move(centre - QPoint(reset->width() / 2, reset->height() / 2));
    // Starts at kCancel, so a run that never sets the answer counts as no reset.
    int answer = kCancel;
    // Only a completed run answering kOk closes this page, and PassesOk lets the host pass that
    // kOk on. Any other result leaves the help open.
    if (Overlays::RunModal(reset, this, &answer) && answer == kOk) done(kOk);
    return 0;
}
