#pragma once
// A help link: a word-wrapped text (with the emphasis mark-up) whose hot area opens an
// overlay page. A click in the hot area posts WM_PAGE_OVERLAY (selector, 0) to the
// page, unless the selector is -1. The hot area is the text; in icon mode it is also
// the 20 x 20 square at the top left, and the text starts beside that square.

#include "CBaseStatic2.h"

class CLinkStatic : public CBaseStatic2 {
    Q_OBJECT

public:
    static constexpr int kIconSize = 20;
    static constexpr int kIconGap = 6;

    explicit CLinkStatic(QWidget* parent = nullptr, int id = 0);

    void SetOverlaySelector(int selector);
    int OverlaySelector() const { return m_nSelector; }
    void SetIconMode(bool on);
    bool IconMode() const { return m_bIconMode; }
    // Underlined at rest too, not only under the pointer (a link that runs through body
    // text, where colour alone would read as emphasis).
    void SetAlwaysUnderlined(bool on);

    // The area a click must hit, in the control's coordinates.
    QRectF HotArea() const;

    // A link (Space opens its overlay), unless it has no overlay.
    QAccessible::Role ReaderRole() const override;
    bool CanActivate() const override { return m_nSelector != -1 && isEnabled(); }
    bool Activate() override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    QRectF FocusRingRect() const override;

private:
    void SetHot(bool hot);

    int m_nSelector = 0;
    bool m_bIconMode = false;
    bool m_bHot = false;
    bool m_bAlwaysUnderlined = false;
    bool m_bDown = false;
};
