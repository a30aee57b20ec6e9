/*
 * Turns marked-up text into words. ParseEmphasis walks each opening and closing tag pair and hands
 * the text around them to RunList. RunList drops empty and lone-blank runs, and marks a run glued
 * when no blank separates it from the previous one. SplitWords then cuts the runs at blanks, and
 * only a run's first word keeps the glued flag.
 */
#include "EmphasisMarkup.h"

namespace {
const QString kOpen = QStringLiteral("<br>");
const QString kClose = QStringLiteral("</br>");
const QChar kBlank = QLatin1Char(' ');

class RunList {
public:
    // Appends a run unless it is empty or (when droppable) exactly one blank.
    void Add(const QString& text, int emphasis, bool dropBlank) {
        if (text.isEmpty()) return;
        // A dropped lone blank still counts as a gap, so the next run is not glued.
        if (dropBlank && text == QString(kBlank)) {
            m_blankBefore = true;
            return;
        }
        // E.g. "click <br>Next</br>." gives "click " (ends in a blank), "Next" (not glued) and "."
        // (glued, so it joins "Next").
        const bool glued = !runs.isEmpty() && !m_blankBefore && !text.startsWith(kBlank);
        runs.append({text, emphasis, glued});
        m_blankBefore = text.endsWith(kBlank);
    }
    QList<TextRun> runs;

private:
    bool m_blankBefore = false;
};
} // namespace

QList<TextRun> ParseEmphasis(const QString& text) {
    RunList list;
    qsizetype pos = 0;
    while (true) {
        const qsizetype open = text.indexOf(kOpen, pos);
        if (open < 0) break;
        list.Add(text.mid(pos, open - pos), 0, true);
        pos = open + kOpen.size();
        const qsizetype close = text.indexOf(kClose, pos);
        if (close < 0) {
            // Unclosed: everything after the tag is emphasised.
            list.Add(text.mid(pos), 1, false);
            return list.runs;
        }
        list.Add(text.mid(pos, close - pos), 1, true);
        pos = close + kClose.size();
    }
    list.Add(text.mid(pos), 0, false);
    return list.runs;
}

QList<TextWord> SplitWords(const QList<TextRun>& runs) {
    QList<TextWord> words;
    for (const TextRun& run : runs) {
        // SkipEmptyParts means repeated, leading or trailing blanks yield no words, and a run of
        // only blanks yields none.
        const QStringList parts = run.text.split(kBlank, Qt::SkipEmptyParts);
        for (qsizetype i = 0; i < parts.size(); ++i)
            words.append({parts[i], run.emphasis, i == 0 && run.glued});
    }
    return words;
}

QList<TextWord> MarkupWords(const QString& text) {
    return SplitWords(ParseEmphasis(text));
}
