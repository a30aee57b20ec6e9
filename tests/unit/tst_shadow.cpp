// The shadow window's picture: a 10-pixel soft black shadow around a transparent
// 854 x 634 hole, premultiplied ARGB.

#include "ShadowFill.h"

#include <QTest>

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
};

QTEST_GUILESS_MAIN(TestShadow)
#include "tst_shadow.moc"
