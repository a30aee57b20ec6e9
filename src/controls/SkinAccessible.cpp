/*
 * Connects the skinned controls to Qt accessibility. Install registers a factory that wraps any
 * widget implementing AccessibleSource in a ControlInterface, which gets its role, texts, state,
 * actions and label relation from that source. A control's items (rows, links) appear as extra
 * children after its real child widgets. Each item is an ItemInterface that is made and registered
 * on first request and released with the control's interface. Notify and NotifyState pass each
 * event to an optional observer first, then post the matching Qt event only while accessibility is
 * active.
 */
#include "SkinAccessible.h"

#include "AccessibleSource.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <QWidget>

#include <mutex>

namespace {

// A function-local static, so it exists on first use; SetObserver replaces it and Notify and
// NotifyState call it.
SkinAccessible::Observer& TheObserver() {
    static SkinAccessible::Observer observer;
    return observer;
}

// The source behind a widget; null once the widget is being destroyed (its dynamic type
// is then no longer the control's, so no call reaches a control that is gone).
AccessibleSource* SourceOf(QObject* object) {
    return object ? dynamic_cast<AccessibleSource*>(object) : nullptr;
}

// ControlInterface::state hides a control in one of these roles when its name is empty.
bool IsTextRole(QAccessible::Role role) {
    switch (role) {
    case QAccessible::StaticText:
    case QAccessible::Heading:
    case QAccessible::AlertMessage:
    case QAccessible::Link:
    case QAccessible::Animation:
        return true;
    default:
        return false;
    }
}

// Checkable items and controls offer toggle instead of press; doAction accepts only the name this
// gives for the current state.
QString PressActionOf(const QAccessible::State& state) {
    return state.checkable ? QAccessibleActionInterface::toggleAction()
                           : QAccessibleActionInterface::pressAction();
}

// One item inside a control: a row of a list, a link of the footer.
class ItemInterface : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // Keeps only a guarded pointer and an index and asks the source anew on every call, so it
    // follows the control's current rows.
    ItemInterface(QWidget* control, int item) : m_control(control), m_nItem(item) {}

    QWidget* Control() const { return m_control; }
    int Item() const { return m_nItem; }

    // An item becomes invalid when its control is gone or the count drops to its index or below,
    // e.g. item 5 of a list now holding 3 rows.
    bool isValid() const override {
        const AccessibleSource* source = SourceOf(m_control);
        return source && m_nItem < source->ReaderItemCount();
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_control ? m_control->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_control); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override {
        const AccessibleSource* source = SourceOf(m_control);
        if (!source) return {};
        if (t == QAccessible::Name) return source->ReaderItemName(m_nItem);
        if (t == QAccessible::Description) return source->ReaderItemDescription(m_nItem);
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        const AccessibleSource* source = SourceOf(m_control);
        if (!source) return {};
        // The source gives the rectangle in the control's coordinates; it is moved into screen
        // coordinates here.
        const QRect r = source->ReaderItemRect(m_nItem);
        return QRect(m_control->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override {
        const AccessibleSource* source = SourceOf(m_control);
        return source ? source->ReaderItemRole() : QAccessible::NoRole;
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        const AccessibleSource* source = SourceOf(m_control);
        if (!source) {
            s.invalid = true;
            return s;
        }
        // The control's visibility and enabled state apply to every item before the source adds
        // its own flags for the item.
        if (!m_control->isVisible()) s.invisible = true;
        if (!m_control->isEnabled()) s.disabled = true;
        source->ReaderItemState(m_nItem, s);
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override { return {PressActionOf(state())}; }
    void doAction(const QString& name) override {
        if (name != PressActionOf(state())) return;
        if (AccessibleSource* source = SourceOf(m_control)) source->ActivateItem(m_nItem);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<QWidget> m_control;
    int m_nItem;
};

// A skinned control: what its AccessibleSource says, then its child widgets and its items.
class ControlInterface : public QAccessibleWidget {
public:
    explicit ControlInterface(QWidget* control) : QAccessibleWidget(control) {}
    // Item interfaces registered by child() are released here, because nothing else owns them.
    ~ControlInterface() override {
        for (QAccessible::Id id : std::as_const(m_items))
            QAccessible::deleteAccessibleInterface(id);
    }

    QAccessible::Role role() const override {
        const AccessibleSource* source = Source();
        return source ? source->ReaderRole() : QAccessible::NoRole;
    }

    QString text(QAccessible::Text t) const override {
        const AccessibleSource* source = Source();
        if (!source) return {};
        switch (t) {
        case QAccessible::Name:
            // A name the page gave the control wins.
            return widget()->accessibleName().isEmpty() ? source->ReaderName() : widget()->accessibleName();
        // Falls back from the source's description to the widget's accessible description, then to
        // its tool tip.
        case QAccessible::Description: {
            QString d = source->ReaderDescription();
            if (d.isEmpty()) d = widget()->accessibleDescription();
            if (d.isEmpty()) d = widget()->toolTip();
            return d;
        }
        case QAccessible::Value:
            return source->ReaderValue();
        default:
            return QAccessibleWidget::text(t);
        }
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        const AccessibleSource* source = Source();
        if (!source) return s;
        source->ReaderState(s);
        // A text control with nothing to say shows nothing (an error line before an error).
        if (IsTextRole(source->ReaderRole()) && text(QAccessible::Name).isEmpty()) s.invisible = true;
        return s;
    }

    // Real child widgets come first, then the items: with 2 widgets and 3 items, indexes 2 to 4
    // are items 0 to 2.
    int childCount() const override { return QAccessibleWidget::childCount() + ItemCount(); }

    QAccessibleInterface* child(int index) const override {
        const int widgets = QAccessibleWidget::childCount();
        if (index < widgets) return QAccessibleWidget::child(index);
        const int item = index - widgets;
        if (item < 0 || item >= ItemCount()) return nullptr;
        // Reuses the registered interface while QAccessible still knows its id; otherwise a new
        // one overwrites the stale hash entry.
        if (const auto found = m_items.constFind(item); found != m_items.cend())
            if (QAccessibleInterface* known = QAccessible::accessibleInterface(*found)) return known;
        auto* made = new ItemInterface(widget(), item);
        m_items.insert(item, QAccessible::registerAccessibleInterface(made));
        return made;
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        // Only an item of this same control whose index is still in range maps back to a child
        // index.
        if (const auto* item = dynamic_cast<const ItemInterface*>(child))
            return item->Control() == widget() && item->Item() < ItemCount()
                       ? QAccessibleWidget::childCount() + item->Item()
                       : -1;
        return QAccessibleWidget::indexOfChild(child);
    }

    QAccessibleInterface* focusChild() const override {
        // While the control holds the focus, the first item that the source marks focused is
        // reported instead of the control.
        if (widget()->hasFocus())
            for (int i = 0; i < ItemCount(); ++i) {
                QAccessibleInterface* item = child(QAccessibleWidget::childCount() + i);
                if (item && item->state().focused) return item;
            }
        return QAccessibleWidget::focusChild();
    }

    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        const AccessibleSource* source = Source();
        // The press or toggle action is listed first, and only for a control that can be activated
        // and is enabled.
        if (source && source->CanActivate() && widget()->isEnabled()) names.prepend(PressActionOf(state()));
        return names;
    }

    void doAction(const QString& name) override {
        AccessibleSource* source = Source();
        // Checks the same conditions as actionNames; any other name goes to the base class.
        if (source && source->CanActivate() && widget()->isEnabled() && name == PressActionOf(state())) {
            source->Activate();
            return;
        }
        QAccessibleWidget::doAction(name);
    }

    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override {
        auto found = QAccessibleWidget::relations(match);
        const AccessibleSource* source = Source();
        // A label widget named by the source is reported as labelling this control when the query
        // includes Labelled.
        QWidget* label = source ? source->ReaderLabel() : nullptr;
        if (label && (match & QAccessible::Labelled))
            if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(label))
                found.append({iface, QAccessible::Labelled});
        return found;
    }

private:
    // Looked up on every call, so a control that is being destroyed yields no source.
    AccessibleSource* Source() const { return SourceOf(object()); }
    int ItemCount() const {
        const AccessibleSource* source = Source();
        return source ? source->ReaderItemCount() : 0;
    }

    // Mutable because the const child() caches the ids it registers, keyed by item number.
    mutable QHash<int, QAccessible::Id> m_items;
};

QAccessibleInterface* Factory(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    // Widgets without an AccessibleSource are declined, so Qt handles them its usual way.
    if (!widget || !SourceOf(widget)) return nullptr;
    return new ControlInterface(widget);
}

} // namespace

namespace SkinAccessible {

void Install() {
    static std::once_flag once;
    // call_once keeps a repeated Install from registering the factory twice.
    std::call_once(once, [] { QAccessible::installFactory(&Factory); });
}

void SetObserver(Observer observer) {
    TheObserver() = std::move(observer);
}

void Notify(QWidget* control, QAccessible::Event event, int item) {
    if (!control) return;
    // The observer hears every event, even when no assistive technology is listening.
    if (TheObserver()) TheObserver()(control, event, item);
    if (!QAccessible::isActive()) return;
    const AccessibleSource* source = SourceOf(control);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(control);
    if (!iface) return;
    // A value change is sent with the source's current value, and any item number is ignored.
    if (event == QAccessible::ValueChanged && source) {
        QAccessibleValueChangeEvent changed(control, source->ReaderValue());
        QAccessible::updateAccessibility(&changed);
        return;
    }
    QAccessibleEvent e(control, event);
    if (item >= 0 && source) {
        // An item number at or beyond the current count sends nothing.
        if (item >= source->ReaderItemCount()) return;
        // Items follow the real children, so 5 children with 3 items puts item 1 at child index 5
        // - 3 + 1 = 3.
        e.setChild(iface->childCount() - source->ReaderItemCount() + item);
    }
    QAccessible::updateAccessibility(&e);
}

void NotifyState(QWidget* control, const QAccessible::State& changed) {
    if (!control) return;
    // The observer learns only that the state changed (item -1), not which flags changed.
    if (TheObserver()) TheObserver()(control, QAccessible::StateChanged, -1);
    if (!QAccessible::isActive()) return;
    QAccessibleStateChangeEvent e(control, changed);
    QAccessible::updateAccessibility(&e);
}

} // namespace SkinAccessible
