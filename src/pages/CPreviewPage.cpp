/*
 * Shows a live camera picture inside a speech-bubble overlay that points at a screen anchor. The
 * frame stream's callback passes each decoded picture to the CPreview child. The stream is started
 * only at the end of the constructor, once that child exists, and is stopped in the destructor.
 * The bubble image serves two purposes: painting scales it to the page, and its opaque pixels
 * become the widget mask, so clicks and drawing outside the bubble pass through.
 */
#include "CPreviewPage.h"

#include "CBaseStatic.h"
#include "CDirivButton2.h"
#include "CPreview.h"
#include "PageArt.h"
#include "Resource.h"
#include "Skin.h"
#include "WindowShape.h"

#include <QPainter>

namespace {
// The bubble's outline: every run of pixels of the picture that is more than faintly
// drawn (alpha above 50).
QRegion Outline(const QImage& picture) {
    // For each row, skip the faint pixels and then add one 1-pixel-high rect for each opaque run.
    // Example: alphas 0,200,255,10,100 give rects at x=1 (width 2) and x=4 (width 1). The region
    // uses the image's own pixel coordinates.
    QRegion region;
    // Converting first lets every scan line be read as QRgb, whatever the source format.
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width();) {
            while (x < argb.width() && qAlpha(line[x]) <= 50)
                ++x;
            const int start = x;
            while (x < argb.width() && qAlpha(line[x]) > 50)
                ++x;
            if (x > start) region += QRect(start, y, x - start, 1);
        }
    }
    return region;
}
} // namespace

CPreviewPage::CPreviewPage(QWidget* parent, const QPoint& anchor, const CameraPreviewStream::Camera& camera,
                           const QString& caption)
    : COverlayPage(parent, "CPreviewPage", kWidth, kHeight), m_ptAnchor(anchor),
      m_bubble(Resource::Image(Art::kPreviewBubble)),
      m_stream(this, [this](const QImage& picture) { m_pPreview->ShowFrame(picture); }) {
    setAttribute(Qt::WA_TranslucentBackground);
    AddCloseBox(334, 10, Art::kCloseBox);
    m_pPreview = new CPreview(this);
    m_pPreview->setObjectName(QStringLiteral("preview"));
    m_pPreview->setGeometry(kPictureRect);
    // Right of the picture's camera and red dot.
    m_pCaption = new CBaseStatic(this);
    m_pCaption->setObjectName(QStringLiteral("caption"));
    m_pCaption->SetFont(12, Skin::kGrey.rgba());
    m_pCaption->SetAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pCaption->setGeometry(62, 8, 262, 18);
    m_pCaption->SetText(caption);
    // The stream gets the picture area's size, 320×170.
    m_stream.Start(camera, kPictureRect.size());
}

QString CPreviewPage::Caption() const {
    return m_pCaption->Text();
}

CPreviewPage::~CPreviewPage() {
    m_stream.Stop(); // before the picture control goes
}

void CPreviewPage::showEvent(QShowEvent* event) {
    // Beside the icon, wherever the host first put it.
    const QPoint anchor = isWindow() || !parentWidget() ? m_ptAnchor : parentWidget()->mapFromGlobal(m_ptAnchor);
    // The pointer's tip lands on the anchor: an anchor at (500, 300) puts the top-left corner at
    // (500, 270).
    move(anchor.x(), anchor.y() - kPointerY);
    COverlayPage::showEvent(event);
}

void CPreviewPage::resizeEvent(QResizeEvent* event) {
    COverlayPage::resizeEvent(event);
    // The mask is skipped when the bubble failed to load, and for a top-level window where
    // WindowShape::Supported() is false.
    if ((!isWindow() || WindowShape::Supported()) && !m_bubble.isNull()) setMask(Outline(m_bubble));
}

void CPreviewPage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Source mode replaces the old pixels with transparency instead of blending over them, which
    // the translucent background needs.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // If the bubble art is missing, the page is drawn as a plain white box.
    if (m_bubble.isNull()) {
        painter.fillRect(rect(), Qt::white);
        return;
    }
    painter.drawImage(QRect(0, 0, kWidth, kHeight), m_bubble);
}
