#pragma once
// A rounded frame (the box around an input field, or behind a note) with an optional
// one-line text. Colours are ARGB values; the default is the pages' standard input
// frame: white, a 1-pixel grey border, corner radius 3.

#include "CSkinControl.h"

#include <QColor>
#include <QString>

class CRoundBack : public CSkinControl {
    Q_OBJECT

public:
    static constexpr QRgb kFrameGrey = 0xFFC0C0C0;
    static constexpr QRgb kFrameRed = 0xFFFF0000;

    explicit CRoundBack(QWidget* parent = nullptr, int id = 0);

    void SetColors(QRgb fill, QRgb border);
    void SetBorderColor(QRgb border);
    void SetBorder(int width, int radius);
    // Text drawn left-aligned, 5 pixels in, vertically centred.
    void SetText(const QString& text, const QString& family, int pixelSize, QRgb color);
    QString Text() const { return m_strText; }
    QRgb BorderColor() const { return m_border; }

    // Its text, if it has one; a bare frame only decorates.
    QAccessible::Role ReaderRole() const override {
        return m_bHasText ? QAccessible::StaticText : QAccessible::Border;
    }
    QString ReaderName() const override { return m_bHasText ? m_strText : CSkinControl::ReaderName(); }
    bool IsDecorative() const override { return !m_bHasText; }

    // The frame itself, for other controls that draw one (a border of width 0 draws none).
    static void DrawFrame(QPainter& painter, const QRectF& box, QRgb fill, QRgb border, int width,
                          int radius);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRgb m_fill = 0xFFFFFFFF;
    QRgb m_border = kFrameGrey;
    int m_nWidth = 1;
    int m_nRadius = 3;
    bool m_bHasText = false;
    QString m_strText;
};
