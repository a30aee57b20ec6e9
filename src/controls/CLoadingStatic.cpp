/*
 * Animates a loading notice: a timer steps through the frame pictures, grows one to three dots
 * after the text, and can stop itself after a set number of ticks. Stop sets the frame to -1,
 * which paintEvent takes as nothing to draw; Start resets the ticks and shows frame 0.
 */
#include "CLoadingStatic.h"

#include "SkinFont.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTimerEvent>

CLoadingStatic::CLoadingStatic(QWidget* parent, int id) : CSkinControl(parent, id) {}

// Every frame is tried even after one fails, because LoadInto comes first in the &&; the result is
// true only when all frames load.
bool CLoadingStatic::LoadFrames(int firstId) {
    bool all = true;
    for (int i = 0; i < kFrames; ++i)
        all = LoadInto(m_frames[size_t(i)], firstId + i) && all;
    return all;
}

void CLoadingStatic::SetFrame(int index, const QImage& image) {
    if (index < 0 || index >= kFrames) return;
    m_frames[size_t(index)] = image;
    update();
}

void CLoadingStatic::SetText(const QString& text) {
    VQR_ASSERT_UI_THREAD();
    // The control draws its own growing dots: a text's own ellipsis would make four.
    m_strText = text;
    // Trailing ellipsis characters, periods and blanks are removed repeatedly, so "Loading . . ."
    // becomes "Loading".
    while (m_strText.endsWith(QChar(0x2026)) || m_strText.endsWith(QLatin1Char('.')) ||
           m_strText.endsWith(QLatin1Char(' ')))
        m_strText.chop(1);
    update();
}

void CLoadingStatic::SetFont(int pixelSize) {
    VQR_ASSERT_UI_THREAD();
    Lettering().pixelSize = pixelSize;
    update();
}

void CLoadingStatic::Start(int periodMs, int maxTicks) {
    m_nTicks = 0;
    m_nMaxTicks = maxTicks;
    m_nFrame = 0;
    // A period of zero or less falls back to 100 ms. A maxTicks of zero or less keeps the
    // animation running until Stop.
    m_timer.start(periodMs > 0 ? periodMs : 100, this);
    update();
}

void CLoadingStatic::Stop() {
    m_timer.stop();
    m_nFrame = -1;
    update();
}

void CLoadingStatic::timerEvent(QTimerEvent* event) {
    if (event->timerId() != m_timer.timerId()) {
        CSkinControl::timerEvent(event);
        return;
    }
    ++m_nTicks;
    // With maxTicks 20, the twentieth tick stops the animation instead of showing a frame.
    if (m_nMaxTicks > 0 && m_nTicks >= m_nMaxTicks) {
        Stop();
        return;
    }
    m_nFrame = m_nTicks % kFrames;
    update();
}

void CLoadingStatic::paintEvent(QPaintEvent*) {
    if (m_nFrame < 0) return;
    QPainter painter(this);
    PreparePainter(painter);
    const QImage& frame = m_frames[size_t(m_nFrame)];
    const QSizeF frameSize = frame.isNull() ? QSizeF() : frame.deviceIndependentSize();
    // A frame takes its own width plus a 10-pixel gap before the text; a missing frame takes no
    // room.
    const qreal frameRoom = frame.isNull() ? 0 : frameSize.width() + 10;

    const QFont font = Lettering().Font();
    const QFontMetricsF fm(font);
    // The dots grow one per few ticks; the text keeps room for three so it stays put.
    const int dots = 1 + (m_nTicks / 2) % 3;
    // The width is measured with three dots, so the centred start x0 stays fixed while the dots
    // grow.
    const qreal textWidth = fm.horizontalAdvance(m_strText + QStringLiteral("..."));
    const qreal x0 = std::max<qreal>(0, (width() - frameRoom - textWidth) / 2);

    if (!frame.isNull())
        DrawPicture(painter, frame, QRectF(QPointF(x0, (height() - frameSize.height()) / 2), frameSize));
    painter.setFont(font);
    painter.setPen(QColor::fromRgba(kColor));
    // The baseline is placed so the font's full height is centred vertically.
    const qreal baseline = (height() - fm.height()) / 2 + fm.ascent();
    painter.drawText(QPointF(x0 + frameRoom, baseline), m_strText + QString(dots, QLatin1Char('.')));
}
