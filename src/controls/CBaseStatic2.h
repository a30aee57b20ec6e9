#pragma once
// The wizard's text renderer: a word-wrapped text whose "<br>"..."</br>" runs are drawn
// in bold (EmphasisMarkup), with an optional bold leading label ("Note:") on the first
// line and an optional rounded box behind the text. Left-aligned, or each line
// centred when the alignment flag is 1.

#include "CSkinControl.h"
#include "EmphasisMarkup.h"
#include "TextFlow.h"

#include <QString>

#include <optional>

class CBaseStatic2 : public CSkinControl {
    Q_OBJECT

public:
    explicit CBaseStatic2(QWidget* parent = nullptr, int id = 0);

    void SetText(const QString& text);
    QString Text() const { return m_strText; }
    const QList<TextWord>& Words() const { return m_words; }

    // Size in pixels and colour; the family stays (default "Verdana", or "Arial").
    void SetFont(int pixelSize, QRgb color);
    void SetFontFamily(const QString& family);
    // 1 centres each line; anything else aligns left.
    void SetAlignment(int flag);
    void SetLeadingLabel(const QString& label, bool on = true);
    // A rounded box behind the text, inset from the control's edges; the text sits the
    // same inset inside the box, which is as tall as the text needs.
    void SetBackgroundBox(bool on, int inset = 8, QRgb fill = 0xFFF4FAFD, QRgb border = 0xFFC8E6F1,
                          int borderWidth = 1, int radius = 6);

    // The height the text (and its box) needs at the control's width.
    int TextHeight() const;

    // Read as drawn: the leading label, then the words without their mark-up.
    QAccessible::Role ReaderRole() const override { return QAccessible::StaticText; }
    QString ReaderName() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    // Without mark-up every word is plain, whatever tags the text holds.
    void SetMarkup(bool on);
    // The text starts this many pixels from the left edge (room for an icon).
    void SetTextLeft(int pixels);
    void SetUnderline(bool on);
    // Where the text's words lie, in the control's coordinates (empty without text).
    QRectF TextBounds() const;
    void Invalidate();
    // After a new text was set (previous: the one before); tells screen readers.
    virtual void TextChanged(const QString& previous);

private:
    TextFlowStyle FlowStyle() const;
    const TextFlow& Flow() const;
    QPointF TextOrigin() const;
    qreal LabelWidth() const;

    QString m_strText;
    QList<TextWord> m_words;
    int m_nAlign = 0;
    bool m_bMarkup = true;
    bool m_bUnderline = false;
    int m_nTextLeft = 0;

    bool m_bLabel = false;
    QString m_strLabel;

    bool m_bBox = false;
    int m_nBoxInset = 0;
    QRgb m_boxFill = 0;
    QRgb m_boxBorder = 0;
    int m_nBoxBorder = 1;
    int m_nBoxRadius = 6;

    mutable std::optional<TextFlow> m_flow;
};
