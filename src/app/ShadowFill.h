#pragma once
// The soft drop shadow around the wizard: a premultiplied ARGB image the size of the
// shadow window with a transparent hole where the wizard's content sits.

#include <QImage>
#include <QPoint>
#include <QRegion>
#include <QRgb>
#include <QSize>

#include <vector>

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

// A part of a picture and where it goes in the whole.
struct ShadowPiece {
    QPoint at;
    QImage image;
};

// The shadow without its clear middle: the strips along the four sides that hold every
// pixel that is not fully clear (one piece, the whole picture, when nothing in the middle
// is clear). Drawn at their places over a clear window, they give the whole picture back;
// around the wizard they keep a twentieth of its memory.
std::vector<ShadowPiece> ShadowEdges(const QImage& shadow);
