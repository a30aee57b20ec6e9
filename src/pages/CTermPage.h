#pragma once
// The licence terms in a read-only text box that scrolls; information only, closed
// with Close or the close box.

#include "COverlayPage.h"

class QTextEdit;

class CTermPage : public COverlayPage {
    Q_OBJECT

public:
    explicit CTermPage(QWidget* parent);
    QTextEdit* TextBox() const { return m_pText; }

    // The paragraphs in order, as the current language gives them (empty ones left out).
    static QStringList Paragraphs();

private:
    QTextEdit* m_pText;
};
