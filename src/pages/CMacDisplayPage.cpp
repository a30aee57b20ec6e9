/*
 * Builds an overlay that shows where the MAC address is printed: one line of text and a picture of
 * the recorder's label. Four label lines are written as children of the picture, and the last one
 * carries the given MAC.
 */
#include "CMacDisplayPage.h"
#include "PageArt.h"

#include "CBaseStatic.h"
#include "CBaseStatic2.h"
#include "CImageBox.h"
#include "LanguageCatalog.h"
#include "Skin.h"

namespace {
// The plain area of the label picture that the lines are written on.
const QRect kLabelArea(162, 18, 238, 92);
} // namespace

CMacDisplayPage::CMacDisplayPage(QWidget* parent, const QString& mac)
    : COverlayPage(parent, "CMacDisplayPage", 528, 330) {
    AddCloseBox();
    CBaseStatic2* text = AddText(
        QRect(54, 40, 420, 40),
        Tr(QStringLiteral("nvrsearch_04"), QStringLiteral("The MAC Address is on the back of your NVR.")),
        15);
    CImageBox* picture = AddPicture(Art::kRecorderLabel, QRect(54, 100, 420, 180));
    m_lines = {QStringLiteral("VQR-7410"), QStringLiteral("P/N: VQR7410M....B2F"),
               QStringLiteral("S/N: xxxxxxxxxxxx"), QStringLiteral("MAC: ") + mac};
    // 92 pixels shared by four lines gives 23 each, so line i starts 23 × i below the area's top.
    const int lineHeight = kLabelArea.height() / int(m_lines.size());
    for (int i = 0; i < m_lines.size(); ++i) {
        auto* line = new CBaseStatic(picture);
        line->SetFontFamily(QStringLiteral("Arial"));
        // The model line is larger, and the model line and the MAC line are bold.
        line->SetFont(i == 0 ? 14 : 12, Skin::kText.rgba());
        line->SetBold(i == 0 || i == 3);
        line->SetAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        line->SetText(m_lines[i]);
        // Lines are inset 8 pixels from the area's left and end 4 pixels short of its right edge.
        line->setGeometry(kLabelArea.left() + 8, kLabelArea.top() + i * lineHeight, kLabelArea.width() - 12,
                          lineHeight);
    }
    FitText(text);
}
