#include "FocusPath.h"

#include "CSkinControl.h"
#include "CSkinListCtrl.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <algorithm>

namespace {

struct Placed {
    QWidget* widget;
    QRect rect; // in root's coordinates
};

// extra joins the stops wherever it lies, a stop or not (the focused control that was just
// disabled or hidden, so that the next stop is the one after its place).
void Collect(const QWidget* root, QWidget* parent, QList<Placed>& out, const QWidget* extra) {
    for (QObject* child : parent->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || w->isWindow()) continue;
        const bool shown = w->isVisibleTo(root);
        if (w == extra || (shown && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled()))
            out.append({w, QRect(w->mapTo(root, QPoint(0, 0)), w->size())});
        if (shown) Collect(root, w, out, extra);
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

QList<QWidget*> Ordered(const QWidget* root, const QList<QWidget*>& order, const QWidget* extra) {
    if (!root) return {};
    QList<Placed> placed;
    Collect(root, const_cast<QWidget*>(root), placed, extra);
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

} // namespace

namespace FocusPath {

QList<QWidget*> Stops(const QWidget* root, const QList<QWidget*>& order) {
    return Ordered(root, order, nullptr);
}

bool Step(QWidget* root, bool next, const QList<QWidget*>& order) {
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus != root && root && root->isAncestorOf(focus) && !focus->isEnabled()) {
        // Disabled while it works (Rescan, a field during a search): the ring must not jump
        // to another control (the first stop is the minimise button), so the window keeps
        // the focus until the control is back.
        HoldFor(root, focus);
        return true;
    }
    const QList<QWidget*> stops = Stops(root, order);
    if (stops.isEmpty()) return false;
    // The stop that holds the focus, or the one whose inside holds it.
    qsizetype at = -1;
    for (qsizetype i = 0; i < stops.size() && at < 0; ++i)
        if (focus && (stops[i] == focus || stops[i]->isAncestorOf(focus))) at = i;
    const auto reason = next ? Qt::TabFocusReason : Qt::BacktabFocusReason;
    if (at < 0 && focus && focus != root && root->isAncestorOf(focus)) {
        // The focus is on a control that stopped being a stop (disabled while it works, or
        // hidden): on from its place, not from the top (which is the minimise button).
        const QList<QWidget*> around = Ordered(root, order, focus);
        const qsizetype here = around.indexOf(focus);
        const qsizetype m = around.size();
        for (qsizetype step = 1; here >= 0 && step < m; ++step) {
            QWidget* w = around[(here + (next ? step : m - step)) % m];
            if (stops.contains(w)) {
                w->setFocus(reason);
                return true;
            }
        }
    }
    const qsizetype n = stops.size();
    const qsizetype to = at < 0 ? (next ? 0 : n - 1) : (at + (next ? 1 : n - 1)) % n;
    stops[to]->setFocus(reason);
    return true;
}

namespace {
// Gives the focus back to a control once it can take it again (see HoldFor).
class Holder : public QObject {
public:
    static constexpr const char* kName = "focusHolder";

    Holder(QWidget* root, QWidget* control) : QObject(root), m_root(root), m_control(control) {
        setObjectName(QLatin1String(kName));
        control->installEventFilter(this);
        root->installEventFilter(this);
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { Moved(now); });
    }
    QWidget* Control() const { return m_control; }
    // Gives the focus back if it can; true once the holder's work is over.
    bool TryGiveBack() {
        if (!m_control) return true;
        if (!m_control->isEnabled() || !m_control->isVisible()) return false;
        if (QApplication::focusWidget() != m_root) return false;
        m_control->setFocus(Qt::OtherFocusReason);
        return true;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const auto type = event->type();
        if ((watched == m_control && (type == QEvent::EnabledChange || type == QEvent::Show)) ||
            (watched == m_root && type == QEvent::FocusIn)) {
            // After the event has done its work (the control's enabled state is set).
            QMetaObject::invokeMethod(this, [this] { if (TryGiveBack()) deleteLater(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void Moved(QWidget* now) {
        // The keyboard moved on to another control of the window (not into an overlay over
        // it, which gives the focus back to root when it closes).
        if (!now || now == m_root || now == m_control || !m_root->isAncestorOf(now)) return;
        for (QWidget* w = now->parentWidget(); w && w != m_root; w = w->parentWidget())
            if (qobject_cast<QDialog*>(w)) return;
        deleteLater();
    }

    QWidget* m_root;
    QPointer<QWidget> m_control;
};
} // namespace

void HoldFor(QWidget* root, QWidget* control) {
    if (!root || !control) return;
    // One at a time: a later hold replaces an earlier one.
    for (QObject* old : root->findChildren<QObject*>(QLatin1String(Holder::kName), Qt::FindDirectChildrenOnly))
        delete old;
    auto* holder = new Holder(root, control);
    root->setFocus(Qt::OtherFocusReason);
    if (holder->TryGiveBack()) delete holder;
}

bool PressDefault(const QWidget* root, CSkinControl* button) {
    QWidget* focus = QApplication::focusWidget();
    if (!button || !focus || focus == root || !root->isAncestorOf(focus)) return false;
    if (!qobject_cast<QLineEdit*>(focus) && !qobject_cast<CSkinListCtrl*>(focus)) return false;
    if (!button->isVisibleTo(root) || !button->CanActivate()) return false;
    return button->Activate();
}

} // namespace FocusPath
