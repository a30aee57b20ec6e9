// The wizard on a real X server (Xvfb with a white root window), without and with a
// compositing manager. Xvfb alone has none; a window of the test that claims the
// manager's selection (_NET_WM_CM_S0) stands in for one. Without it the wizard shows no
// shadow and its lists have square corners, so that nothing black shows around them.

#include "CDirivComboBox.h"
#include "CHomeDlg.h"
#include "CInterDialog.h"
#include "COrvaleDlg.h"
#include "Compositing.h"
#include "CWizardPage.h"
#include "Folders.h"
#include "Overlays.h"
#include "PageTable.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {
// Pixels of a screen area that are black (or nearly), outside the rectangle skip.
int BlackPixels(QRect area, const QRect& skip = {}) {
    area &= QGuiApplication::primaryScreen()->geometry();
    const QImage image = QGuiApplication::primaryScreen()
                             ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                             .toImage();
    int black = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (!skip.contains(area.topLeft() + QPoint(x, y)) && c.red() < 24 && c.green() < 24 &&
                c.blue() < 24)
                ++black;
        }
    return black;
}
} // namespace

class TestComposition : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;
    xcb_connection_t* m_x = nullptr;
    xcb_window_t m_manager = 0;
    xcb_atom_t m_selection = 0;

    // Takes or gives up the compositing manager's selection, as a manager starting or
    // ending would.
    void Compositor(bool running) {
        xcb_set_selection_owner(m_x, running ? m_manager : XCB_NONE, m_selection, XCB_CURRENT_TIME);
        std::free(xcb_get_selection_owner_reply(m_x, xcb_get_selection_owner(m_x, m_selection), nullptr));
    }

    // The wizard as the program starts it, on its welcome page.
    std::unique_ptr<COrvaleDlg> StartWizard() {
        auto window = std::make_unique<COrvaleDlg>(WizardPageTable());
        window->show();
        CInterDialog* controller = window->Controller();
        [&] { QTRY_VERIFY(controller->isVisible() && controller->CurrentPage()); }();
        QTest::qWait(200); // mapped and painted
        return window;
    }
    static CDirivComboBox* LanguageList(COrvaleDlg& window) {
        return qobject_cast<CHomeDlg*>(window.Controller()->CurrentPage())->LanguageList();
    }

private slots:
    void initTestCase() {
        QCOMPARE(QGuiApplication::platformName(), QString("xcb"));
        Folders::OverrideTempBase(m_home.path());
        Folders::OverrideAppData(m_home.path() + "/appdata");
        int screen = 0;
        m_x = xcb_connect(nullptr, &screen);
        QVERIFY(!xcb_connection_has_error(m_x));
        const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(screen);
        auto* atom = xcb_intern_atom_reply(
            m_x, xcb_intern_atom(m_x, 0, uint16_t(name.size()), name.constData()), nullptr);
        QVERIFY(atom);
        m_selection = atom->atom;
        std::free(atom);
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_x));
        for (int i = 0; i < screen; ++i)
            xcb_screen_next(&it);
        m_manager = xcb_generate_id(m_x);
        xcb_create_window(m_x, XCB_COPY_FROM_PARENT, m_manager, it.data->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        Compositor(false);
    }
    void cleanupTestCase() {
        if (m_x) xcb_disconnect(m_x);
    }

    // The answer follows the manager's selection as it comes and goes.
    void detectsTheCompositor() {
        QVERIFY(!Compositing::Available());
        Compositor(true);
        QVERIFY(Compositing::Available());
        Compositor(false);
        QVERIFY(!Compositing::Available());
    }

    // No compositor: the main window paints no shadow and lies exactly behind the wizard
    // with its shape; around the wizard and its open language list the screen keeps its
    // own colour.
    void withoutCompositor() {
        std::unique_ptr<COrvaleDlg> window = StartWizard();
        CInterDialog* controller = window->Controller();
        QVERIFY(!window->HasShadow());
        QVERIFY(window->ShadowPieces().empty());
        QVERIFY(!window->testAttribute(Qt::WA_TranslucentBackground));
        QVERIFY(window->isVisible());
        const QRect wizard(controller->mapToGlobal(QPoint(0, 0)), controller->size());
        QCOMPARE(window->geometry(), wizard);
        QCOMPARE(window->mask(), controller->mask());
        QCOMPARE(BlackPixels(wizard.adjusted(-20, -20, 20, 20), wizard), 0);

        CDirivComboBox* combo = LanguageList(*window);
        combo->OpenList();
        CComboBoxList* list = combo->List();
        QTRY_VERIFY(list->isVisible());
        QTest::qWait(200);
        QCOMPARE(list->Corner(), 0);
        QVERIFY(!list->testAttribute(Qt::WA_TranslucentBackground));
        QCOMPARE(BlackPixels(list->geometry()), 0);
        combo->CloseList();
    }

    // A compositor: the shadow window around the wizard, see-through and rounded lists.
    void withCompositor() {
        Compositor(true);
        std::unique_ptr<COrvaleDlg> window = StartWizard();
        QVERIFY(window->HasShadow());
        QVERIFY(!window->ShadowPieces().empty());
        QVERIFY(window->testAttribute(Qt::WA_TranslucentBackground));
        QCOMPARE(window->size(), QSize(kShadowWindowWidth, kShadowWindowHeight));
        QCOMPARE(window->Controller()->mapToGlobal(QPoint(0, 0)), window->pos() + QPoint(kWizardInset, kWizardInset));
        CDirivComboBox* combo = LanguageList(*window);
        combo->OpenList();
        QTRY_VERIFY(combo->List()->isVisible());
        QCOMPARE(combo->List()->Corner(), CDropList::kCorner);
        QVERIFY(combo->List()->testAttribute(Qt::WA_TranslucentBackground));
        combo->CloseList();
        Compositor(false);
    }

    // A compositing manager that starts or stops while the wizard runs: the window takes
    // the shadow or leaves it, the wizard stays where it was on the screen, and nothing
    // black shows around it; while an overlay is open the change waits for it to close.
    void followsTheCompositor() {
        Compositor(false);
        std::unique_ptr<COrvaleDlg> window = StartWizard();
        CInterDialog* controller = window->Controller();
        const QPoint wizardAt = controller->mapToGlobal(QPoint(0, 0));
        QVERIFY(!window->HasShadow());

        Compositor(true);
        QTRY_VERIFY_WITH_TIMEOUT(window->HasShadow(), 5000);
        QTRY_VERIFY(window->isVisible());
        QCOMPARE(window->size(), QSize(kShadowWindowWidth, kShadowWindowHeight));
        QVERIFY(window->testAttribute(Qt::WA_TranslucentBackground));
        QTRY_COMPARE(controller->mapToGlobal(QPoint(0, 0)), wizardAt);
        QCOMPARE(controller->CurrentPage()->objectName(), QString("CHomeDlg"));

        // An overlay open: the frame keeps its shape until the overlay has closed.
        auto* page = qobject_cast<CWizardPage*>(controller->CurrentPage());
        bool keptDuringOverlay = false;
        QTimer closer;
        closer.setInterval(20);
        int ticks = 0;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            QDialog* open = Overlays::Current();
            if (!open || open->objectName() != "CAboutPage") return;
            if (ticks++ == 0) Compositor(false);
            if (ticks * 20 < 2500) return; // two checks of the compositor and more
            keptDuringOverlay = window->HasShadow() && window->isVisible();
            open->done(2);
        });
        closer.start();
        page->RunOverlay(Overlays::kAbout);
        closer.stop();
        QVERIFY(keptDuringOverlay);
        QTRY_VERIFY_WITH_TIMEOUT(!window->HasShadow(), 5000);
        QTRY_VERIFY(window->isVisible());
        QCOMPARE(window->size(), QSize(kWizardWidth, kWizardHeight));
        QTRY_COMPARE(controller->mapToGlobal(QPoint(0, 0)), wizardAt);
        QTest::qWait(300);
        const QRect wizard(wizardAt, controller->size());
        QCOMPARE(BlackPixels(wizard.adjusted(-20, -20, 20, 20), wizard), 0);
    }
};

QTEST_MAIN(TestComposition)
#include "tst_composition.moc"
