#include "CErrorStatic.h"

#include "Skin.h"

CErrorStatic::CErrorStatic(QWidget* parent, int id) : CBaseStatic2(parent, id) {
    SetMarkup(false);
    SetFont(14, Skin::kError.rgba());
}
