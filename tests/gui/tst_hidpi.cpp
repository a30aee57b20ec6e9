// The wizard on a screen of device pixel ratio 2: the window keeps its 860 x 640 logical
// size, and every picture it draws is the 2x rendering, drawn pixel for pixel.

#include "CAboutPage.h"
#include "CAlarmDisplayPage.h"
#include "CDirivButton.h"
#include "CErrorPage.h"
#include "CImageBox.h"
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
#include "PageTable.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>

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
} // namespace

class TestHiDpi : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;

private slots:
    void initTestCase() {
        Folders::OverrideTempBase(m_home.path());
        Folders::OverrideAppData(m_home.path() + "/appdata");
        LanguageCatalog::Instance().currentLanguage = 0;
        QVERIFY(LanguageCatalog::Instance().LoadLanguage(0));
        QCOMPARE(qApp->devicePixelRatio(), 2.0);
    }

    // Pages 1 to 6: the window stays 860 x 640, drawn with twice the pixels; the background
    // is the 2x picture and reaches the screen unchanged wherever no control lies over it;
    // the buttons and icons hold their 2x pictures.
    void pagesDrawTheTwiceOnes() {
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
            QCOMPARE(overlay->grab().devicePixelRatio(), 2.0);
        }
        QVERIFY(pictures >= 20);
    }
};

int main(int argc, char** argv) {
    // A screen of twice the density, whatever the machine has.
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestHiDpi test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_hidpi.moc"
