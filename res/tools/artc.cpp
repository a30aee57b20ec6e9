// Renders the wizard's SVG drawings to the PNG resources at 1x and 2x, and the
// application icon to a multi-size .ico. Run by the build.
//
//   artc png <out-dir> <svg>...     each NNNN-name.svg -> NNNN.png and NNNN@2x.png
//   artc ico <svg> <out.ico>        16, 24, 32, 48, 64, 128 and 256 pixel images

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>

#include <cstdio>

namespace {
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

bool WriteIfChanged(const QImage& image, const QString& path) {
    QImage old(path);
    if (!old.isNull() && old.convertToFormat(QImage::Format_ARGB32) == image) return true;
    return image.save(path, "PNG");
}

int Pngs(const QString& outDir, const QStringList& svgs) {
    QDir().mkpath(outDir);
    static const QRegularExpression idName(QStringLiteral("^(\\d+)"));
    int failures = 0;
    for (const QString& file : svgs) {
        const QString base = QFileInfo(file).completeBaseName();
        const auto m = idName.match(base);
        const QString id = m.hasMatch() ? m.captured(1) : base;
        QSvgRenderer svg(file);
        if (!svg.isValid()) {
            std::fprintf(stderr, "artc: cannot read %s\n", qPrintable(file));
            ++failures;
            continue;
        }
        const QSize size = svg.defaultSize();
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
    auto u16 = [&ico](quint16 v) { ico.append(char(v & 0xFF)).append(char(v >> 8)); };
    auto u32 = [&](quint32 v) { u16(quint16(v & 0xFFFF)); u16(quint16(v >> 16)); };
    u16(0);
    u16(1);
    u16(quint16(pngs.size()));
    quint32 offset = 6 + 16 * quint32(pngs.size());
    for (int i = 0; i < pngs.size(); ++i) {
        ico.append(char(sizes[i] >= 256 ? 0 : sizes[i])).append(char(sizes[i] >= 256 ? 0 : sizes[i]));
        ico.append(char(0)).append(char(0));
        u16(1);
        u16(32);
        u32(quint32(pngs[i].size()));
        u32(offset);
        offset += quint32(pngs[i].size());
    }
    for (const QByteArray& png : pngs) ico += png;
    QFile file(out);
    if (!file.open(QIODevice::WriteOnly) || file.write(ico) != ico.size()) return 1;
    return 0;
}
} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() >= 2 && args[0] == QLatin1String("png")) return Pngs(args[1], args.mid(2));
    if (args.size() == 3 && args[0] == QLatin1String("ico")) return Ico(args[1], args[2]);
    std::fprintf(stderr, "usage: artc png <out-dir> <svg>... | artc ico <svg> <out.ico>\n");
    return 2;
}
