#pragma once
// A text in one style, word-wrapped by the paint engine into the control's rectangle
// (no mark-up). Left and top aligned unless the page says otherwise. When made
// clickable, a click on it posts WM_LINK_CLICKED to the page.

#include "CSkinControl.h"

#include <QString>

class CBaseStatic : public CSkinControl {
    Q_OBJECT

public:
    explicit CBaseStatic(QWidget* parent = nullptr, int id = 0);

    void SetText(const QString& text);
    QString Text() const { return m_strText; }
    // Family (replaced by "Arial" when not installed), size in pixels, colour.
    void SetFont(int pixelSize, QRgb color);
    void SetFontFamily(const QString& family);
    void SetBold(bool bold);
    void SetTextColor(QRgb color);
    void SetAlignment(Qt::Alignment alignment);
    void SetClickable(bool on);
    bool IsClickable() const { return m_bClickable; }

    QFont TextFont() const;
    // The height the text needs at the control's width.
    int TextHeight() const;

    // Read as a text, or as a link when clickable (Space then clicks it).
    QAccessible::Role ReaderRole() const override;
    QString ReaderName() const override { return m_strText; }
    bool CanActivate() const override { return m_bClickable && isEnabled(); }
    bool Activate() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

    // Underline the text while the pointer is over a clickable text.
    void SetUnderlineOnHover(bool on) { m_bUnderlineOnHover = on; }
    QRgb TextColor() const { return Lettering().color; }

private:
    int Flags() const;

    QString m_strText;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignTop;
    bool m_bClickable = false;
    bool m_bDown = false;
    bool m_bHover = false;
    bool m_bUnderlineOnHover = false;
};
