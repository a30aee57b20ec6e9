// The wizard on a screen of device pixel ratio 1.5 or 2 (the first argument; 2 without
// one): the window keeps its 860 x 640 logical size, every picture it draws is the 2x
// rendering, and every page and overlay lies out exactly as at 1x, scaled.
//
//   tst_hidpi [1.5|2] [Qt Test arguments]
//   tst_hidpi --layout     prints the layout of every screen at 1x (the reference the
//                          scaled runs compare with, made by the test itself)

#include "CAboutPage.h"
#include "CAlarmDisplayPage.h"
#include "CDirivButton.h"
#include "CErrorPage.h"
#include "CImageBox.h"
#include "CSkinListCtrl.h"
#include "CInstallCamPage.h"
#include "CInterDialog.h"
#include "CLEDRedPage.h"
#include "CLinkStatic2.h"
#include "CMacDisplayPage.h"
#include "CNetAlarmPage.h"
#include "CNoDevicePage.h"
#include "CResetPage.h"
#include "CTermPage.h"
#include "CWaitingPage.h"
#include "CWizardPage.h"
#include "Folders.h"
#include "LanguageCatalog.h"
#include "NetworkInterfaces.h"
#include "PageTable.h"
#include "ScreenTable.h"

#include <QApplication>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cstdio>

namespace {
// Every picture a window's controls hold that is not the 2x rendering.
QStringList LowResolutionPictures(QWidget* root) {
    QStringList found;
    const auto check = [&](QWidget* w, const QImage& image, const QString& what) {
        if (image.isNull()) return;
        if (image.devicePixelRatio() != 2.0)
            found << QStringLiteral("%1 %2: ratio %3, %4 x %5")
                         .arg(w->objectName().isEmpty() ? w->metaObject()->className() : w->objectName(),
                              what)
                         .arg(image.devicePixelRatio())
                         .arg(image.width())
                         .arg(image.height());
    };
    for (auto* b : root->findChildren<CDirivButton*>())
        for (int state = 0; state < 4; ++state)
            check(b, b->Picture(state), QStringLiteral("state %1").arg(state));
    for (auto* box : root->findChildren<CImageBox*>())
        check(box, box->Image(), QStringLiteral("picture"));
    for (auto* link : root->findChildren<CLinkStatic2*>())
        check(link, link->Image(), QStringLiteral("icon"));
    return found;
}

std::atomic<int32_t> g_busy{1};

// The screens of the recorder's pages (7 to 13) in each of their states, and every overlay
// over them.
QList<const ScreenTable::Screen*> RecorderScreens() {
    QList<const ScreenTable::Screen*> screens;
    for (const ScreenTable::Screen* screen : ScreenTable::All())
        if (screen->page >= 7) screens << screen;
    return screens;
}

// A control's place in its window, named by its path from the window (class, name and
// place among its like siblings), so that two runs name the same control alike.
QString PathOf(QWidget* w, QWidget* root) {
    QStringList parts;
    for (; w && w != root; w = w->parentWidget()) {
        int like = 0;
        if (QWidget* parent = w->parentWidget())
            for (QObject* sibling : parent->children()) {
                if (sibling == w) break;
                like += sibling->metaObject() == w->metaObject() && sibling->objectName() == w->objectName();
            }
        parts.prepend(QStringLiteral("%1:%2#%3")
                          .arg(QLatin1String(w->metaObject()->className()), w->objectName())
                          .arg(like));
    }
    return parts.join(QLatin1Char('/'));
}

// What a window shows where, in its own logical units: the window itself, every visible
// control, and every picture a list draws in a cell. Pictures larger than their cell go
// to oversized.
using Layout = QMap<QString, QRect>;
Layout LayoutOf(QWidget* root, const QString& prefix, QStringList* oversized = nullptr) {
    Layout layout;
    layout.insert(prefix, QRect(QPoint(0, 0), root->size()));
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(root) || w->isWindow()) continue;
        const QString path = prefix + QLatin1Char('/') + PathOf(w, root);
        layout.insert(path, QRect(w->mapTo(root, QPoint(0, 0)), w->size()));
        auto* list = qobject_cast<CSkinListCtrl*>(w);
        if (!list) continue;
        for (int row = 0; row < list->RowCount(); ++row)
            for (int column = 0; column < list->ColumnCount(); ++column) {
                const QRect picture = list->PictureRect(row, column);
                if (picture.isEmpty()) continue;
                const QString where = QStringLiteral("%1 cell %2,%3").arg(path).arg(row).arg(column);
                layout.insert(where + QStringLiteral(" picture"),
                              picture.translated(list->viewport()->mapTo(root, QPoint(0, 0))));
                const QRect cell = list->CellRect(row, column);
                if (oversized && !cell.contains(picture))
                    *oversized << QStringLiteral("%1: picture %2 x %3 in a cell of %4 x %5")
                                      .arg(where)
                                      .arg(picture.width())
                                      .arg(picture.height())
                                      .arg(cell.width())
                                      .arg(cell.height());
            }
    }
    return layout;
}

Layout ScreenLayout(CInterDialog& wizard, const ScreenTable::Screen& screen, QStringList* oversized = nullptr) {
    std::unique_ptr<COverlayPage> overlay = ScreenTable::Show(wizard, screen);
    Layout layout = LayoutOf(wizard.CurrentPage(), QStringLiteral("page"), oversized);
    if (overlay) {
        const Layout more = LayoutOf(overlay.get(), QStringLiteral("overlay"), oversized);
        for (auto it = more.begin(); it != more.end(); ++it)
            layout.insert(it.key(), it.value());
    }
    return layout;
}

// What both the test and the reference run start from: English, private folders, and no
// network for the search page to search.
void PrepareRun(const QString& home) {
    OverrideLocalIPv4Addresses(std::vector<LocalIPv4>{});
    Folders::OverrideTempBase(home);
    Folders::OverrideAppData(home + "/appdata");
    LanguageCatalog::Instance().currentLanguage = 0;
    LanguageCatalog::Instance().LoadLanguage(0);
}

// The reference: every recorder screen's layout at 1x, one line per rectangle.
int PrintLayouts() {
    QTemporaryDir home;
    PrepareRun(home.path());
    CInterDialog wizard(WizardPageTable());
    wizard.show();
    for (const ScreenTable::Screen* screen : RecorderScreens()) {
        const Layout layout = ScreenLayout(wizard, *screen);
        for (auto it = layout.begin(); it != layout.end(); ++it)
            std::printf("%s\t%s\t%d %d %d %d\n", screen->name, qPrintable(it.key()), it.value().x(),
                        it.value().y(), it.value().width(), it.value().height());
    }
    std::fflush(stdout);
    return 0;
}

QMap<QString, Layout> ReadLayouts(const QByteArray& text) {
    QMap<QString, Layout> layouts;
    for (const QByteArray& line : text.split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() != 3) continue;
        const QList<QByteArray> n = fields[2].split(' ');
        if (n.size() != 4) continue;
        layouts[QString::fromUtf8(fields[0])].insert(QString::fromUtf8(fields[1]),
                                                     QRect(n[0].toInt(), n[1].toInt(), n[2].toInt(), n[3].toInt()));
    }
    return layouts;
}

// A rectangle of logical units in the screen's pixels.
QRectF InPixels(const QRect& r, qreal ratio) {
    return QRectF(r.x() * ratio, r.y() * ratio, r.width() * ratio, r.height() * ratio);
}
} // namespace

class TestHiDpi : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;
    qreal m_ratio = 2.0;
    QMap<QString, Layout> m_reference;
    std::unique_ptr<CInterDialog> m_wizard;

public:
    explicit TestHiDpi(qreal ratio) : m_ratio(ratio) {}

private slots:
    void initTestCase() {
        PrepareRun(m_home.path());
        QVERIFY(LanguageCatalog::Instance().LoadLanguage(0));
        QCOMPARE(qApp->devicePixelRatio(), m_ratio);

        // The same screens at 1x, laid out by this program in a run of its own.
        QProcess reference;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QT_SCALE_FACTOR"));
        reference.setProcessEnvironment(env);
        reference.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--layout")});
        QVERIFY(reference.waitForFinished(120000));
        QCOMPARE(reference.exitCode(), 0);
        m_reference = ReadLayouts(reference.readAllStandardOutput());
        QCOMPARE(m_reference.size(), RecorderScreens().size());
    }

    // Pages 1 to 6: the window stays 860 x 640, drawn with twice the pixels; the background
    // is the 2x picture and reaches the screen unchanged wherever no control lies over it;
    // the buttons and icons hold their 2x pictures.
    void pagesDrawTheTwiceOnes() {
        if (m_ratio != 2.0) QSKIP("the background is compared pixel for pixel at ratio 2");
        CInterDialog wizard(WizardPageTable());
        wizard.show();
        QVERIFY(QTest::qWaitForWindowExposed(&wizard));
        QCOMPARE(wizard.size(), QSize(860, 640));
        for (int index = 1; index <= 6; ++index) {
            wizard.ShowPage(index);
            QCoreApplication::processEvents();
            auto* page = qobject_cast<CWizardPage*>(wizard.CurrentPage());
            QVERIFY(page);
            QCOMPARE(page->size(), QSize(860, 640));
            const QImage background = page->Background().convertToFormat(QImage::Format_ARGB32);
            QCOMPARE(background.devicePixelRatio(), 2.0);
            QCOMPARE(background.size(), QSize(1720, 1280));

            const QImage shown = page->grab().toImage().convertToFormat(QImage::Format_ARGB32);
            QCOMPARE(shown.size(), QSize(1720, 1280));
            QRegion covered;
            for (QWidget* child : page->findChildren<QWidget*>())
                if (child->isVisible() && !child->isWindow())
                    covered += QRect(child->mapTo(page, QPoint(0, 0)), child->size());
            int compared = 0, differing = 0;
            for (int y = 0; y < 640; y += 7)
                for (int x = 0; x < 860; x += 7) {
                    if (covered.contains(QPoint(x, y))) continue;
                    for (const QPoint d : {QPoint(0, 0), QPoint(1, 1)}) {
                        const QPoint at = QPoint(2 * x, 2 * y) + d;
                        ++compared;
                        differing += shown.pixel(at) != background.pixel(at);
                    }
                }
            QVERIFY2(compared > 1000, qPrintable(QString::number(compared)));
            QVERIFY2(differing == 0, qPrintable(QStringLiteral("page %1: %2 of %3 pixels differ")
                                                    .arg(index)
                                                    .arg(differing)
                                                    .arg(compared)));
            const QStringList low = LowResolutionPictures(page);
            QVERIFY2(low.isEmpty(), qPrintable(low.join('\n')));
        }
    }

    // Every overlay's pictures (warnings, step numbers, drawings, push buttons, close
    // boxes, the waiting animation) are the 2x ones.
    void overlaysDrawTheTwiceOnes() {
        const std::vector<std::function<COverlayPage*()>> overlays = {
            [] { return new CAboutPage(nullptr); },
            [] { return new CLEDRedPage(nullptr); },
            [] { return new CResetPage(nullptr, 1); },
            [] { return new CMacDisplayPage(nullptr, QStringLiteral("0012A3B4C5D6")); },
            [] { return new CAlarmDisplayPage(nullptr, 0); },
            [] { return new CInstallCamPage(nullptr); },
            [] { return new CTermPage(nullptr); },
            [] { return new CNetAlarmPage(nullptr); },
            [] { return new CNoDevicePage(nullptr); },
            [] { return new CErrorPage(nullptr, QString()); },
            [] { return new CWaitingPage(nullptr, &g_busy, 1000, CWaitingPage::kModeFormatting); },
        };
        int pictures = 0;
        for (const auto& make : overlays) {
            std::unique_ptr<COverlayPage> overlay(make());
            overlay->show();
            const QStringList low = LowResolutionPictures(overlay.get());
            QVERIFY2(low.isEmpty(), qPrintable(overlay->objectName() + ": " + low.join('\n')));
            pictures += int(overlay->findChildren<CImageBox*>().size() +
                            overlay->findChildren<CDirivButton*>().size());
            QCOMPARE(overlay->grab().devicePixelRatio(), m_ratio);
        }
        QVERIFY(pictures >= 20);
    }

    // Pages 7 to 13 in each state, and their overlays: every control lies where it lies at
    // 1x, scaled, and every picture a list draws keeps its logical size inside its cell
    // (the camera list's tick boxes and camera icons once came at their size in pixels,
    // twice as large, and ran over their rows).
    void recorderScreensScaleAsAWhole_data() {
        QTest::addColumn<QString>("screen");
        for (const ScreenTable::Screen* screen : RecorderScreens())
            QTest::newRow(screen->name) << QString::fromLatin1(screen->name);
    }
    void recorderScreensScaleAsAWhole() {
        QFETCH(QString, screen);
        if (!m_wizard) {
            // One wizard for the whole table, as the reference run walks the screens: a
            // screen may build on the state the one before it left.
            m_wizard = std::make_unique<CInterDialog>(WizardPageTable());
            m_wizard->show();
            QVERIFY(QTest::qWaitForWindowExposed(m_wizard.get()));
        }
        QStringList oversized;
        const Layout layout = ScreenLayout(*m_wizard, *ScreenTable::Find(screen), &oversized);
        QVERIFY2(oversized.isEmpty(), qPrintable(oversized.join('\n')));
        const Layout expected = m_reference.value(screen);
        QVERIFY(expected.size() > 3);
        QStringList moved;
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            const QRectF want = InPixels(it.value(), m_ratio);
            if (!layout.contains(it.key())) {
                moved << QStringLiteral("%1: missing").arg(it.key());
                continue;
            }
            const QRectF got = InPixels(layout.value(it.key()), m_ratio);
            if (got != want)
                moved << QStringLiteral("%1: %2,%3 %4 x %5 pixels, at 1x scaled %6,%7 %8 x %9")
                             .arg(it.key())
                             .arg(got.x())
                             .arg(got.y())
                             .arg(got.width())
                             .arg(got.height())
                             .arg(want.x())
                             .arg(want.y())
                             .arg(want.width())
                             .arg(want.height());
        }
        for (auto it = layout.begin(); it != layout.end(); ++it)
            if (!expected.contains(it.key())) moved << QStringLiteral("%1: not there at 1x").arg(it.key());
        QVERIFY2(moved.isEmpty(), qPrintable(moved.join('\n')));
    }

    void cleanupTestCase() { m_wizard.reset(); }
};

int main(int argc, char** argv) {
    // A screen of the density asked for, whatever the machine has.
    QByteArray scale = "2";
    bool layouts = false;
    std::vector<char*> args{argv[0]};
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        bool number = false;
        arg.toDouble(&number);
        if (arg == "--layout")
            layouts = true;
        else if (number && i == 1)
            scale = arg;
        else
            args.push_back(argv[i]);
    }
    qputenv("QT_SCALE_FACTOR", layouts ? QByteArray("1") : scale);
    int count = int(args.size());
    QApplication app(count, args.data());
    if (layouts) return PrintLayouts();
    TestHiDpi test(scale.toDouble());
    return QTest::qExec(&test, count, args.data());
}

#include "tst_hidpi.moc"
