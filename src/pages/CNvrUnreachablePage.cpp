/*
 * Builds the overlay that explains why a listed recorder cannot be reached. The text depends on
 * the row's problem, and the two buttons are laid out right to left from the overlay's edge.
 */
#include "CNvrUnreachablePage.h"

#include "CBaseStatic.h"
#include "CBaseStatic2.h"
#include "CDirivButton2.h"
#include "LanguageCatalog.h"
#include "PageArt.h"

namespace {
constexpr int kWidth = 540;
constexpr int kTextLeft = 96;
// The text column keeps a 44-pixel right margin that matches the icon's left margin: 540 − 96 − 44
// = 400 pixels wide.
constexpr int kTextWidth = kWidth - kTextLeft - 44;
} // namespace

QString CNvrUnreachablePage::Explanation(const RecorderListing::Row& row) {
    using RecorderListing::Problem;
    switch (row.problem) {
    // {0} is the recorder's address and {1} is the row's detail, the computer's network.
    case Problem::OutsideSubnet:
        return Tr(
            QStringLiteral("nvrsearch_x_subnet"),
            QStringLiteral("This recorder's address {0} is not on your computer's network {1}. Connect "
                           "the recorder to the same router as this computer and restart it, or set its "
                           "address from the recorder's own screen."),
            row.address, row.detail);
    case Problem::LinkLocal:
        return Tr(QStringLiteral("nvrsearch_x_linklocal"),
                  QStringLiteral("This recorder has the address {0}, which a device gives itself when no "
                                 "router answers it. Check that its network cable goes to a LAN port of your "
                                 "router and that the router is on, then restart the recorder and click "
                                 "<br>\"Rescan\"</br>."),
                  row.address);
    case Problem::AddressConflict:
        // {1} is the row's MAC and {2} is the row's detail, the other device's MAC.
        return Tr(
            QStringLiteral("nvrsearch_x_conflict"),
            QStringLiteral("Two devices use the address {0} (MAC addresses {1} and {2}). Disconnect the "
                           "other device or give it another address, then restart the recorder and "
                           "click <br>\"Rescan\"</br>."),
            row.address, row.mac, row.detail);
    case Problem::None:
        break;
    }
    // Problem::None gives empty text, so the overlay has no explanation.
    return {};
}

CNvrUnreachablePage::CNvrUnreachablePage(QWidget* parent, const RecorderListing::Row& row)
    : COverlayPage(parent, "CNvrUnreachablePage", kWidth, 260) {
    AddPicture(Art::kWarningIcon, QRect(44, 36, 36, 36));
    AddCloseBox();
    m_pTitle = AddTitle(
        QRect(kTextLeft, 38, kTextWidth, 32),
        Tr(QStringLiteral("nvrsearch_x_unreachable"), QStringLiteral("This recorder cannot be reached")), 18);
    m_pTitle->SetAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pText = AddText(QRect(kTextLeft, 80, kTextWidth, 80), Explanation(row), 14);

    const int top = 184;
    // Close sits flush against the right margin: x = 540 − 44 − kPushWidth.
    CDirivButton2* close = AddPushButton(kCancel, QPoint(kWidth - 44 - kPushWidth, top),
                                         Tr(QStringLiteral("Close"), QStringLiteral("Close")));
    close->setObjectName(QStringLiteral("close"));
    CDirivButton2* go = AddPushButton(
        kOk, QPoint(0, top), Tr(QStringLiteral("nvrsearch_x_continue"), QStringLiteral("Continue anyway")));
    go->setObjectName(QStringLiteral("continue"));
    // A caption longer than the standard button gets a wider button, not a smaller face.
    go->SetCaptionFont(QStringLiteral("Verdana"), 14);
    // 28 pixels of padding around the measured caption. For example, a 170-pixel caption gets a
    // 198-pixel button when kPushWidth is smaller. The face is set first so that CaptionWidth
    // measures the font that is drawn.
    const int width = std::max(kPushWidth, go->CaptionWidth() + 28);
    // The Continue button is placed 16 pixels left of Close, so its width grows leftward and never
    // overlaps Close.
    go->setGeometry(close->x() - 16 - width, top, width, kPushHeight);
    // Fitted last, after both texts and the buttons are in place.
    FitText(m_pTitle);
    FitText(m_pText);
}

QString CNvrUnreachablePage::TitleText() const {
    return m_pTitle->Text();
}

QString CNvrUnreachablePage::MessageText() const {
    return m_pText->Text();
}
