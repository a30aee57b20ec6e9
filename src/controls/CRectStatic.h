#pragma once
// A white area with a red rounded frame, 3 pixels in: marks the spot the user must
// look at on a picture.

#include "CSkinControl.h"

class CRectStatic : public CSkinControl {
    Q_OBJECT

public:
    explicit CRectStatic(QWidget* parent = nullptr, int id = 0);

    // A mark over a picture: decoration.
    QAccessible::Role ReaderRole() const override { return QAccessible::Border; }
    bool IsDecorative() const override { return true; }

protected:
    void paintEvent(QPaintEvent* event) override;
};
