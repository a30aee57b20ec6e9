#pragma once
// The keyboard's path through a window: the controls that Tab stops at, in reading
// order, so that a page needs no tab order of its own. Controls are read in lines from
// the top (a control whose middle lies within a line's height joins that line), left to
// right within a line. A page that wants another order names some of its controls: they
// are visited in the order given, where the first of them would have been read.

#include <QList>

class CSkinControl;
class QWidget;

namespace FocusPath {

// The stops inside root (not crossing into other windows): controls that take the focus
// from Tab, enabled and shown.
QList<QWidget*> Stops(const QWidget* root, const QList<QWidget*>& order = {});

// Moves the focus from the focused stop to the next (or previous) one, round the end;
// from elsewhere to the first (or last). False when root has no stops. When the focused
// control was hidden, the focus goes on from its place; when it was disabled (a button
// that waits for its work), root holds the focus for it (HoldFor).
bool Step(QWidget* root, bool next, const QList<QWidget*>& order = {});

// root takes the focus (no ring shows) and gives it back to control once control can
// take it again, unless the keyboard has moved on to another control of root meanwhile.
void HoldFor(QWidget* root, QWidget* control);

// Enter in a window: from a field or a list inside root (which act on Enter no further),
// it presses the window's default button; elsewhere it does nothing. True when pressed.
bool PressDefault(const QWidget* root, CSkinControl* button);

} // namespace FocusPath
