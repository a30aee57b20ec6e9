#pragma once
// A slim progress bar in the skin's colours: a rounded track in the line grey, filled
// from the left in the accent blue as far as the value (0..100) says.

#include "CSkinControl.h"

class CProgressBar : public CSkinControl {
    Q_OBJECT

public:
    explicit CProgressBar(QWidget* parent = nullptr, int id = 0);

    // Kept within 0..100.
    void SetValue(int percent);
    int Value() const { return m_nValue; }

    // A progress bar to screen readers, its value in per cent (told when it changes),
    // named by its label.
    QAccessible::Role ReaderRole() const override { return QAccessible::ProgressBar; }
    QString ReaderValue() const override { return QStringLiteral("%1%").arg(m_nValue); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_nValue = 0;
};
