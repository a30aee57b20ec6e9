#pragma once
// The keyboard alone, as a user presses it: keys go to whatever has the focus (or to the
// open drop-down list), and Tab walks round a window. For the keyboard tests of the pages
// and overlays, and for any page that comes later:
//
//   const auto round = KeyboardWalk::Round(page);          // every Tab stop, once
//   QVERIFY2(KeyboardWalk::ReadingOrderProblems(page, round).isEmpty(), ...);
//   KeyboardWalk::TabTo(page, "next"); KeyboardWalk::Press(Qt::Key_Space);

#include "AccessibleSource.h"
#include "CLinkMenu.h"
#include "CSkinControl.h"

#include <QApplication>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <functional>

namespace KeyboardWalk {

// One stop of a walk: a control, and for a control with entries of its own (the footer)
// the entry the keyboard is on.
struct Stop {
    QWidget* widget = nullptr;
    int entry = -1;
    bool operator==(const Stop&) const = default;
};

inline QString Describe(const Stop& s) {
    if (!s.widget) return QStringLiteral("(nothing)");
    QString name = s.widget->objectName();
    if (name.isEmpty()) name = QString::fromLatin1(s.widget->metaObject()->className());
    if (const auto* source = dynamic_cast<const AccessibleSource*>(s.widget)) {
        const QString said = s.entry >= 0 ? source->ReaderItemName(s.entry) : source->ReaderName();
        if (!said.isEmpty()) name += QStringLiteral(" \"") + said.left(30) + QLatin1Char('"');
    }
    if (s.entry >= 0) name += QStringLiteral(" #%1").arg(s.entry);
    return name;
}

inline Stop Focused() {
    Stop s;
    s.widget = QApplication::focusWidget();
    if (auto* footer = qobject_cast<CLinkMenu*>(s.widget)) s.entry = footer->FocusEntry();
    return s;
}

// A key press and release, delivered as the keyboard would deliver it.
inline void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(static_cast<QWidget*>(nullptr), key, modifiers);
}

// Tab (or Shift+Tab) pressed until the focus is back where the round started, or limit
// presses. The stops in the order the focus reached them; the start is the last of them
// when the focus was already on a stop, and is left out when it was not (the window itself).
// atEach runs at every new stop, with the focus on it.
inline QList<Stop> Round(QWidget* window, bool forward = true,
                         const std::function<void(const Stop&)>& atEach = {}, int limit = 80) {
    const Stop start = Focused();
    QList<Stop> stops;
    for (int i = 0; i < limit; ++i) {
        Press(forward ? Qt::Key_Tab : Qt::Key_Backtab);
        const Stop now = Focused();
        if (!now.widget || !(now.widget == window || window->isAncestorOf(now.widget))) break;
        if (stops.contains(now)) break;
        stops.append(now);
        if (now == start) break;
        if (atEach) atEach(now);
    }
    return stops;
}

// Tab until the control named name (objectName) has the focus; false when a whole round
// does not reach it.
inline bool TabTo(QWidget* window, const QString& name, int entry = -1) {
    for (int i = 0; i < 80; ++i) {
        const Stop now = Focused();
        if (now.widget && now.widget->objectName() == name && (entry < 0 || now.entry == entry)) return true;
        Press(Qt::Key_Tab);
        if (!QApplication::focusWidget() || !window->isAncestorOf(QApplication::focusWidget())) return false;
    }
    return false;
}

// Every control of the window that acts (buttons, links, lists, the footer's entries) and
// is shown: the stops a user must be able to reach.
inline QList<Stop> ControlsThatAct(QWidget* window) {
    QList<Stop> all;
    for (auto* c : window->findChildren<CSkinControl*>()) {
        if (c->isWindow() || !c->isVisibleTo(window) || !c->isEnabled() || !c->CanActivate()) continue;
        if (c->ReaderItemCount() > 0 && qobject_cast<CLinkMenu*>(c)) {
            for (int i = 0; i < c->ReaderItemCount(); ++i)
                all.append({c, i});
        } else {
            all.append({c, -1});
        }
    }
    return all;
}

// Where a stop lies in the window (for an entry, its own place).
inline QRect PlaceOf(QWidget* window, const Stop& s) {
    QRect r(s.widget->mapTo(window, QPoint(0, 0)), s.widget->size());
    if (s.entry >= 0)
        if (const auto* source = dynamic_cast<const AccessibleSource*>(s.widget))
            r = source->ReaderItemRect(s.entry).translated(r.topLeft());
    return r;
}

// Steps of a round (started from the window itself) that go against reading order: each
// step must go right along a line or down to a later line.
inline QStringList ReadingOrderProblems(QWidget* window, const QList<Stop>& round) {
    QStringList problems;
    for (qsizetype i = 1; i < round.size(); ++i) {
        const QRect a = PlaceOf(window, round[i - 1]);
        const QRect b = PlaceOf(window, round[i]);
        const bool sameLine = b.center().y() >= a.top() && b.center().y() <= a.bottom();
        const bool ok = sameLine ? b.left() > a.left() : b.top() > a.center().y();
        if (!ok) problems << Describe(round[i - 1]) + QStringLiteral(" -> ") + Describe(round[i]);
    }
    return problems;
}

} // namespace KeyboardWalk
