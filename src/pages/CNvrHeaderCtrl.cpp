/*
 * Gives the recorder list's header its object name, accent fill and caption font.
 */
#include "CNvrHeaderCtrl.h"

#include "Skin.h"

CNvrHeaderCtrl::CNvrHeaderCtrl(QWidget* parent, int id) : CSkinHeaderCtrl(parent, id) {
    setObjectName(QStringLiteral("recorderHeader"));
    SetFill(Skin::kAccent.rgba(), 4);
    SetCaptionFont(14, 0xFFFFFFFF, true);
}
