// Turns the documents the wizard carries (HTML sources in res/docs) into PDF files at
// build time, with Qt's own PDF writer.
//
//   docgen <source.html> <out.pdf> <picture-dir> <title>
//
// Pictures are referenced by file name and looked up in picture-dir (the rendered art).

#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

#include <cstdio>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        std::fprintf(stderr, "usage: docgen <source.html> <out.pdf> <picture-dir> <title>\n");
        return 2;
    }
    QFile source(args[1]);
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "docgen: cannot read %s\n", qPrintable(args[1]));
        return 1;
    }
    QPdfWriter pdf(args[2]);
    pdf.setTitle(args[4]);
    pdf.setCreator(QStringLiteral("Vexaro"));
    pdf.setResolution(300);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(18, 16, 18, 16),
                                  QPageLayout::Millimeter));

    QTextDocument doc;
    // Latin, Greek and Cyrillic from DejaVu; Chinese and Japanese from WenQuanYi.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("WenQuanYi Micro Hei")});
    font.setPointSizeF(10.5);
    doc.setDefaultFont(font);
    doc.setDefaultStyleSheet(QStringLiteral(
        "h1 { color: #2aa9d1; font-size: 22pt; margin-bottom: 6pt; }"
        "h2 { color: #323232; font-size: 14pt; margin-top: 14pt; border-bottom: 1px solid #e6e6e6; }"
        "h3 { color: #323232; font-size: 11.5pt; margin-top: 8pt; }"
        "p, li { color: #323232; line-height: 130%; }"
        "td { color: #323232; padding: 3pt; }"
        ".note { color: #606060; }"
        ".tip { background-color: #eaf6fb; }"));
    // Pictures are named by file; point them at the rendered art (a base URL on the
    // document is lost when it is paginated for printing).
    QString html = QString::fromUtf8(source.readAll());
    html.replace(QStringLiteral("src=\""), QStringLiteral("src=\"") + args[3] + QLatin1Char('/'));
    doc.setHtml(html);
    doc.print(&pdf);
    return 0;
}
