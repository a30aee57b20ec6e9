#pragma once
// A page's error line: red, word-wrapped like CBaseStatic2 but all in one style (no
// mark-up), shown the moment its text is set.

#include "CBaseStatic2.h"

class CErrorStatic : public CBaseStatic2 {
    Q_OBJECT

public:
    explicit CErrorStatic(QWidget* parent = nullptr, int id = 0);

    // An alert: a screen reader announces the line when it appears or changes.
    QAccessible::Role ReaderRole() const override { return QAccessible::AlertMessage; }

protected:
    void TextChanged(const QString& previous) override;
    void showEvent(QShowEvent* event) override;

private:
    void Announce(bool appeared);
};
