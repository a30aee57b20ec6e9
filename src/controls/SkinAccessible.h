#pragma once
// How screen readers hear the owner-drawn controls. Install() adds an interface factory
// to Qt's accessibility: every widget that is an AccessibleSource (every skinned control,
// and any other control that inherits it) gets an interface that reports the source's
// role, name, value and state, offers its action (a reader's "press" runs what Space
// does) and exposes its items (list rows, footer links) as children of their own.
//
// Controls tell readers of changes through Notify: a new name or value, a changed
// state, the item that took the keyboard, or an alert (an error line that appears).

#include <QAccessible>

#include <functional>

class QObject;
class QWidget;

namespace SkinAccessible {

// Installs the factory once; the first skinned control does it.
void Install();

// item >= 0 names an item inside the control (its row, its link).
void Notify(QWidget* control, QAccessible::Event event, int item = -1);
void NotifyState(QWidget* control, const QAccessible::State& changed);

// Sees every event the kit sends, whether or not a reader listens (Qt drops them while
// no reader is attached); for tests. An empty function stops it.
using Observer = std::function<void(QObject* control, QAccessible::Event event, int item)>;
void SetObserver(Observer observer);

} // namespace SkinAccessible
