/*
 * Sets up a label as a clickable accent-coloured link that is underlined on hover.
 */
#include "CHyperLink.h"

#include "Skin.h"

CHyperLink::CHyperLink(QWidget* parent, int id) : CBaseStatic(parent, id) {
    SetTextColor(Skin::kAccent.rgba());
    SetUnderlineOnHover(true);
    SetClickable(true);
}
