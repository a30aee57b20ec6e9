#include "FocusPath.h"

#include <QApplication>
#include <QRect>
#include <QWidget>

#include <algorithm>

namespace {

struct Placed {
    QWidget* widget;
    QRect rect; // in root's coordinates
};

void Collect(const QWidget* root, QWidget* parent, QList<Placed>& out) {
    for (QObject* child : parent->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || w->isWindow() || !w->isVisibleTo(root)) continue;
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled())
            out.append({w, QRect(w->mapTo(root, QPoint(0, 0)), w->size())});
        Collect(root, w, out);
    }
}

QList<QWidget*> ReadingOrder(QList<Placed> placed) {
    std::stable_sort(placed.begin(), placed.end(),
                     [](const Placed& a, const Placed& b) { return a.rect.top() < b.rect.top(); });
    QList<QWidget*> order;
    for (qsizetype start = 0; start < placed.size();) {
        // A line: the first control left, and every following one whose middle lies
        // within the line's height so far.
        int top = placed[start].rect.top();
        int bottom = placed[start].rect.bottom();
        qsizetype end = start + 1;
        while (end < placed.size()) {
            const int middle = placed[end].rect.center().y();
            if (middle < top || middle > bottom) break;
            bottom = std::max(bottom, placed[end].rect.bottom());
            ++end;
        }
        std::stable_sort(placed.begin() + start, placed.begin() + end,
                         [](const Placed& a, const Placed& b) { return a.rect.left() < b.rect.left(); });
        for (qsizetype i = start; i < end; ++i)
            order.append(placed[i].widget);
        start = end;
    }
    return order;
}

} // namespace

namespace FocusPath {

QList<QWidget*> Stops(const QWidget* root, const QList<QWidget*>& order) {
    if (!root) return {};
    QList<Placed> placed;
    Collect(root, const_cast<QWidget*>(root), placed);
    QList<QWidget*> stops = ReadingOrder(placed);
    // The named controls, in their order, where the first of them stood.
    QList<QWidget*> named;
    for (QWidget* w : order)
        if (stops.contains(w) && !named.contains(w)) named.append(w);
    if (named.isEmpty()) return stops;
    qsizetype at = stops.size();
    for (QWidget* w : named)
        at = std::min(at, stops.indexOf(w));
    QList<QWidget*> result;
    for (qsizetype i = 0; i < stops.size(); ++i) {
        if (i == at) result.append(named);
        if (!named.contains(stops[i])) result.append(stops[i]);
    }
    return result;
}

bool Step(const QWidget* root, bool next, const QList<QWidget*>& order) {
    const QList<QWidget*> stops = Stops(root, order);
    if (stops.isEmpty()) return false;
    // The stop that holds the focus, or the one whose inside holds it.
    QWidget* focus = QApplication::focusWidget();
    qsizetype at = -1;
    for (qsizetype i = 0; i < stops.size() && at < 0; ++i)
        if (focus && (stops[i] == focus || stops[i]->isAncestorOf(focus))) at = i;
    const qsizetype n = stops.size();
    const qsizetype to = at < 0 ? (next ? 0 : n - 1) : (at + (next ? 1 : n - 1)) % n;
    stops[to]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

} // namespace FocusPath
