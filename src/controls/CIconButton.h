#pragma once
// A button that shows its state picture at its own size as an icon beside the caption
// (option buttons and check boxes: the pressed picture is the checked look). The pair
// is centred, or starts at the left edge when asked; a caption too long for one line
// wraps. Toggling posts no notification; radio mode posts the group value.

#include "CDirivButton.h"

class CIconButton : public CDirivButton {
    Q_OBJECT

public:
    explicit CIconButton(QWidget* parent = nullptr, int id = 0);

    void SetContentLeft(bool left);
    // Pixels between icon and caption.
    static constexpr int kIconGap = 8;

protected:
    void DrawFace(QPainter& painter, int state) override;
    bool TogglePostsNotification() const override { return false; }

private:
    bool m_bLeft = false;
};
