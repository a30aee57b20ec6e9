// The shadow window's picture: a 10-pixel soft black shadow around a transparent
// 854 x 634 hole, premultiplied ARGB.

#include "ShadowFill.h"

#include <QTest>

#include <cstring>

class TestShadow : public QObject {
    Q_OBJECT
private slots:
    void kernel_data() {
        QTest::addColumn<double>("distance");
        QTest::addColumn<int>("alpha");
        QTest::newRow("centre") << 0.0 << 150;
        QTest::newRow("1") << 1.0 << 136;
        QTest::newRow("5") << 5.0 << 81;
        QTest::newRow("10") << 10.0 << 13;
        QTest::newRow("beyond") << 10.01 << 0;
    }
    void kernel() {
        QFETCH(double, distance);
        QFETCH(int, alpha);
        QCOMPARE(ShadowKernelAlpha(distance), alpha);
    }

    void image() {
        const QImage img = MakeShadowImage(QSize(874, 654));
        QCOMPARE(img.size(), QSize(874, 654));
        QCOMPARE(img.format(), QImage::Format_ARGB32_Premultiplied);
        auto alpha = [&](int x, int y) { return qAlpha(img.pixel(x, y)); };
        auto raw = [&](int x, int y) { return reinterpret_cast<const quint32*>(img.constScanLine(y))[x]; };

        // The hole is fully transparent, edge to edge.
        for (int y = 10; y < 644; y += 7)
            for (int x = 10; x < 864; x += 7) QCOMPARE(raw(x, y), 0u);
        QCOMPARE(raw(10, 10), 0u);
        QCOMPARE(raw(863, 643), 0u);

        // Each side falls from the edge outwards exactly as the kernel does: the pixel
        // d away from the content edge has the kernel's alpha at distance d.
        for (int d = 1; d <= 10; ++d) {
            const int expected = ShadowKernelAlpha(d);
            QCOMPARE(alpha(400, 10 - d), expected);  // top
            QCOMPARE(alpha(400, 643 + d), expected); // bottom
            QCOMPARE(alpha(10 - d, 300), expected);  // left
            QCOMPARE(alpha(863 + d, 300), expected); // right
        }
        QCOMPARE(alpha(400, 9), 136);
        QCOMPARE(alpha(400, 0), 13);

        // Corners round off: the far corner is beyond the kernel's reach.
        QCOMPARE(alpha(0, 0), 0);
        QCOMPARE(alpha(3, 3), ShadowKernelAlpha(std::hypot(7.0, 7.0)));

        // Black, premultiplied: colour channels stay 0.
        const QRgb p = img.pixel(400, 5);
        QCOMPARE(qRed(p) + qGreen(p) + qBlue(p), 0);
        // Left and right, top and bottom mirror each other.
        for (int y = 0; y < 654; y += 13)
            for (int x = 0; x < 20; ++x) QCOMPARE(raw(x, y), raw(873 - x, 653 - y));
    }

    // A coloured shadow is premultiplied: each channel scaled by alpha / 255.
    void premultipliedColour() {
        ShadowParams p;
        p.color = qRgb(255, 128, 0);
        const QImage img = MakeShadowImage(QSize(100, 80), p);
        const quint32 v = reinterpret_cast<const quint32*>(img.constScanLine(9))[50];
        const int a = int(v >> 24);
        QCOMPARE(a, 136);
        QCOMPARE(int((v >> 16) & 0xFF), 255 * a / 255);
        QCOMPARE(int((v >> 8) & 0xFF), 128 * a / 255);
        QCOMPARE(int(v & 0xFF), 0);
    }

    // The window keeps only the strips that are not clear: drawn at their places over a
    // clear window they give back every pixel of the whole picture. A picture with
    // something in its very middle stays whole; a clear one needs nothing.
    void edges_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("shadowSize");
        QTest::addColumn<bool>("rounded");
        QTest::newRow("the wizard's shadow") << QSize(874, 654) << 10 << false;
        QTest::newRow("rounded content") << QSize(874, 654) << 10 << true;
        QTest::newRow("a small window, a short shadow") << QSize(30, 24) << 4 << false;
    }
    void edges() {
        QFETCH(QSize, size);
        QFETCH(int, shadowSize);
        QFETCH(bool, rounded);
        ShadowParams p;
        p.size = shadowSize;
        const QSize content = size - QSize(2 * p.size, 2 * p.size);
        QRegion shape;
        if (rounded) { // corners cut by 6 pixels, as the wizard's window is
            shape = QRegion(6, 0, content.width() - 12, content.height()) +
                    QRegion(0, 6, content.width(), content.height() - 12);
        }
        const QImage whole = MakeShadowImage(size, p, shape);
        const std::vector<ShadowPiece> edges = ShadowEdges(whole);
        QCOMPARE(int(edges.size()), 4);

        QImage drawn(size, QImage::Format_ARGB32_Premultiplied);
        drawn.fill(0);
        qsizetype bytes = 0;
        for (const ShadowPiece& piece : edges) {
            bytes += piece.image.sizeInBytes();
            for (int y = 0; y < piece.image.height(); ++y)
                std::memcpy(drawn.scanLine(piece.at.y() + y) + piece.at.x() * 4, piece.image.constScanLine(y),
                            size_t(piece.image.width()) * 4);
        }
        QCOMPARE(drawn, whole);
        if (size.width() > 100) QVERIFY2(bytes * 10 < whole.sizeInBytes(), qPrintable(QString::number(bytes)));

        QImage clear(size, QImage::Format_ARGB32_Premultiplied);
        clear.fill(0);
        QVERIFY(ShadowEdges(clear).empty());
        QImage middle = clear; // one pixel in the very middle: nothing to leave out
        middle.setPixel(size.width() / 2, size.height() / 2, qRgba(0, 0, 0, 255));
        const std::vector<ShadowPiece> one = ShadowEdges(middle);
        QCOMPARE(int(one.size()), 1);
        QCOMPARE(one.front().image, middle);
    }
};

QTEST_GUILESS_MAIN(TestShadow)
#include "tst_shadow.moc"
