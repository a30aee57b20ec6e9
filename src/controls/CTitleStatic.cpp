/*
 * Sets up a title label, left-aligned and vertically centred, whose font is twice the title size
 * setting.
 */
#include "CTitleStatic.h"

#include "Skin.h"

CTitleStatic::CTitleStatic(QWidget* parent, int id) : CBaseStatic(parent, id) {
    SetAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    SetTitleSize(m_nTitleSize);
}

void CTitleStatic::SetTitleSize(int setting) {
    m_nTitleSize = setting;
    SetFont(2 * setting, TextColor());
}
