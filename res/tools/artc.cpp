// Renders the wizard's SVG drawings to the PNG resources at 1x and 2x, the
// application icon to a multi-size .ico, and a contact sheet of every picture for
// review. Run by the build.
//
//   artc png <out-dir> <svg>...                 each NNNN-name.svg -> NNNN.png and NNNN@2x.png
//   artc ico <svg> <out.ico>                    16, 24, 32, 48, 64, 128 and 256 pixel images
//   artc icons <svg> <out-dir> <name> <size>... a desktop icon theme's folders: for each size N,
//                                               NxN/apps/<name>.png and, at twice the pixels,
//                                               NxN@2/apps/<name>.png
//   artc gallery <png-dir> <out.png> <svg>...   one sheet of the rendered pictures, by number

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {
// Paints the SVG scaled to fill the whole image on a transparent canvas, so a doubled size gives a
// doubled picture rather than a padded one. The result is converted to straight ARGB32 so that
// WriteIfChanged compares, and the PNG stores, unpremultiplied pixels.
QImage Render(QSvgRenderer& svg, QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    svg.render(&p);
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

// A missing or unreadable file loads as a null image and is always written. An existing one is
// converted to Render's format and compared pixel by pixel, so an unchanged rendering leaves the
// file and its modification time as they were.
bool WriteIfChanged(const QImage& image, const QString& path) {
    QImage old(path);
    if (!old.isNull() && old.convertToFormat(QImage::Format_ARGB32) == image) return true;
    return image.save(path, "PNG");
}

// "3059-warning.svg" -> {"3059", "warning"}.
struct ArtName {
    QString id;
    QString name;
};

// completeBaseName drops only the last suffix, so "a.b.svg" gives "a.b". "12.svg" gives id "12"
// and an empty name. A base without leading digits becomes both id and name; Gallery's toInt then
// sorts it as 0.
ArtName NameOf(const QString& file) {
    static const QRegularExpression idName(QStringLiteral("^(\\d+)-?(.*)$"));
    const QString base = QFileInfo(file).completeBaseName();
    const auto m = idName.match(base);
    if (!m.hasMatch()) return {base, base};
    return {m.captured(1), m.captured(2)};
}

// The result of mkpath is not checked; a missing folder shows up as a write failure. One bad file
// is reported and counted, and the rest are still rendered. The result is 1 if any failed.
int Pngs(const QString& outDir, const QStringList& svgs) {
    QDir().mkpath(outDir);
    int failures = 0;
    for (const QString& file : svgs) {
        const QString id = NameOf(file).id;
        QSvgRenderer svg(file);
        if (!svg.isValid()) {
            std::fprintf(stderr, "artc: cannot read %s\n", qPrintable(file));
            ++failures;
            continue;
        }
        const QSize size = svg.defaultSize();
        // Because of the ||, a failed 1x write skips the @2x one for that file.
        if (!WriteIfChanged(Render(svg, size), QDir(outDir).filePath(id + QStringLiteral(".png"))) ||
            !WriteIfChanged(Render(svg, size * 2), QDir(outDir).filePath(id + QStringLiteral("@2x.png")))) {
            std::fprintf(stderr, "artc: cannot write %s\n", qPrintable(id));
            ++failures;
        }
    }
    return failures ? 1 : 0;
}

// An .ico file whose entries hold PNG data (understood by every current desktop).
int Ico(const QString& svgFile, const QString& out) {
    // An unreadable SVG or a failed write returns 1 without a message, unlike the other commands.
    QSvgRenderer svg(svgFile);
    if (!svg.isValid()) return 1;
    const int sizes[] = {16, 24, 32, 48, 64, 128, 256};
    QList<QByteArray> pngs;
    for (int s : sizes) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        Render(svg, QSize(s, s)).save(&buffer, "PNG");
        pngs << bytes;
    }
    QByteArray ico;
    // ICO fields are little-endian: u16 appends the low byte first, and u32 appends two u16
    // halves, low half first.
    auto u16 = [&ico](quint16 v) { ico.append(char(v & 0xFF)).append(char(v >> 8)); };
    auto u32 = [&](quint32 v) {
        u16(quint16(v & 0xFFFF));
        u16(quint16(v >> 16));
    };
    // Header: a reserved 0, type 1 for an icon, then the number of images.
    u16(0);
    u16(1);
    u16(quint16(pngs.size()));
    // Image data starts after the 6-byte header and one 16-byte directory entry per image: with 7
    // sizes, the first PNG begins at 6 + 7 × 16 = 118.
    quint32 offset = 6 + 16 * quint32(pngs.size());
    for (int i = 0; i < pngs.size(); ++i) {
        // The width and height fields are one byte each, and 0 stands for 256, so the 256 entry
        // writes 0 in both.
        ico.append(char(sizes[i] >= 256 ? 0 : sizes[i])).append(char(sizes[i] >= 256 ? 0 : sizes[i]));
        // The colour count is 0, followed by a reserved byte, then 1 plane and 32 bits per pixel.
        ico.append(char(0)).append(char(0));
        u16(1);
        u16(32);
        u32(quint32(pngs[i].size()));
        u32(offset);
        // Each entry's offset is the previous one plus that PNG's length, matching the order in
        // which the PNGs are appended below.
        offset += quint32(pngs[i].size());
    }
    for (const QByteArray& png : pngs)
        ico += png;
    QFile file(out);
    if (!file.open(QIODevice::WriteOnly) || file.write(ico) != ico.size()) return 1;
    return 0;
}
// The launcher icon in the folder layout of a freedesktop icon theme (hicolor).
int ThemeIcons(const QString& svgFile, const QString& outDir, const QString& name, const QStringList& sizes) {
    QSvgRenderer svg(svgFile);
    if (!svg.isValid()) {
        std::fprintf(stderr, "artc: cannot read %s\n", qPrintable(svgFile));
        return 1;
    }
    // Sizes are checked one at a time, so folders for earlier sizes are already written when a
    // later bad size stops the run.
    for (const QString& text : sizes) {
        bool ok = false;
        const int size = text.toInt(&ok);
        if (!ok || size <= 0) {
            std::fprintf(stderr, "artc: not an icon size: %s\n", qPrintable(text));
            return 1;
        }
        for (int scale : {1, 2}) {
            QString folder = QStringLiteral("%1x%1").arg(size);
            // For size 48 the folders are "48x48/apps" and "48x48@2/apps". The second one holds a
            // 96 × 96 picture.
            if (scale > 1) folder += QStringLiteral("@%1").arg(scale);
            const QString dir = QDir(outDir).filePath(folder + QStringLiteral("/apps"));
            if (!QDir().mkpath(dir) || !WriteIfChanged(Render(svg, QSize(size, size) * scale),
                                                       QDir(dir).filePath(name + QStringLiteral(".png")))) {
                std::fprintf(stderr, "artc: cannot write the %s icon\n", qPrintable(folder));
                return 1;
            }
        }
    }
    return 0;
}

// The contact sheet: one cell per picture in number order, the picture over a light
// checkerboard (so white and transparent parts show), its number, name and size below.
// Large pictures are scaled down to the cell; tiny ones are shown from their 2x
// rendering at twice their size so their detail can be judged.
int Gallery(const QString& pngDir, const QString& out, const QStringList& svgs) {
    struct Item {
        ArtName name;
        QImage image;
        // This is the 1x rendering's size. It is kept even when image is replaced by the @2x
        // rendering, so the label can give the picture's real size.
        QSize size;
    };
    QList<Item> items;
    for (const QString& file : svgs) {
        const ArtName n = NameOf(file);
        QImage image(QDir(pngDir).filePath(n.id + QStringLiteral(".png")));
        if (image.isNull()) {
            std::fprintf(stderr, "artc: no rendering of %s\n", qPrintable(file));
            return 1;
        }
        const QSize size = image.size();
        // For example, a 48 × 48 picture is replaced by its 96 × 96 @2x file if that exists, and
        // is labelled "48 × 48 (shown 96 × 96)".
        if (std::max(size.width(), size.height()) <= 64) {
            const QImage twice(QDir(pngDir).filePath(n.id + QStringLiteral("@2x.png")));
            if (!twice.isNull()) image = twice;
        }
        items.push_back({n, image, size});
    }
    // Sorting is numeric, so "100" comes after "99". std::sort does not keep the order of equal
    // ids.
    std::sort(items.begin(), items.end(),
              [](const Item& a, const Item& b) { return a.name.id.toInt() < b.name.id.toInt(); });

    const int columns = 6, thumbW = 300, thumbH = 224, pad = 14, labelH = 40, headerH = 56;
    const int cellW = thumbW + 2 * pad, cellH = thumbH + labelH + 2 * pad;
    // With 328-pixel cells (300 + 2 × 14) that are 292 tall (224 + 40 + 28), 13 pictures give 3
    // rows. The sheet is then 6 × 328 + 14 = 1982 by 56 + 3 × 292 + 14 = 946 pixels.
    const int rows = (int(items.size()) + columns - 1) / columns;
    QImage sheet(columns * cellW + pad, headerH + rows * cellH + pad, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(238, 240, 242));
    QPainter p(&sheet);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(22);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(50, 50, 50));
    p.drawText(QRect(pad + 4, 0, sheet.width(), headerH), Qt::AlignVCenter,
               QStringLiteral("VQR-7410 Setup Wizard \u2014 artwork (%1 pictures)").arg(items.size()));

    // A 16-pixel tile of two grey 8 × 8 squares on white. As a brush it repeats across each
    // picture's area.
    QImage checker(16, 16, QImage::Format_RGB32);
    checker.fill(QColor(255, 255, 255));
    {
        QPainter c(&checker);
        c.fillRect(0, 0, 8, 8, QColor(232, 234, 236));
        c.fillRect(8, 8, 8, 8, QColor(232, 234, 236));
    }
    for (int i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        // Each cell is drawn pad narrower and shorter than its step, which leaves a pad-wide gap
        // between cells. The extra pad in the sheet's size gives the same margin at the right and
        // bottom.
        const QRect cell(pad + (i % columns) * cellW, headerH + (i / columns) * cellH, cellW - pad,
                         cellH - pad);
        p.fillRect(cell, Qt::white);
        const QRect box(cell.left() + pad / 2, cell.top() + pad / 2, thumbW, thumbH);
        QSize shown = it.image.size();
        // Only pictures larger than the box are shrunk, keeping their proportions. A 600 × 300
        // picture becomes 300 × 150 and is centred (224 − 150) / 2 = 37 pixels below the box top.
        // Smaller pictures keep their pixel size.
        if (shown.width() > box.width() || shown.height() > box.height())
            shown.scale(box.size(), Qt::KeepAspectRatio);
        const QRect target(box.left() + (box.width() - shown.width()) / 2,
                           box.top() + (box.height() - shown.height()) / 2, shown.width(), shown.height());
        p.fillRect(target, QBrush(checker));
        p.drawImage(target, it.image);
        p.setPen(QColor(230, 230, 230));
        // The -1 adjustment keeps the outline on the picture's own edge pixels.
        p.drawRect(target.adjusted(0, 0, -1, -1));

        const QRect label(cell.left() + pad / 2, box.bottom() + 4, thumbW, labelH);
        font.setPixelSize(15);
        font.setBold(true);
        p.setFont(font);
        p.setPen(QColor(42, 169, 209));
        p.drawText(label, Qt::AlignLeft | Qt::AlignTop, it.name.id);
        // This is measured while the bold 15-pixel font is still set, so the name starts one space
        // past the id as drawn.
        const int idWidth = p.fontMetrics().horizontalAdvance(it.name.id + QLatin1Char(' '));
        font.setBold(false);
        font.setPixelSize(13);
        p.setFont(font);
        p.setPen(QColor(50, 50, 50));
        p.drawText(label.adjusted(idWidth, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop, it.name.name);
        p.setPen(QColor(96, 96, 96));
        QString size = QStringLiteral("%1 \u00d7 %2").arg(it.size.width()).arg(it.size.height());
        // This is true only when the @2x rendering was substituted. A large picture that was
        // scaled down shows just its own size.
        if (it.image.size() != it.size)
            size += QStringLiteral(" (shown %1 \u00d7 %2)").arg(shown.width()).arg(shown.height());
        p.drawText(label.adjusted(0, 19, 0, 0), Qt::AlignLeft | Qt::AlignTop, size);
    }
    p.end();
    // Dropping alpha loses nothing here, because the sheet was filled opaque before anything was
    // drawn.
    return sheet.convertToFormat(QImage::Format_RGB32).save(out, "PNG") ? 0 : 1;
}
} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Rendering needs no session; a private runtime folder keeps build logs free of
    // Qt's notice about a missing one.
    QTemporaryDir runtimeDir;
    // runtimeDir outlives the application and removes its folder when main returns. The variable
    // must be set before QGuiApplication is constructed.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtimeDir.isValid())
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir.path()));
    QGuiApplication app(argc, argv);
    // mid(1) drops the program name. "png" with no SVGs only creates the folder and returns 0.
    // "gallery" with no SVGs writes a sheet with just its header.
    const QStringList args = app.arguments().mid(1);
    if (args.size() >= 2 && args[0] == QLatin1String("png")) return Pngs(args[1], args.mid(2));
    if (args.size() == 3 && args[0] == QLatin1String("ico")) return Ico(args[1], args[2]);
    if (args.size() >= 5 && args[0] == QLatin1String("icons"))
        return ThemeIcons(args[1], args[2], args[3], args.mid(4));
    if (args.size() >= 3 && args[0] == QLatin1String("gallery"))
        return Gallery(args[1], args[2], args.mid(3));
    std::fprintf(stderr, "usage: artc png <out-dir> <svg>... | artc ico <svg> <out.ico> |"
                         " artc icons <svg> <out-dir> <name> <size>... |"
                         " artc gallery <png-dir> <out.png> <svg>...\n");
    // 2 marks a usage error, apart from the 1 that the commands return on failure.
    return 2;
}
