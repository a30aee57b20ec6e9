/*
 * Builds the licence overlay. Paragraphs gathers the translated paragraphs from the language
 * catalogue. The constructor pours them into a read-only QTextEdit, with the first paragraph
 * styled as the heading, and adds a Close button. The heading also names the page and the text box
 * for screen readers.
 */
#include "CTermPage.h"

#include "CBaseStatic.h"
#include "CDirivButton2.h"
#include "LanguageCatalog.h"
#include "Skin.h"
#include "SkinFont.h"

#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>

// The keys run from eula_01 to eula_20, zero-padded to two digits (i = 7 gives eula_07), with
// eula_16_1 placed straight after eula_16, so there are 21 keys in all.
QStringList CTermPage::Paragraphs() {
    QStringList keys;
    for (int i = 1; i <= 20; ++i) {
        keys << QStringLiteral("eula_%1").arg(i, 2, 10, QLatin1Char('0'));
        if (i == 16) keys << QStringLiteral("eula_16_1");
    }
    QStringList paragraphs;
    for (const QString& key : keys) {
        // The fallback is empty, so a key the current language lacks yields an empty string, and
        // that paragraph is dropped rather than left as a blank block.
        const QString text = Tr(key, QString());
        if (!text.isEmpty()) paragraphs << text;
    }
    return paragraphs;
}

CTermPage::CTermPage(QWidget* parent) : COverlayPage(parent, "CTermPage", 700, 520) {
    AddCloseBox();
    m_pText = new QTextEdit(this);
    m_pText->setReadOnly(true);
    m_pText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_pText->setCursorWidth(0);
    m_pText->setFrameShape(QFrame::NoFrame);
    m_pText->setGeometry(40, 44, 620, 392);
    // Read-only: Tab leaves the box, the arrows and Page Up/Down scroll it.
    m_pText->setTabChangesFocus(true);
    m_pText->setStyleSheet(QStringLiteral(
        "QTextEdit { background: white; border: 1px solid rgb(230,230,230); border-radius: 3px; padding: "
        "6px; }"
        "QTextEdit:focus { border: 2px solid rgb(16,98,133); padding: 5px; }"
        "QScrollBar:vertical { width: 10px; background: transparent; margin: 2px; }"
        "QScrollBar::handle:vertical { background: rgb(196,196,196); border-radius: 3px; min-height: 24px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }"));

    // Each paragraph with its own character format; the first is the heading.
    QTextCursor cursor(m_pText->document());
    const QString family = SkinFont::Resolve(QStringLiteral("Verdana"));
    const QStringList paragraphs = Paragraphs();
    for (int i = 0; i < paragraphs.size(); ++i) {
        QTextCharFormat format;
        // The first paragraph gets size 15 with the last flag set; every later one gets size 12
        // without it.
        QFont font = SkinFont::Make(family, i == 0 ? 15 : 12, i == 0);
        format.setFont(font);
        format.setForeground(Skin::kText);
        QTextBlockFormat block;
        block.setBottomMargin(8);
        // A new document already holds one empty block, so the first paragraph reuses it through
        // setBlockFormat. Each later paragraph opens its own block; inserting one for the first
        // would leave a blank line above the heading.
        if (i > 0)
            cursor.insertBlock(block, format);
        else
            cursor.setBlockFormat(block);
        // The first paragraph gets no character format from insertBlock, so the cursor's format is
        // set here for every paragraph.
        cursor.setCharFormat(format);
        cursor.insertText(paragraphs[i]);
    }
    // Inserting left the cursor at the end; moving it back opens the box scrolled to the heading.
    m_pText->moveCursor(QTextCursor::Start);
    // With no paragraphs at all, both accessible names stay unset.
    if (!paragraphs.isEmpty()) {
        setAccessibleName(paragraphs.first());
        m_pText->setAccessibleName(paragraphs.first());
    }

    // Close answers kCancel, since the page is information only.
    AddPushButton(kCancel, QPoint(291, 454), Tr(QStringLiteral("Close"), QStringLiteral("Close")))
        ->setObjectName("close");
}
