/*
 * Implements the marked-up text control. SetText parses the text into words once, and every setter
 * that changes the layout drops the cached flow through Invalidate. Flow() rebuilds that flow
 * lazily from FlowStyle, using the label's width as the first line's indent. paintEvent,
 * TextHeight and TextBounds all read that one cached flow. When the box is on, it pads the text by
 * twice the inset and is itself drawn one inset in from the edges.
 */
#include "CBaseStatic2.h"

#include "CRoundBack.h"
#include "Skin.h"
#include "SkinFont.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

CBaseStatic2::CBaseStatic2(QWidget* parent, int id) : CSkinControl(parent, id) {
    Lettering().color = Skin::kText.rgba();
}

void CBaseStatic2::Invalidate() {
    m_flow.reset();
    update();
}

void CBaseStatic2::SetText(const QString& text) {
    VQR_ASSERT_UI_THREAD();
    // The old text is handed to TextChanged, which subclasses may override to react to the change.
    const QString previous = m_strText;
    m_strText = text;
    // Parsed once per text; painting reuses the words.
    m_words = MarkupWords(text);
    // Emphasis is cleared when the text is set, not at paint time, so switching mark-up needs the
    // text parsed again; SetMarkup does that.
    if (!m_bMarkup)
        for (TextWord& w : m_words)
            w.emphasis = 0;
    Invalidate();
    TextChanged(previous);
}

void CBaseStatic2::TextChanged(const QString&) {
    ReaderNameChanged();
}

QString CBaseStatic2::ReaderName() const {
    QString name = m_bLabel ? m_strLabel.trimmed() : QString();
    for (const TextWord& w : m_words) {
        // A space goes between words unless a word is glued to the one before; none goes first
        // when there is no label.
        if (!name.isEmpty() && !w.glued) name += QLatin1Char(' ');
        name += w.text;
    }
    return name;
}

void CBaseStatic2::SetMarkup(bool on) {
    m_bMarkup = on;
    // Parses the stored text again so the new mark-up setting reaches its words.
    SetText(m_strText);
}

void CBaseStatic2::SetFont(int pixelSize, QRgb color) {
    VQR_ASSERT_UI_THREAD();
    Lettering().pixelSize = pixelSize;
    Lettering().color = color;
    Invalidate();
}

void CBaseStatic2::SetFontFamily(const QString& family) {
    VQR_ASSERT_UI_THREAD();
    Lettering().family = family;
    Invalidate();
}

void CBaseStatic2::SetAlignment(int flag) {
    m_nAlign = flag;
    Invalidate();
}

void CBaseStatic2::SetLeadingLabel(const QString& label, bool on) {
    m_strLabel = label;
    m_bLabel = on;
    Invalidate();
}

void CBaseStatic2::SetBackgroundBox(bool on, int inset, QRgb fill, QRgb border, int borderWidth, int radius) {
    m_bBox = on;
    m_nBoxInset = inset;
    m_boxFill = fill;
    m_boxBorder = border;
    m_nBoxBorder = borderWidth;
    m_nBoxRadius = radius;
    Invalidate();
}

void CBaseStatic2::SetTextLeft(int pixels) {
    m_nTextLeft = pixels;
    Invalidate();
}

void CBaseStatic2::SetUnderline(bool on) {
    if (on == m_bUnderline) return;
    m_bUnderline = on;
    Invalidate();
}

void CBaseStatic2::resizeEvent(QResizeEvent* event) {
    // The wrap width follows the control's width, so any resize drops the cached flow.
    m_flow.reset();
    CSkinControl::resizeEvent(event);
}

QPointF CBaseStatic2::TextOrigin() const {
    // Example: with the box on and an inset of 8, the text starts 16 pixels right of the text
    // offset and 16 pixels down from the top.
    const qreal boxPad = m_bBox ? 2.0 * m_nBoxInset : 0;
    return {m_nTextLeft + boxPad, boxPad};
}

qreal CBaseStatic2::LabelWidth() const {
    if (!m_bLabel || m_strLabel.isEmpty()) return 0;
    const TextFlowStyle style = FlowStyle();
    // Measured in bold with a trailing space, so the first line's words start one space after the
    // label.
    return QFontMetricsF(style.bold).horizontalAdvance(m_strLabel + QLatin1Char(' '));
}

TextFlowStyle CBaseStatic2::FlowStyle() const {
    TextFlowStyle style;
    style.plain = Lettering().Font(false);
    style.bold = Lettering().Font(true);
    style.underline = m_bUnderline;
    const qreal boxPad = m_bBox ? 2.0 * m_nBoxInset : 0;
    // Kept at 1 or more, so a control narrower than its margins still gets a positive wrap width.
    style.width = std::max<qreal>(1, width() - m_nTextLeft - 2 * boxPad);
    // Only the value 1 centres; any other flag aligns left.
    style.centred = (m_nAlign == 1);
    return style;
}

const TextFlow& CBaseStatic2::Flow() const {
    // Built on first use after an invalidation; this const method fills the mutable cache.
    if (!m_flow) {
        TextFlowStyle style = FlowStyle();
        if (m_bLabel && !m_strLabel.isEmpty()) style.firstIndent = LabelWidth();
        m_flow = LayoutWords(m_words, style);
        // The label alone still takes a line.
        if (m_flow->lineCount == 0 && style.firstIndent > 0) m_flow->lineCount = 1;
    }
    return *m_flow;
}

int CBaseStatic2::TextHeight() const {
    const qreal text = Flow().Height();
    if (!m_bBox) return int(std::ceil(text));
    // With a box: the inset above, the text, the inset below and 5 more pixels, the same bottom as
    // the box paintEvent draws. For example, an inset of 8 and a text 40 high give 61.
    return int(std::ceil(m_nBoxInset + text + m_nBoxInset + 5));
}

QRectF CBaseStatic2::TextBounds() const {
    const TextFlow& flow = Flow();
    QRectF bounds;
    const QPointF origin = TextOrigin();
    for (const TextFlowPiece& p : flow.pieces)
        bounds |= QRectF(origin.x() + p.x, origin.y() + p.line * flow.lineHeight, p.width, flow.lineHeight);
    if (m_bLabel && !m_strLabel.isEmpty())
        bounds |= QRectF(origin + QPointF(flow.firstLineShift, 0), QSizeF(LabelWidth(), flow.lineHeight));
    return bounds;
}

void CBaseStatic2::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PreparePainter(painter);
    const TextFlow& flow = Flow();
    TextFlowStyle style = FlowStyle();
    if (m_bBox) {
        // The box starts one inset in from the text offset and from the top, and ends one inset
        // short of the right edge.
        const QRectF box(m_nTextLeft + m_nBoxInset, m_nBoxInset, width() - m_nTextLeft - 2 * m_nBoxInset,
                         flow.Height() + m_nBoxInset + 5);
        CRoundBack::DrawFrame(painter, box, m_boxFill, m_boxBorder, m_nBoxBorder, m_nBoxRadius);
    }
    const QPointF origin = TextOrigin();
    painter.setPen(QColor::fromRgba(Lettering().color));
    if (m_bLabel && !m_strLabel.isEmpty()) {
        painter.setFont(style.bold);
        // Taking the larger ascent of the plain and bold fonts keeps the label's top inside the
        // first line, whichever font is taller.
        const qreal ascent =
            std::max(QFontMetricsF(style.plain).ascent(), QFontMetricsF(style.bold).ascent());
        // The label is moved by the flow's firstLineShift, the same shift TextBounds gives it.
        painter.drawText(QPointF(origin.x() + flow.firstLineShift, origin.y() + ascent), m_strLabel);
    }
    // Words are drawn after the box and the label, so they paint over the box.
    DrawTextFlow(painter, flow, style, origin);
}
