#pragma once
// The soft drop shadow around the wizard: a premultiplied ARGB image the size of the
// shadow window with a transparent hole where the wizard's content sits.

#include <QImage>
#include <QRegion>
#include <QRgb>
#include <QSize>

struct ShadowParams {
    int size = 10;       // pixels the shadow reaches beyond the content
    int sharpness = 10;  // pixels of the blurred edge
    int darkness = 150;  // alpha of the darkest shadow
    QRgb color = qRgb(0, 0, 0);
};

// The alpha the blur kernel gives at distance d from its centre.
int ShadowKernelAlpha(double d, const ShadowParams& params = {});

// windowSize is the whole shadow window; the content is the window shrunk by
// params.size on every side, shaped by contentShape when it is not empty.
QImage MakeShadowImage(QSize windowSize, const ShadowParams& params = {}, const QRegion& contentShape = {});
