#pragma once
// The row of page dots: dotCount circles of the given radius, gap pixels apart from
// the left edge; the first filledCount are filled grey, the others white with a grey
// ring. Nothing is drawn with fewer than one dot.

#include "CSkinControl.h"

class CPageIndicator : public CSkinControl {
    Q_OBJECT

public:
    explicit CPageIndicator(QWidget* parent = nullptr, int id = 0);

    void SetSteps(int dotCount, int filledCount);
    void SetDotGeometry(int radius, int gap);
    int DotCount() const { return m_nDotCount; }
    int FilledCount() const { return m_nFilledCount; }
    // Where dot i lies, in the control's coordinates.
    QRectF DotRect(int i) const;
    QSize sizeHint() const override;

    // The steps done of all, as figures ("2 / 6").
    QAccessible::Role ReaderRole() const override { return QAccessible::ProgressBar; }
    QString ReaderName() const override;
    QString ReaderValue() const override { return ReaderName(); }
    void ReaderState(QAccessible::State& state) const override { state.invisible |= m_nDotCount < 1; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_nDotCount = 0;
    int m_nFilledCount = 0;
    int m_nRadius = 5;
    int m_nGap = 10;
};
