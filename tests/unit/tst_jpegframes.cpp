// Frames cut out of a camera's bytes: real JPEG pictures made here, fed as they might
// arrive (together, split, inside multipart parts, with a thumbnail in their header,
// among garbage), checked byte for byte against the pictures.

#include "JpegFrameScanner.h"
#include "PreviewFrames.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QRandomGenerator>
#include <QTest>

namespace {
QByteArray Jpeg(int width, int height, QColor color, bool progressive = false) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    QPainter p(&image);
    p.setPen(Qt::white);
    p.drawEllipse(QRect(width / 4, height / 4, width / 2, height / 2));
    p.drawLine(0, height - 1, width - 1, 0);
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(progressive);
    writer.setQuality(80);
    if (!writer.write(image)) qFatal("cannot write JPEG: %s", qPrintable(writer.errorString()));
    return bytes;
}

// An EXIF header (APP1) carrying a whole thumbnail picture, right after the start marker.
QByteArray WithThumbnail(const QByteArray& jpeg, const QByteArray& thumbnail) {
    const QByteArray payload = QByteArray("Exif\0\0", 6) + thumbnail;
    const int length = int(payload.size()) + 2;
    QByteArray app1("\xFF\xE1", 2);
    app1.append(char(length >> 8)).append(char(length & 0xFF)).append(payload);
    return jpeg.left(2) + app1 + jpeg.mid(2);
}

std::vector<QByteArray> Scan(JpegFrameScanner& scanner, const QByteArray& bytes, int chunk) {
    std::vector<QByteArray> frames;
    for (qsizetype at = 0; at < bytes.size(); at += chunk)
        scanner.Feed(bytes.constData() + at, std::min<qsizetype>(chunk, bytes.size() - at), &frames);
    return frames;
}
} // namespace

class TestJpegFrames : public QObject {
    Q_OBJECT
    QByteArray m_red, m_blue, m_small;

private slots:
    void initTestCase() {
        m_red = Jpeg(320, 180, Qt::red);
        m_blue = Jpeg(320, 180, Qt::blue);
        m_small = Jpeg(32, 24, Qt::green);
        QVERIFY(m_red.startsWith("\xFF\xD8") && m_red.endsWith("\xFF\xD9"));
    }

    // The same bytes in one read, in reads of a few bytes, and one byte at a time.
    void framesWhateverTheReads_data() {
        QTest::addColumn<QString>("what");
        QTest::addColumn<int>("chunk");
        for (const char* what : {"two pictures", "multipart", "thumbnail", "progressive", "cut short"})
            for (int chunk : {1 << 20, 8200, 7, 1})
                QTest::addRow("%s, reads of %d", what, chunk) << QString(what) << chunk;
    }
    void framesWhateverTheReads() {
        QFETCH(QString, what);
        QFETCH(int, chunk);
        QByteArray bytes;
        std::vector<QByteArray> expected;
        if (what == "two pictures") {
            bytes = m_red + m_blue;
            expected = {m_red, m_blue};
        } else if (what == "multipart") {
            // Boundaries and part headers between the pictures are skipped.
            for (const QByteArray& jpeg : {m_red, m_blue}) {
                bytes += "--vqrsimframe\r\nContent-Type: image/jpeg\r\nContent-Length: " +
                         QByteArray::number(jpeg.size()) + "\r\n\r\n" + jpeg + "\r\n";
                expected.push_back(jpeg);
            }
        } else if (what == "thumbnail") {
            // The thumbnail's end marker lies inside a header segment: not the frame's end.
            const QByteArray framed = WithThumbnail(m_red, m_small);
            bytes = framed + m_blue;
            expected = {framed, m_blue};
            QImage decoded;
            QVERIFY(decoded.loadFromData(framed, "JPEG"));
            QCOMPARE(decoded.size(), QSize(320, 180));
        } else if (what == "progressive") {
            const QByteArray progressive = Jpeg(320, 180, Qt::darkCyan, true);
            bytes = progressive + m_blue;
            expected = {progressive, m_blue};
        } else if (what == "cut short") {
            // A picture that breaks off where the next one starts is dropped.
            bytes = m_red.left(m_red.size() / 2) + m_blue;
            expected = {m_blue};
        }
        JpegFrameScanner scanner;
        const std::vector<QByteArray> frames = Scan(scanner, bytes, chunk);
        QCOMPARE(frames.size(), expected.size());
        for (size_t i = 0; i < frames.size(); ++i)
            QVERIFY2(frames[i] == expected[i], qPrintable(QString("frame %1 differs").arg(i)));
        QCOMPARE(scanner.Held(), qsizetype(0));
    }

    // What the preview shows of a stream: the newest frame of a read that decodes, no
    // larger than the picture (proportions kept), at least one pixel either way.
    void previewPicture_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("expected");
        QTest::addColumn<QColor>("colour"); // at the left middle; not looked at when invalid
        const QByteArray broken("\xFF\xD8\xFF\xDA\x00\x02garbage\xFF\xD9", 15);
        QTest::newRow("camera size, reduced") << Jpeg(1280, 720, Qt::red) << QSize(302, 170) << QColor(Qt::red);
        QTest::newRow("smaller, kept") << Jpeg(160, 90, Qt::blue) << QSize(160, 90) << QColor(Qt::blue);
        QTest::newRow("newest does not decode") << m_small + broken << QSize(32, 24) << QColor(Qt::green);
        QTest::newRow("a thin strip") << Jpeg(1600, 2, Qt::red) << QSize(320, 1) << QColor();
    }
    void previewPicture() {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, expected);
        QFETCH(QColor, colour);
        PreviewFrames frames(QSize(320, 170));
        QImage shown;
        int pictures = 0;
        for (qsizetype at = 0; at < bytes.size(); at += 8200) {
            const QImage picture = frames.Feed(bytes.constData() + at, std::min<qsizetype>(8200, bytes.size() - at));
            if (picture.isNull()) continue;
            shown = picture;
            ++pictures;
        }
        QCOMPARE(pictures, 1);
        QCOMPARE(shown.size(), expected);
        if (!colour.isValid()) return;
        const QColor left = shown.pixelColor(shown.width() / 8, shown.height() / 2);
        const int distance = std::abs(left.red() - colour.red()) + std::abs(left.green() - colour.green()) +
                             std::abs(left.blue() - colour.blue());
        QVERIFY2(distance < 60, qPrintable(left.name()));
    }

    // Bytes that never make a picture keep nothing, however many come.
    void garbageKeepsNothing() {
        JpegFrameScanner scanner(4096);
        std::vector<QByteArray> frames;
        QByteArray noise(1 << 20, Qt::Uninitialized);
        QRandomGenerator random(7);
        for (char& c : noise)
            c = char(random.bounded(0xFF)); // never FF: no marker at all
        scanner.Feed(noise.constData(), noise.size(), &frames);
        QVERIFY(frames.empty());
        QCOMPARE(scanner.Held(), qsizetype(0));
        // A start marker followed by a scan that never ends: held up to the limit, no more.
        const QByteArray endless = QByteArray("\xFF\xD8\xFF\xDA\x00\x02", 6) + noise;
        scanner.Feed(endless.constData(), endless.size(), &frames);
        QVERIFY(frames.empty());
        QVERIFY2(scanner.Held() <= 4096, qPrintable(QString::number(scanner.Held())));
        // The next real picture still comes through.
        const QByteArray next = QByteArray("\xFF\xD9", 2) + m_small;
        scanner.Feed(next.constData(), next.size(), &frames);
        QCOMPARE(frames.size(), size_t(1));
        QVERIFY(frames[0] == m_small);
    }

    // A frame larger than the limit is skipped to its end; the one after it is shown.
    void oversizedFrameSkipped() {
        JpegFrameScanner scanner(m_small.size() + 16);
        const std::vector<QByteArray> frames = Scan(scanner, m_red + m_small + m_red + m_small, 1000);
        QCOMPARE(frames.size(), size_t(2));
        QVERIFY(frames[0] == m_small && frames[1] == m_small);
        QCOMPARE(scanner.Oversized(), 2);
        QVERIFY(scanner.Held() <= m_small.size() + 16);
    }
};

QTEST_GUILESS_MAIN(TestJpegFrames)
#include "tst_jpegframes.moc"
