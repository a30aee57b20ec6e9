#pragma once
// Four pictures of which the state shows one (the hard-drive ports: empty, one or two
// drives found); a negative state shows nothing.

#include "CSkinControl.h"

#include <array>

class CGroupImageBox : public CSkinControl {
    Q_OBJECT

public:
    static constexpr int kSlots = 4;

    explicit CGroupImageBox(QWidget* parent = nullptr, int id = 0);

    // Loads slot 0..3 by resource number; false when the slot or the picture is missing.
    bool LoadImage(int slot, int id);
    void SetImage(int slot, const QImage& image);
    // 0..3 shows that slot, anything else shows nothing.
    void SetState(int state);
    int State() const { return m_nState; }

    // A picture that tells something (which drives are found): the page names it.
    QAccessible::Role ReaderRole() const override { return QAccessible::Graphic; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::array<QImage, kSlots> m_images;
    int m_nState = 0;
};
