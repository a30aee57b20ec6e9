#include "ShadowFill.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
struct Extent {
    int start;
    int end; // one past the last inside column; start >= end means an empty row
};

quint32 Premultiplied(QRgb color, int alpha) {
    return quint32(alpha) << 24 | quint32(qRed(color) * alpha / 255) << 16 |
           quint32(qGreen(color) * alpha / 255) << 8 | quint32(qBlue(color) * alpha / 255);
}
} // namespace

int ShadowKernelAlpha(double d, const ShadowParams& p) {
    const int radius = std::max(p.size, p.sharpness);
    const int centre = std::max(p.size - p.sharpness, 0);
    if (d < centre) return p.darkness;
    if (d <= radius) return int((1.0 - (d - centre) / (p.sharpness + 1)) * p.darkness);
    return 0;
}

QImage MakeShadowImage(QSize windowSize, const ShadowParams& p, const QRegion& contentShape) {
    const int W = windowSize.width();
    const int H = windowSize.height();
    QImage image(windowSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(0);
    const int cw = W - 2 * p.size;
    const int ch = H - 2 * p.size;
    if (cw <= 0 || ch <= 0) return image;

    const QRegion shape = contentShape.isEmpty() ? QRegion(0, 0, cw, ch) : contentShape;

    // Row extents of the content, then of the shadow (shifted by size, with size empty
    // rows above and below). Index 0 and H+1 are empty guard rows for the neighbours.
    std::vector<Extent> content(size_t(ch), Extent{cw, 0});
    // A plain rectangle needs no per-pixel search.
    const bool plain = contentShape.isEmpty() || contentShape == QRegion(0, 0, cw, ch);
    for (int y = 0; y < ch; ++y) {
        if (plain) {
            content[size_t(y)] = Extent{0, cw};
            continue;
        }
        for (int x = 0; x < cw; ++x) {
            if (shape.contains(QPoint(x, y))) {
                content[size_t(y)].start = x;
                break;
            }
        }
        if (content[size_t(y)].start >= cw) continue;
        for (int x = cw - 1; x >= content[size_t(y)].start; --x) {
            if (shape.contains(QPoint(x, y))) {
                content[size_t(y)].end = x + 1;
                break;
            }
        }
    }
    std::vector<Extent> rows(size_t(H) + 2, Extent{cw, 0});
    for (int y = 0; y < ch; ++y) {
        const Extent& e = content[size_t(y)];
        if (e.start < e.end) rows[size_t(y + p.size) + 1] = Extent{e.start + p.size, e.end + p.size};
    }
    auto row = [&rows](int i) -> Extent& { return rows[size_t(i) + 1]; };

    // Erosion when the edge is sharper than the shadow is wide (not the case by default).
    for (int n = 0; n < p.sharpness - p.size; ++n) {
        std::vector<Extent> eroded = rows;
        for (int i = 0; i < H; ++i) {
            eroded[size_t(i) + 1].start = 1 + std::max({row(i - 1).start, row(i).start, row(i + 1).start});
            eroded[size_t(i) + 1].end = std::min({row(i - 1).end, row(i).end, row(i + 1).end}) - 1;
        }
        rows.swap(eroded);
    }

    // The kernel, stamped along the left and right edge runs of every row; each pixel
    // keeps the larger of its value and the kernel's.
    const int K = std::max(p.size, p.sharpness);
    const int side = 2 * K + 1;
    std::vector<quint32> kernel(size_t(side * side));
    for (int i = 0; i < side; ++i)
        for (int j = 0; j < side; ++j)
            kernel[size_t(i * side + j)] =
                Premultiplied(p.color, ShadowKernelAlpha(std::hypot(double(i - K), double(j - K)), p));

    // Stamping the kernel at every centre of a run j0..j1 on row cy: along each kernel row
    // the values only fall away from the centre, so the largest a pixel can get from the
    // run is the kernel's value at the run's nearest centre. One pass per run gives the
    // same pixels as one stamp per centre.
    auto stampRun = [&](int cy, int j0, int j1) {
        if (j0 > j1) return;
        for (int k = 0; k < side; ++k) {
            const int y = cy - K + k;
            if (y < 0 || y >= H) continue;
            auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
            const quint32* krow = kernel.data() + size_t(k * side);
            for (int x = std::max(j0 - K, 0); x <= std::min(j1 + K, W - 1); ++x) {
                const int dx = x < j0 ? x - j0 : (x > j1 ? x - j1 : 0);
                const quint32 v = krow[dx + K];
                if (line[x] < v) line[x] = v;
            }
        }
    };
    for (int i = K; i < H - K; ++i) {
        const Extent e = row(i);
        if (e.start >= e.end) continue;
        const int leftEnd = std::min(std::max(row(i - 1).start, row(i + 1).start) + 1, e.end);
        stampRun(i, e.start, leftEnd - 1);
        const int rightStart = std::max(std::max(e.start, leftEnd), std::min(row(i - 1).end, row(i + 1).end) - 1);
        stampRun(i, rightStart, e.end - 1);
    }

    // Inside the content the window is clear; shadow extents beyond it are solid.
    const quint32 solid = Premultiplied(p.color, p.darkness);
    for (int i = 0; i < H; ++i) {
        auto* line = reinterpret_cast<quint32*>(image.scanLine(i));
        const Extent e = row(i);
        const int c = i - p.size;
        if (c < 0 || c >= ch) {
            for (int x = std::max(e.start, 0); x < std::min(e.end, W); ++x) line[x] = solid;
            continue;
        }
        const Extent inner = content[size_t(c)];
        if (inner.start >= inner.end) {
            for (int x = std::max(e.start, 0); x < std::min(e.end, W); ++x) line[x] = solid;
            continue;
        }
        for (int x = std::max(e.start, 0); x < std::min(inner.start + p.size, e.end); ++x) line[x] = solid;
        for (int x = std::max(inner.start + p.size, 0); x < std::min(inner.end + p.size, W); ++x) line[x] = 0;
        for (int x = std::max(inner.end + p.size, e.start); x < std::min(e.end, W); ++x) line[x] = solid;
    }
    return image;
}

std::vector<ShadowPiece> ShadowEdges(const QImage& shadow) {
    if (shadow.isNull()) return {};
    const QImage image = shadow.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int W = image.width(), H = image.height();
    // The depth of the border that holds every pixel that is not clear: a pixel at
    // distance d from the nearest side needs a border d + 1 deep.
    int depth = 0;
    for (int y = 0; y < H; ++y) {
        const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
        const int fromTopOrBottom = std::min(y, H - 1 - y);
        for (int x = 0; x < W; ++x)
            if (line[x] != 0) depth = std::max(depth, std::min({fromTopOrBottom, x, W - 1 - x}) + 1);
    }
    if (2 * depth >= std::min(W, H)) return {{QPoint(0, 0), image}};
    if (depth == 0) return {};
    const QRect strips[] = {
        QRect(0, 0, W, depth),                       // top
        QRect(0, H - depth, W, depth),               // bottom
        QRect(0, depth, depth, H - 2 * depth),       // left
        QRect(W - depth, depth, depth, H - 2 * depth) // right
    };
    std::vector<ShadowPiece> pieces;
    for (const QRect& r : strips)
        pieces.push_back({r.topLeft(), image.copy(r)});
    return pieces;
}
