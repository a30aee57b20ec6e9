#include "CErrorStatic.h"

#include "Skin.h"
#include "SkinAccessible.h"

#include <QShowEvent>

CErrorStatic::CErrorStatic(QWidget* parent, int id) : CBaseStatic2(parent, id) {
    SetMarkup(false);
    SetFont(14, Skin::kError.rgba());
}

void CErrorStatic::Announce(bool appeared) {
    if (Text().isEmpty() || !isVisible()) return;
    if (appeared) SkinAccessible::Notify(this, QAccessible::ObjectShow);
    SkinAccessible::Notify(this, QAccessible::Alert);
}

void CErrorStatic::TextChanged(const QString& previous) {
    CBaseStatic2::TextChanged(previous);
    if (Text() != previous) Announce(previous.isEmpty());
}

void CErrorStatic::showEvent(QShowEvent* event) {
    CBaseStatic2::showEvent(event);
    // A page that shows its error line by showing the control is heard the same way.
    if (!event->spontaneous()) Announce(true);
}
