#pragma once
// The emphasis mark-up of the language files: "<br>" opens and "</br>" closes a run
// drawn in the emphasis (bold) style, e.g. "Then, click <br>\"Next\"</br> to format".
// The tags are never drawn and do not break the line.

#include <QList>
#include <QString>

struct TextRun {
    QString text;
    int emphasis = 0; // 0 plain, 1 bold
    // The run touches the previous one with no blank between ("<br>Next</br>." or
    // text without blanks, as in Chinese and Japanese): its first word continues the
    // previous word instead of standing apart.
    bool glued = false;
    bool operator==(const TextRun&) const = default;
};

struct TextWord {
    QString text;
    int emphasis = 0;
    bool glued = false; // no gap before this word: it continues the previous one
    bool operator==(const TextWord&) const = default;
};

// Cuts a text into plain and emphasised runs. An unclosed "<br>" makes the rest
// emphasised; a "</br>" without an opening tag stays as text. Runs that are empty or
// exactly one blank are dropped (words stand apart by the gap anyway).
QList<TextRun> ParseEmphasis(const QString& text);

// Cuts every run at its blanks into words that keep the run's emphasis; the blanks
// are not words.
QList<TextWord> SplitWords(const QList<TextRun>& runs);

// Both steps: the words of a marked-up text.
QList<TextWord> MarkupWords(const QString& text);
