// The pictures the program carries: every number in the resource table of res/README.md
// exists at the size the table gives (and at twice that size for HiDPI screens), every
// drawing has its row, no picture is blank, and the build rendered the gallery sheet.

#include "Resource.h"
#include "SkinFont.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {
struct Row {
    int number = 0;
    QString file; // the drawing, "NNNN-name.svg"
    bool iconFile = false;
    QSize size;
};

QString SourceDir() {
    return qEnvironmentVariable("VQR_SOURCE_DIR");
}

// "| 3059 | `3059-warning.svg` | ... | 36 × 36 | ... |"; the icon file's row names
// "`128-app-icon.svg` → `3180.ico`".
QList<Row> ReadTable(QString* error) {
    QFile f(SourceDir() + QStringLiteral("/res/README.md"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = QStringLiteral("cannot read res/README.md");
        return {};
    }
    static const QRegularExpression row(QStringLiteral(
        "^\\|\\s*(\\d+)\\s*\\|\\s*`([^`]+\\.svg)`([^|]*)\\|[^|]*\\|\\s*(\\d+) \u00d7 (\\d+)\\s*\\|"));
    QList<Row> rows;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const auto m = row.match(line);
        if (!m.hasMatch()) continue;
        Row r;
        r.number = m.captured(1).toInt();
        r.file = m.captured(2);
        r.iconFile = m.captured(3).contains(QStringLiteral(".ico"));
        r.size = QSize(m.captured(4).toInt(), m.captured(5).toInt());
        rows << r;
    }
    return rows;
}

// True when the picture has at least two clearly different pixels: a render that drew
// nothing, or a plain filled box, fails.
bool HasContent(const QImage& image) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb first = argb.pixel(0, 0);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb p = argb.pixel(x, y);
            if (qAbs(qAlpha(p) - qAlpha(first)) > 16 || qAbs(qRed(p) - qRed(first)) > 16 ||
                qAbs(qGreen(p) - qGreen(first)) > 16 || qAbs(qBlue(p) - qBlue(first)) > 16)
                return true;
        }
    return false;
}

bool IsOpaque(const QImage& image) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(argb.pixel(x, y)) != 255) return false;
    return true;
}
} // namespace

class TestResources : public QObject {
    Q_OBJECT
    QList<Row> m_rows;

private slots:
    void initTestCase() {
        QString error;
        m_rows = ReadTable(&error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY2(m_rows.size() > 50, "the resource table of res/README.md was not found or not read");
    }

    // Each picture of the table, at the size the table gives, 1x and 2x, and not blank.
    void picturesHaveTheirSize() {
        for (const Row& r : std::as_const(m_rows)) {
            if (r.iconFile) continue;
            const QString what = QStringLiteral("%1 (%2)").arg(r.number).arg(r.file);
            QVERIFY2(r.file.startsWith(QString::number(r.number) + QLatin1Char('-')),
                     qPrintable(what + QStringLiteral(": the file's number differs from the row's")));
            const QImage image = Resource::Image(r.number);
            QVERIFY2(!image.isNull(), qPrintable(what + QStringLiteral(" is missing")));
            QVERIFY2(image.size() == r.size,
                     qPrintable(what + QStringLiteral(" is %1 x %2, the table says %3 x %4")
                                           .arg(image.width())
                                           .arg(image.height())
                                           .arg(r.size.width())
                                           .arg(r.size.height())));
            const QImage twice(QStringLiteral(":/png/%1@2x.png").arg(r.number));
            QVERIFY2(twice.size() == r.size * 2,
                     qPrintable(what + QStringLiteral(": the 2x picture is not twice the size")));
            QVERIFY2(HasContent(image), qPrintable(what + QStringLiteral(" is blank")));
        }
    }

    // Page backgrounds are copied 1:1 under everything: full page size and opaque.
    void backgroundsAreOpaquePages() {
        for (int n = 3000; n <= 3010; ++n) {
            const QImage image = Resource::Image(n);
            QCOMPARE(image.size(), QSize(860, 640));
            QVERIFY2(IsOpaque(image), qPrintable(QStringLiteral("background %1 is not opaque").arg(n)));
        }
    }

    // Art and interface share one typeface: the product mark in the pages' header
    // (grey, bold, 12 pixels, at (46, 29) on the common page), set again in the face the
    // interface draws with, covers the same width. Another face differs by several pixels.
    void artSharesTheInterfaceFace() {
        const auto inkWidth = [](const QImage& image) {
            int left = -1, right = -1;
            for (int x = 44; x < 220; ++x)
                for (int y = 16; y < 34; ++y) {
                    const QColor c = image.pixelColor(x, y);
                    if (qGray(c.rgb()) < 200 && std::abs(c.red() - c.blue()) < 24) {
                        if (left < 0) left = x;
                        right = x;
                    }
                }
            return left < 0 ? 0 : right - left + 1;
        };
        const QImage page(QStringLiteral(":/png/3001.png"));
        QVERIFY(!page.isNull());
        QImage again(page.size(), QImage::Format_ARGB32);
        again.fill(Qt::white);
        QPainter painter(&again);
        painter.setRenderHint(QPainter::TextAntialiasing);
        QFont font(QFontInfo(SkinFont::Make(SkinFont::DefaultFamily(), 12, true)).family());
        font.setPixelSize(12);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(QColor(0x60, 0x60, 0x60));
        painter.drawText(QPointF(46, 29), QStringLiteral("VQR-7410"));
        painter.end();
        const int art = inkWidth(page), interface = inkWidth(again);
        QVERIFY2(art > 40 && std::abs(art - interface) <= 2,
                 qPrintable(QStringLiteral("the mark is %1 px wide in the art, %2 px in the interface's face")
                                .arg(art)
                                .arg(interface)));
    }

    // The table and the drawings cannot drift: every drawing has a row, every carried
    // picture is a drawing of the table.
    void tableListsEveryDrawing() {
        QSet<QString> listed;
        QSet<int> numbers;
        for (const Row& r : std::as_const(m_rows)) {
            if (!r.iconFile) {
                QVERIFY2(!numbers.contains(r.number),
                         qPrintable(QStringLiteral("%1 is listed twice").arg(r.number)));
                numbers.insert(r.number);
            }
            listed.insert(r.file);
        }
        const QStringList drawings =
            QDir(SourceDir() + QStringLiteral("/res/art")).entryList({QStringLiteral("*.svg")}, QDir::Files);
        QVERIFY(!drawings.isEmpty());
        for (const QString& svg : drawings)
            QVERIFY2(listed.contains(svg), qPrintable(svg + QStringLiteral(" has no row in res/README.md")));
        const QStringList carried = QDir(QStringLiteral(":/png")).entryList(QDir::Files);
        for (const QString& png : carried) {
            const int n = QFileInfo(png).baseName().section(QLatin1Char('@'), 0, 0).toInt();
            QVERIFY2(numbers.contains(n),
                     qPrintable(png + QStringLiteral(" is carried but not in the table")));
        }
    }

    // The icon file: an .ico directory whose largest entry has the size of the table.
    void iconFile() {
        for (const Row& r : std::as_const(m_rows)) {
            if (!r.iconFile) continue;
            const QByteArray ico = Resource::Bytes(QStringLiteral("ICO"), r.number);
            QVERIFY2(ico.size() > 6, "the icon file is missing");
            const auto u16 = [&ico](int at) { return int(uchar(ico[at])) | int(uchar(ico[at + 1])) << 8; };
            QCOMPARE(u16(0), 0);
            QCOMPARE(u16(2), 1);
            const int count = u16(4);
            QVERIFY(count > 0 && ico.size() >= 6 + 16 * count);
            int largest = 0;
            for (int i = 0; i < count; ++i) {
                const int w = uchar(ico[6 + 16 * i]);
                largest = qMax(largest, w == 0 ? 256 : w);
            }
            QCOMPARE(largest, r.size.width());
            return;
        }
        QFAIL("the table has no row for the icon file");
    }

    // The build renders the contact sheet of every picture.
    void galleryWasRendered() {
        const QString path = qEnvironmentVariable("VQR_BUILD_DIR") + QStringLiteral("/gallery.png");
        const QImage gallery(path);
        QVERIFY2(!gallery.isNull(), qPrintable(path + QStringLiteral(" was not rendered")));
        QVERIFY(gallery.width() >= 1000 && gallery.height() >= 1000);
        QVERIFY(HasContent(gallery));
    }
};

QTEST_MAIN(TestResources)
#include "tst_resources.moc"
