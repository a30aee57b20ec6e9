#include "TextFlow.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace {

// A stretch of one style inside a segment.
struct Part {
    QString text;
    int emphasis;
};

// The smallest piece the layout moves as a whole: between two line-break opportunities.
struct Segment {
    QList<Part> parts;
    bool gapBefore = false; // the first segment of a word that is not glued
};

class Measurer {
public:
    explicit Measurer(const TextFlowStyle& style)
        : m_plain(style.plain), m_bold(style.bold), m_pixelSize(std::max(0, style.plain.pixelSize())) {}
    qreal Width(const QString& text, int emphasis) const {
        return (emphasis ? m_bold : m_plain).horizontalAdvance(text);
    }
    qreal Width(const Segment& s) const {
        qreal w = 0;
        for (const Part& p : s.parts)
            w += Width(p.text, p.emphasis);
        return w;
    }
    qreal Gap() const { return m_plain.horizontalAdvance(QLatin1Char(' ')); }
    // The face's height plus a pixel, and never tighter than Verdana's own spacing, so
    // that paragraphs read as openly when "Arial" stands in for it.
    qreal LineHeight() const {
        return std::max(std::max(m_plain.height(), m_bold.height()) + 1, std::round(1.3 * m_pixelSize));
    }

private:
    QFontMetricsF m_plain;
    QFontMetricsF m_bold;
    int m_pixelSize;
};

// Words glued together form one unit; the unit is cut at the script's line-break
// opportunities into segments that keep their styles.
QList<Segment> Segments(const QList<TextWord>& words) {
    QList<Segment> out;
    qsizetype i = 0;
    while (i < words.size()) {
        qsizetype end = i + 1;
        while (end < words.size() && words[end].glued)
            ++end;
        QString unit;
        QList<std::pair<qsizetype, int>> styleStarts; // offset in unit, emphasis
        for (qsizetype k = i; k < end; ++k) {
            styleStarts.append({unit.size(), words[k].emphasis});
            unit += words[k].text;
        }
        QList<qsizetype> breaks{0};
        QTextBoundaryFinder finder(QTextBoundaryFinder::Line, unit);
        for (qsizetype b = finder.toNextBoundary(); b > 0; b = finder.toNextBoundary())
            if (b < unit.size()) breaks.append(b);
        breaks.append(unit.size());
        for (qsizetype b = 0; b + 1 < breaks.size(); ++b) {
            Segment seg;
            seg.gapBefore = (b == 0);
            const qsizetype from = breaks[b], to = breaks[b + 1];
            for (qsizetype s = 0; s < styleStarts.size(); ++s) {
                const qsizetype sFrom = std::max(from, styleStarts[s].first);
                const qsizetype sTo =
                    std::min(to, s + 1 < styleStarts.size() ? styleStarts[s + 1].first : unit.size());
                if (sFrom < sTo) seg.parts.append({unit.mid(sFrom, sTo - sFrom), styleStarts[s].second});
            }
            out.append(seg);
        }
        i = end;
    }
    return out;
}

class LineFiller {
public:
    LineFiller(TextFlow& flow, const Measurer& m, const TextFlowStyle& style)
        : m_flow(flow), m_m(m), m_width(style.width), m_x(style.firstIndent), m_lineStart(style.firstIndent) {
    }

    void Place(const Segment& seg) {
        const qreal w = m_m.Width(seg);
        const qreal gap = (seg.gapBefore && m_x > m_lineStart) ? m_m.Gap() : 0;
        if (m_x > m_lineStart && m_x + gap + w >= m_width) NewLine();
        const qreal lead = (seg.gapBefore && m_x > m_lineStart) ? m_m.Gap() : 0;
        if (m_x + lead + w > m_width && w > m_width - m_lineStart) {
            PlaceByCharacters(seg, lead);
            return;
        }
        m_x += lead;
        for (const Part& p : seg.parts)
            Put(p.text, p.emphasis, m_m.Width(p.text, p.emphasis));
    }

private:
    void NewLine() {
        ++m_line;
        m_x = 0;
        m_lineStart = 0;
    }
    void Put(const QString& text, int emphasis, qreal w) {
        m_flow.pieces.append({text, emphasis, m_line, m_x, w});
        m_x += w;
    }
    // A segment wider than a line: fill lines character by character (whole
    // graphemes, so accents and surrogate pairs stay together).
    void PlaceByCharacters(const Segment& seg, qreal lead) {
        m_x += lead;
        for (const Part& p : seg.parts) {
            QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, p.text);
            qsizetype from = 0;
            QString pending;
            qreal pendingWidth = 0;
            for (qsizetype b = finder.toNextBoundary(); b > 0; b = finder.toNextBoundary()) {
                const QString g = p.text.mid(from, b - from);
                from = b;
                const qreal gw = m_m.Width(pending + g, p.emphasis);
                if (m_x + gw > m_width && (m_x > m_lineStart || !pending.isEmpty())) {
                    if (!pending.isEmpty()) Put(pending, p.emphasis, pendingWidth);
                    NewLine();
                    pending = g;
                    pendingWidth = m_m.Width(g, p.emphasis);
                } else {
                    pending += g;
                    pendingWidth = gw;
                }
            }
            if (!pending.isEmpty()) Put(pending, p.emphasis, pendingWidth);
        }
    }

    TextFlow& m_flow;
    const Measurer& m_m;
    qreal m_width;
    qreal m_x;
    qreal m_lineStart;
    int m_line = 0;
};

// The left and right end of every line.
struct LineExtents {
    QList<qreal> left, right;
    LineExtents(const TextFlow& flow, qreal width) : left(flow.lineCount, width), right(flow.lineCount, 0) {
        for (const TextFlowPiece& p : flow.pieces) {
            left[p.line] = std::min(left[p.line], p.x);
            right[p.line] = std::max(right[p.line], p.x + p.width);
        }
    }
};

} // namespace

qreal TextFlow::Width() const {
    qreal w = 0;
    for (const TextFlowPiece& p : pieces)
        w = std::max(w, p.x + p.width);
    return w;
}

TextFlow LayoutWords(const QList<TextWord>& words, const TextFlowStyle& style) {
    TextFlow flow;
    const Measurer m(style);
    flow.lineHeight = m.LineHeight();
    LineFiller filler(flow, m, style);
    for (const Segment& seg : Segments(words))
        filler.Place(seg);
    flow.lineCount = flow.pieces.isEmpty() ? 0 : flow.pieces.last().line + 1;
    if (style.centred && flow.lineCount > 0) {
        LineExtents lines(flow, style.width);
        // The first line is centred together with the indent (a leading label) before it.
        lines.left[0] = std::min(lines.left[0], qreal(0));
        QList<qreal> shift(flow.lineCount);
        for (int line = 0; line < flow.lineCount; ++line)
            shift[line] = (style.width - (lines.right[line] - lines.left[line])) / 2 - lines.left[line];
        for (TextFlowPiece& p : flow.pieces)
            p.x += shift[p.line];
        flow.firstLineShift = shift[0];
    }
    return flow;
}

void DrawTextFlow(QPainter& painter, const TextFlow& flow, const TextFlowStyle& style,
                  const QPointF& origin) {
    // One baseline per line for both styles.
    const qreal ascent = std::max(QFontMetricsF(style.plain).ascent(), QFontMetricsF(style.bold).ascent());
    for (const TextFlowPiece& p : flow.pieces) {
        painter.setFont(p.emphasis ? style.bold : style.plain);
        painter.drawText(QPointF(origin.x() + p.x, origin.y() + p.line * flow.lineHeight + ascent), p.text);
    }
    if (!style.underline || flow.lineCount == 0) return;
    // Underlined word by word the blanks would show as gaps: draw each line's extent.
    const LineExtents lines(flow, style.width);
    const QFontMetricsF fm(style.plain);
    const qreal thickness = std::max<qreal>(1, fm.lineWidth());
    painter.save();
    painter.setPen(QPen(painter.pen().color(), thickness));
    for (int line = 0; line < flow.lineCount; ++line) {
        const qreal left = lines.left[line], right = lines.right[line];
        if (right <= left) continue;
        const qreal y =
            std::round(origin.y() + line * flow.lineHeight + ascent + fm.underlinePos()) + thickness / 2;
        painter.drawLine(QPointF(origin.x() + left, y), QPointF(origin.x() + right, y));
    }
    painter.restore();
}
