#pragma once
// Word-wrapped layout of styled words, shared by the text controls: words stand apart
// by the width of a blank, a word that no longer fits starts a new line, and a word
// wider than a whole line (a long address, or Chinese and Japanese text, which has no
// blanks) is broken where the script allows a line break, or between characters.

#include "EmphasisMarkup.h"

#include <QFont>
#include <QList>
#include <QPointF>
#include <QString>

class QPainter;

struct TextFlowPiece {
    QString text;
    int emphasis = 0;
    int line = 0;
    qreal x = 0; // from the left edge of the layout box
    qreal width = 0;
};

struct TextFlow {
    QList<TextFlowPiece> pieces;
    int lineCount = 0;
    qreal lineHeight = 0;
    // How far centring moved the first line, so a leading label moves with it.
    qreal firstLineShift = 0;
    qreal Height() const { return lineCount * lineHeight; }
    // The right end of the widest line.
    qreal Width() const;
};

struct TextFlowStyle {
    QFont plain;
    QFont bold;
    qreal width = 0;        // the layout box's width
    qreal firstIndent = 0;  // the first line starts here (after a leading label)
    bool centred = false;   // each line centred in the box instead of left-aligned
    bool underline = false; // one unbroken line under each line of text (links)
};

TextFlow LayoutWords(const QList<TextWord>& words, const TextFlowStyle& style);

// Draws the pieces with their own style, the box's top-left at origin.
void DrawTextFlow(QPainter& painter, const TextFlow& flow, const TextFlowStyle& style, const QPointF& origin);
