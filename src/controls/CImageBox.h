#pragma once
// A picture stretched over the control (error marks, device drawings).

#include "CSkinControl.h"

class CImageBox : public CSkinControl {
    Q_OBJECT

public:
    explicit CImageBox(QWidget* parent = nullptr, int id = 0);

    // Loads a picture by resource number; false (and an empty control) when missing.
    bool LoadImage(int id);
    void SetImage(const QImage& image);
    const QImage& Image() const { return m_image; }

    // A picture: named by the page (setAccessibleName) when it tells something, else
    // decorative and left nameless.
    QAccessible::Role ReaderRole() const override { return QAccessible::Graphic; }
    bool IsDecorative() const override { return accessibleName().isEmpty(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
};
