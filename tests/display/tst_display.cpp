// The wizard as a desktop shows it: run as a client of a real desktop (Wayland under
// weston, X11 with a compositing manager, X11 without one; tests/display/on-display
// makes each), the test grabs what the desktop shows and finds the wizard in it. The
// wizard's rectangle must show exactly what the wizard drew, overlays included, with the
// shadow around it where the desktop composes (its darkest ring right next to the
// wizard's edge) and nothing black around it where nothing composes; and the program
// has one top-level window, also while an overlay is open.

#include "CAboutPage.h"
#include "CCameraPwdPage.h"
#include "CCameraSearchDlg.h"
#include "CInterDialog.h"
#include "COrvaleDlg.h"
#include "CWizardPage.h"
#include "CameraScreens.h"
#include "Folders.h"
#include "ModalScript.h"
#include "Overlays.h"
#include "PageTable.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {
// The root window of the X display that shows what the desktop shows.
QImage GrabScreen() {
    const QByteArray display = qgetenv("VQR_GRAB_DISPLAY");
    int number = 0;
    xcb_connection_t* x = xcb_connect(display.constData(), &number);
    if (xcb_connection_has_error(x)) {
        xcb_disconnect(x);
        return {};
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(x));
    for (int i = 0; i < number; ++i)
        xcb_screen_next(&it);
    const xcb_screen_t* screen = it.data;
    QImage image;
    if (xcb_get_image_reply_t* reply = xcb_get_image_reply(
            x,
            xcb_get_image(x, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, 0, 0, screen->width_in_pixels,
                          screen->height_in_pixels, ~0u),
            nullptr)) {
        if (reply->depth == 24 &&
            xcb_get_image_data_length(reply) >= screen->width_in_pixels * screen->height_in_pixels * 4)
            image = QImage(xcb_get_image_data(reply), screen->width_in_pixels, screen->height_in_pixels,
                           screen->width_in_pixels * 4, QImage::Format_RGB32)
                        .copy();
        std::free(reply);
    }
    xcb_disconnect(x);
    return image;
}

bool Near(QRgb a, QRgb b, int tolerance = 12) {
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// Where the wizard's picture lies on the screen (the best match of sample points spread
// over it); false when nowhere.
bool Locate(const QImage& screen, const QImage& wizard, QPoint* at) {
    QList<QPoint> samples;
    for (int y = 20; y < wizard.height() - 20; y += 23)
        for (int x = 20; x < wizard.width() - 20; x += 29)
            samples << QPoint(x, y);
    int best = samples.size() / 50 + 1; // more misses than this is no match
    bool found = false;
    for (int oy = 0; oy + wizard.height() <= screen.height(); ++oy)
        for (int ox = 0; ox + wizard.width() <= screen.width(); ++ox) {
            int misses = 0;
            for (const QPoint& p : samples)
                if (!Near(screen.pixel(ox + p.x(), oy + p.y()), wizard.pixel(p), 3) && ++misses >= best) break;
            if (misses < best) {
                best = misses;
                *at = QPoint(ox, oy);
                found = true;
            }
        }
    return found;
}

int Luminance(QRgb c) {
    return (qRed(c) * 30 + qGreen(c) * 59 + qBlue(c) * 11) / 100;
}
} // namespace

class TestDisplay : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;
    std::unique_ptr<COrvaleDlg> m_window;
    QString m_desktop;

    CInterDialog* Controller() const { return m_window->Controller(); }
    CWizardPage* Page() const { return qobject_cast<CWizardPage*>(Controller()->CurrentPage()); }
    bool Composes() const { return m_desktop != "x11"; }

    static int VisibleTopLevels() {
        int count = 0;
        for (QWindow* w : QGuiApplication::topLevelWindows())
            if (w->isVisible()) ++count;
        return count;
    }

    // Compares what the desktop shows with what the wizard drew; the problems found, or
    // none. overlay: the overlay open now, which must lie centred inside the wizard.
    QStringList Check(const QString& state, QWidget* overlay = nullptr) {
        QStringList problems;
        QTest::qWait(400); // painted and handed to the desktop
        const QImage wizard =
            Controller()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage screen = GrabScreen();
        if (screen.isNull()) return {"the screen could not be grabbed"};
        screen.save(QStringLiteral("%1/display-%2-%3.png").arg(qEnvironmentVariable("VQR_BUILD_DIR", "."), m_desktop, state));
        if (VisibleTopLevels() != 1) problems << QString("%1 top-level windows").arg(VisibleTopLevels());
        QPoint at;
        if (!Locate(screen, wizard, &at)) return problems << "the wizard's picture is nowhere on the screen";

        // Inside the wizard's rectangle (less its rounded corners): what it drew.
        int differ = 0;
        int all = 0;
        for (int y = 0; y < wizard.height(); ++y)
            for (int x = 0; x < wizard.width(); ++x) {
                const bool corner = (x < 3 || x >= wizard.width() - 3) && (y < 3 || y >= wizard.height() - 3);
                if (corner) continue;
                ++all;
                if (!Near(screen.pixel(at.x() + x, at.y() + y), wizard.pixel(x, y))) ++differ;
            }
        if (differ * 1000 > all) problems << QString("%1 of %2 pixels differ from the wizard's").arg(differ).arg(all);

        // Around it: the shadow, darkest next to the edge, or the desktop's own colour.
        const QRect r(at, wizard.size());
        struct Edge {
            QPoint mid;
            QPoint out;
        };
        const Edge edges[] = {{QPoint(r.left(), r.center().y()), QPoint(-1, 0)},
                              {QPoint(r.right(), r.center().y()), QPoint(1, 0)},
                              {QPoint(r.center().x(), r.bottom()), QPoint(0, 1)},
                              {QPoint(r.center().x(), r.top()), QPoint(0, -1)}};
        int checked = 0;
        for (const Edge& e : edges) {
            const QPoint far = e.mid + e.out * 30;
            if (!screen.rect().contains(far)) continue;
            ++checked;
            const int next = Luminance(screen.pixel(e.mid + e.out));
            const int mid = Luminance(screen.pixel(e.mid + e.out * 5));
            const int beyond = Luminance(screen.pixel(far));
            if (Composes()) {
                if (!(next + 25 <= beyond && next <= mid && mid <= beyond))
                    problems << QString("no shadow at the edge through (%1, %2): %3, %4, %5")
                                    .arg(e.mid.x())
                                    .arg(e.mid.y())
                                    .arg(next)
                                    .arg(mid)
                                    .arg(beyond);
            } else if (std::abs(next - beyond) > 10 || next < 24) {
                problems << QString("a frame at the edge through (%1, %2): %3 against %4")
                                .arg(e.mid.x())
                                .arg(e.mid.y())
                                .arg(next)
                                .arg(beyond);
            }
        }
        if (checked < 2) problems << "the wizard lies too near the screen's edges to see its shadow";

        if (overlay) {
            const QRect o(overlay->mapTo(Controller(), QPoint(0, 0)), overlay->size());
            if (!Controller()->rect().contains(o)) problems << "the overlay reaches outside the wizard";
            const QPoint off = o.center() - Controller()->rect().center();
            if (std::abs(off.x()) > 1 || std::abs(off.y()) > 1)
                problems << QString("the overlay is off centre by (%1, %2)").arg(off.x()).arg(off.y());
        }
        return problems;
    }

    // Runs the overlay over the page, checks the screen while it is open, and closes it.
    void CheckOverlay(const QString& state, const QString& name, Overlays::Factory factory) {
        ModalScript script;
        QStringList problems = {"the overlay did not open"};
        script.Then(name, [&](QWidget* w) {
            problems = Check(state, w);
            static_cast<QDialog*>(w)->done(2);
        });
        Page()->RunOverlay(std::move(factory));
        QVERIFY(script.Done());
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
    }

private slots:
    void initTestCase() {
        m_desktop = qEnvironmentVariable("VQR_DESKTOP");
        QVERIFY2(!m_desktop.isEmpty(), "run through tests/display/on-display");
        Folders::OverrideTempBase(m_home.path());
        Folders::OverrideAppData(m_home.path() + "/appdata");
        m_window = std::make_unique<COrvaleDlg>(WizardPageTable());
        m_window->show();
        QTRY_VERIFY(Controller()->isVisible() && Page());
        QCOMPARE(m_window->HasShadow(), Composes());
    }
    void cleanupTestCase() { m_window.reset(); }

    void welcomePage() {
        const QStringList problems = Check("page1");
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
    }
    void about() {
        CheckOverlay("about", "CAboutPage", Overlays::ForSelector(Overlays::kAbout));
    }
    void alert() {
        CheckOverlay("alert", "CAlarmDisplayPage", Overlays::Alarm(0));
    }
    void cameraPassword() {
        Controller()->ShowPage(PAGE_CAMERAS);
        QTRY_VERIFY(qobject_cast<CCameraSearchDlg*>(Controller()->CurrentPage()));
        CameraScreens::Listed(Page(), false);
        static CameraPasswordRequest request;
        CheckOverlay("p11-password", "CCameraPwdPage", [](QWidget* host) -> COverlayPage* {
            return new CCameraPwdPage(host, QStringLiteral("VQC-1120"), &request, nullptr);
        });
    }
};

QTEST_MAIN(TestDisplay)
#include "tst_display.moc"
