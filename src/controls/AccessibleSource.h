#pragma once
// What an owner-drawn control tells a screen reader: its role, its name (the caption,
// text or label the user reads, in the current language), its value and state, and the
// items inside it (the rows of a list, the links of the footer). SkinAccessible turns
// this into Qt's accessibility interfaces. CSkinControl implements it for every skinned
// control; a control on another base (a list on a scroll area) inherits it as well to
// be read the same way.

#include <QAccessible>
#include <QRect>
#include <QString>

class QWidget;

class AccessibleSource {
public:
    virtual ~AccessibleSource() = default;

    virtual QAccessible::Role ReaderRole() const = 0;
    virtual QString ReaderName() const = 0;
    virtual QString ReaderValue() const { return {}; }
    virtual QString ReaderDescription() const { return {}; }
    // States beyond those the widget shows by itself (focus, disabled, hidden).
    virtual void ReaderState(QAccessible::State& state) const { (void)state; }
    // The text beside the control that names it (a label before a combo box), or null.
    virtual QWidget* ReaderLabel() const { return nullptr; }
    // A picture that only decorates: it is left nameless on purpose.
    virtual bool IsDecorative() const { return false; }

    // The control's action (what Space does); false when it has none or it did nothing.
    virtual bool CanActivate() const { return false; }
    virtual bool Activate() { return false; }

    // Items inside the control, in reading order.
    virtual int ReaderItemCount() const { return 0; }
    virtual QAccessible::Role ReaderItemRole() const { return QAccessible::ListItem; }
    virtual QString ReaderItemName(int item) const {
        (void)item;
        return {};
    }
    virtual QString ReaderItemDescription(int item) const {
        (void)item;
        return {};
    }
    virtual void ReaderItemState(int item, QAccessible::State& state) const {
        (void)item;
        (void)state;
    }
    // Where an item lies, in the control's coordinates.
    virtual QRect ReaderItemRect(int item) const {
        (void)item;
        return {};
    }
    virtual bool ActivateItem(int item) {
        (void)item;
        return false;
    }
};
