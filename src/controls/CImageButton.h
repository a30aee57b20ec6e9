#pragma once
// A picture that opens an overlay page: a press posts WM_PAGE_OVERLAY with its
// selector to the page (help icons beside texts).

#include "CImageBox.h"

class CImageButton : public CImageBox {
    Q_OBJECT

public:
    explicit CImageButton(QWidget* parent = nullptr, int id = 0);

    void SetOverlaySelector(int selector) { m_nSelector = selector; }
    int OverlaySelector() const { return m_nSelector; }

    // A button that opens its overlay (Space too), named by the page.
    QAccessible::Role ReaderRole() const override { return QAccessible::Button; }
    bool IsDecorative() const override { return false; }
    bool CanActivate() const override { return isEnabled(); }
    bool Activate() override;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    int m_nSelector = 0;
};
