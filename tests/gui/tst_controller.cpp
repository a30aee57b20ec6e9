// The wizard controller, offscreen: the thirteen-page sequence, skips, the cloud
// branch, Home, Back past the first page, and moving the two windows together.

#include "CInterDialog.h"
#include "COrvaleDlg.h"
#include "COverlayPage.h"
#include "ControlMessages.h"
#include "Folders.h"
#include "ModalScript.h"
#include "NetworkInterfaces.h"
#include "PageTable.h"
#include "WizardMessages.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {
QString PageClass(const CInterDialog& c) {
    const QWidget* page = c.CurrentPage();
    return page ? page->objectName() : QString();
}
} // namespace

class TestController : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;
    std::unique_ptr<CInterDialog> m_c;

    void Nav(int code, int extra = 0) {
        PostWindowMessage(m_c.get(), WM_WIZARD_NAV, code, extra);
        QCoreApplication::processEvents();
    }
    void Expect(int index, const char* cls) {
        QCOMPARE(m_c->PageIndex(), index);
        QCOMPARE(PageClass(*m_c), QString::fromLatin1(cls));
        QCOMPARE(m_c->CurrentPage()->parentWidget(), m_c.get());
    }

private slots:
    void initTestCase() {
        // The search page searches by itself: outside the private test network it finds
        // no address to search from, so nothing is sent.
        OverrideLocalIPv4Addresses(std::vector<LocalIPv4>{});
        Folders::OverrideTempBase(m_home.path());
        Folders::OverrideAppData(m_home.path() + "/appdata");
    }
    void init() {
        m_c = std::make_unique<CInterDialog>(WizardPageTable());
        m_c->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_c.get()));
    }
    void cleanup() { m_c.reset(); }

    void walksAllPagesAndBack() {
        Expect(1, "CHomeDlg");
        m_c->Context().Cloud().cloudSupported = "1";
        m_c->Context().Cloud().cloudRegistered = "0";
        for (int i = 2; i <= 13; ++i) {
            Nav(NAV_NEXT);
            Expect(i, WizardPageClassName(i));
        }
        // Next past the last page leaves the summary on screen, counting on from 14.
        Nav(NAV_NEXT);
        QCOMPARE(m_c->PageIndex(), 14);
        QCOMPARE(PageClass(*m_c), QString("CSummaryDlg"));
        Nav(NAV_BACK);
        Expect(13, "CSummaryDlg");
        for (int i = 12; i >= 1; --i) {
            Nav(NAV_BACK);
            Expect(i, WizardPageClassName(i));
        }
    }

    // Exactly one page exists at a time, rebuilt from scratch on every move.
    void onePageAtATime() {
        QPointer<QWidget> first = m_c->CurrentPage();
        Nav(NAV_NEXT);
        QVERIFY(first.isNull());
        int pages = 0;
        for (QObject* child : m_c->children())
            if (child->isWidgetType() && !QString(WizardPageClassName(2)).isEmpty() &&
                static_cast<QWidget*>(child)->objectName().endsWith("Dlg"))
                ++pages;
        QCOMPARE(pages, 1);
    }

    void skipFromPage4() {
        for (int i = 0; i < 3; ++i)
            Nav(NAV_NEXT);
        Expect(4, "CIntroduction1Dlg");
        Nav(NAV_NEXT, 2);
        Expect(7, "CNvrSearchDlg");
        Nav(NAV_BACK, 2);
        Expect(4, "CIntroduction1Dlg");
    }

    void backOnFirstPage() {
        QPointer<QWidget> home = m_c->CurrentPage();
        Nav(NAV_BACK);
        QCOMPARE(m_c->PageIndex(), 0);
        QCOMPARE(m_c->CurrentPage(), home.data()); // the welcome page stays
        Nav(NAV_NEXT);
        Expect(1, "CHomeDlg");
        QVERIFY(home.isNull()); // rebuilt
    }

    void homeFromAnyPage() {
        for (int i = 0; i < 8; ++i)
            Nav(NAV_NEXT);
        Expect(9, "CNvrTimeZoneDlg");
        Nav(NAV_HOME);
        Expect(1, "CHomeDlg");
    }

    void cloudBranch_data() {
        QTest::addColumn<QString>("supported");
        QTest::addColumn<QString>("registered");
        QTest::addColumn<QString>("shown");
        QTest::newRow("offered") << "1"
                                 << "0"
                                 << "COrbnestServiceDlg";
        QTest::newRow("offered, unset registration") << "1"
                                                     << ""
                                                     << "COrbnestServiceDlg";
        QTest::newRow("already registered") << "1"
                                            << "1"
                                            << "CSummaryDlg";
        QTest::newRow("not offered") << "0"
                                     << "0"
                                     << "CSummaryDlg";
        QTest::newRow("empty") << ""
                               << ""
                               << "CSummaryDlg";
        QTest::newRow("case matters") << " 1"
                                      << "0"
                                      << "CSummaryDlg";
    }
    void cloudBranch() {
        QFETCH(QString, supported);
        QFETCH(QString, registered);
        for (int i = 0; i < 10; ++i)
            Nav(NAV_NEXT);
        Expect(11, "CCameraSearchDlg");
        m_c->Context().Cloud().cloudSupported = supported;
        m_c->Context().Cloud().cloudRegistered = registered;
        Nav(NAV_NEXT);
        QCOMPARE(m_c->PageIndex(), 12); // the index stays 12 either way
        QFETCH(QString, shown);
        QCOMPARE(PageClass(*m_c), shown);
    }

    void closeAndFinishEndTheModalRun_data() {
        QTest::addColumn<int>("code");
        QTest::newRow("close") << int(NAV_CLOSE);
        QTest::newRow("finish") << int(NAV_FINISH);
    }
    void closeAndFinishEndTheModalRun() {
        QFETCH(int, code);
        QTimer::singleShot(100, m_c.get(),
                           [this, code] { PostWindowMessage(m_c.get(), WM_WIZARD_NAV, code, 0); });
        QCOMPARE(m_c->exec(), 1);
        QVERIFY(!m_c->isVisible());
    }

    // Closing, by the close box or from the desktop (Alt+F4, the window list), once the
    // set-up has changed the recorder: one question; Continue keeps the wizard where it
    // was, Close ends it. Before any change, and on the summary, it closes at once.
    void closeAsksOnceTheSetupChanged_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<bool>("fromDesktop");
        QTest::addColumn<bool>("asks");
        QTest::newRow("nothing changed, close box") << int(PAGE_INTRO1) << false << false << false;
        QTest::newRow("nothing changed, desktop") << int(PAGE_INTRO1) << false << true << false;
        QTest::newRow("changed, close box") << int(PAGE_INTRO1) << true << false << true;
        QTest::newRow("changed, desktop") << int(PAGE_INTRO1) << true << true << true;
        QTest::newRow("changed, on the summary") << int(PAGE_SUMMARY) << true << false << false;
    }
    void closeAsksOnceTheSetupChanged() {
        QFETCH(int, page);
        QFETCH(bool, changed);
        QFETCH(bool, fromDesktop);
        QFETCH(bool, asks);
        m_c.reset();
        COrvaleDlg main(WizardPageTable());
        main.show();
        CInterDialog* c = main.Controller();
        QTRY_VERIFY(c->isVisible());
        c->ShowPage(page);
        c->Context().State().settingsSent = changed;
        auto close = [&] {
            if (fromDesktop)
                main.close();
            else
                PostWindowMessage(c->CurrentPage(), WM_COMMAND, IDC_CLOSE, BN_CLICKED);
        };

        if (asks) {
            // Continue: nothing closes, the page stays; a second close while the question
            // shows asks nothing more.
            ModalScript script;
            script.Then("CQuestionPage", [&](QWidget* question) {
                close();
                QCoreApplication::processEvents();
                static_cast<QDialog*>(question)->done(COverlayPage::kCancel);
            });
            close();
            QTRY_VERIFY(script.Done());
            QTest::qWait(100);
            QVERIFY2(script.Seen().count("CQuestionPage") == 1, qPrintable(script.Seen().join(' ')));
            QVERIFY(main.isVisible() && c->isVisible());
            QCOMPARE(PageClass(*c), QString::fromLatin1(WizardPageClassName(page)));
            QCOMPARE(Overlays::Current(), nullptr);
            script.Then("CQuestionPage",
                        [](QWidget* question) { static_cast<QDialog*>(question)->done(COverlayPage::kOk); });
            close();
            QTRY_VERIFY(script.Done());
        } else {
            ModalScript script;
            close();
            QTRY_VERIFY(!c->isVisible());
            QVERIFY(script.Seen().isEmpty());
        }
        QTRY_VERIFY(!main.isVisible());
        QVERIFY(!c->isVisible());
    }

    // Enter and Escape on a page do nothing.
    void keysOnPageDoNothing() {
        QWidget* page = m_c->CurrentPage();
        page->setFocus();
        QTest::keyClick(page, Qt::Key_Return);
        QTest::keyClick(page, Qt::Key_Escape);
        QCoreApplication::processEvents();
        QVERIFY(m_c->isVisible());
        QCOMPARE(m_c->CurrentPage(), page);
    }

    // The main window: the controller lies 7 pixels inside it, the window moves with a
    // dragged controller, minimises on request, and opens the controller once, 50 ms
    // after it is shown.
    void mainWindowFollowsAndOpensOnce() {
        m_c.reset();
        COrvaleDlg main(WizardPageTable());
        QCOMPARE(main.size(), QSize(874, 654));
        main.show();
        QCOMPARE(main.pos(), QPoint(0, 0));
        CInterDialog* c = main.Controller();
        QTRY_VERIFY(c->isVisible());
        QCOMPARE(c->pos(), QPoint(7, 7));
        QCOMPARE(c->size(), QSize(860, 640));
        QCOMPARE(c->CurrentPage()->objectName(), QString("CHomeDlg"));

        PostWindowMessage(c->CurrentPage(), 0, 0, 0); // harmless
        PostWindowMessage(c, WM_WIZARD_MOVE, 207, 157);
        QTRY_COMPARE(c->mapToGlobal(QPoint(0, 0)), QPoint(207, 157));
        QTRY_COMPARE(main.pos(), QPoint(200, 150));
        QCOMPARE(c->pos(), QPoint(7, 7));
        QCOMPARE(main.size(), QSize(874, 654));

        PostWindowMessage(c, WM_WIZARD_NAV, NAV_MINIMIZE, 0);
        QTRY_VERIFY(main.isMinimized());
        main.showNormal();
        QTRY_VERIFY(!main.isMinimized() && c->isVisible());

        // A second timer tick (already killed) cannot open another controller: the one
        // modal run ends with Close and takes the main window with it.
        PostWindowMessage(c, WM_WIZARD_NAV, NAV_CLOSE, 0);
        QTRY_VERIFY(!main.isVisible());
        QVERIFY(!c->isVisible());
    }
};

QTEST_MAIN(TestController)
#include "tst_controller.moc"
