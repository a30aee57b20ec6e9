// The first six pages, the overlay host with its overlays, and the waiting overlay, on
// the offscreen platform: clicked at the places a user clicks, read as a user reads.

#include "CAlarmDisplayPage.h"
#include "CBaseStatic.h"
#include "CBaseStatic2.h"
#include "CComboBoxList.h"
#include "CDirivButton.h"
#include "CDirivComboBox.h"
#include "CErrorPage.h"
#include "CHddFormatDlg.h"
#include "CHomeDlg.h"
#include "CInterDialog.h"
#include "CIntroduction3Dlg.h"
#include "CLinkMenu.h"
#include "CLinkStatic2.h"
#include "CMacDisplayPage.h"
#include "CTitleStatic.h"
#include "CTransparentPage.h"
#include "CWaitingPage.h"
#include "CWizardPage.h"
#include "Folders.h"
#include "LanguageCatalog.h"
#include "ModalScript.h"
#include "NetworkInterfaces.h"
#include "PageTable.h"
#include "Resource.h"
#include "Shell.h"
#include "WebAddresses.h"
#include "WizardFooter.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Where a user clicks: START, Next, Back, in the page's coordinates.
const QPoint kStart(376, 556);
const QPoint kNext(458, 556);
const QPoint kBack(400, 556);

// A language's texts read straight from its file, as the page should show them.
QString FileText(int language, const char* key) {
    const auto values = LanguageCatalog::Parse(
        Resource::Bytes(QStringLiteral("INI"), LanguageCatalog::Info(language).resourceId));
    return values.value(QString::fromLatin1(key).toLower())
        .replace(QLatin1String("@@"), QLatin1String("7410"));
}

void SetLanguage(int index) {
    LanguageCatalog::Instance().currentLanguage = index;
    QVERIFY(LanguageCatalog::Instance().LoadLanguage(index));
}
} // namespace

class TestPages : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;
    std::unique_ptr<CInterDialog> m_c;

    CWizardPage* Page() const { return qobject_cast<CWizardPage*>(m_c->CurrentPage()); }
    // A click as a user makes it, on the page on screen once it takes presses.
    void Click(QPoint at) {
        if (CWizardPage* page = Page()) QTRY_VERIFY(page->AcceptsPresses());
        ModalScript::ClickAt(m_c->CurrentPage(), at);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    void ExpectPage(int index, const char* cls) {
        QTRY_COMPARE(m_c->CurrentPage()->objectName(), QString::fromLatin1(cls));
        QCOMPARE(m_c->PageIndex(), index);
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
        SetLanguage(0);
        m_c = std::make_unique<CInterDialog>(WizardPageTable());
        m_c->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_c.get()));
    }
    void cleanup() {
        m_c.reset();
        Shell::SetOpener({});
    }

    // From the welcome page to page 6 and back with the mouse; Enter and Escape do
    // nothing on any of them, and a press-and-drag on the background moves the wizard.
    void walkForwardAndBack() {
        const char* classes[] = {"",
                                 "CHomeDlg",
                                 "CRequirementDlg",
                                 "CIntroduction0Dlg",
                                 "CIntroduction1Dlg",
                                 "CIntroduction2Dlg",
                                 "CIntroduction3Dlg"};
        for (int i = 1; i <= 6; ++i) {
            ExpectPage(i, classes[i]);
            QVERIFY(!Page()->Footer() || Page()->Footer()->EntryCount() == 6);
            for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape})
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : Page(), key);
            QCoreApplication::processEvents();
            QVERIFY(m_c->isVisible());
            QCOMPARE(m_c->CurrentPage()->objectName(), QString::fromLatin1(classes[i]));
            if (i < 6) Click(i == 1 ? kStart : kNext);
        }
        // Next past page 6 reaches the search page's stand-in.
        Click(kNext);
        ExpectPage(7, "CNvrSearchDlg");
        Click(QPoint(300, 556)); // the stand-in's Back
        for (int i = 6; i >= 2; --i) {
            ExpectPage(i, classes[i]);
            Click(kBack);
        }
        ExpectPage(1, "CHomeDlg");

        const QPoint before = m_c->pos();
        QWidget* page = m_c->CurrentPage();
        QTRY_VERIFY(Page()->AcceptsPresses());
        QTest::mousePress(page, Qt::LeftButton, {}, QPoint(600, 400));
        QTest::mouseMove(page, QPoint(640, 430));
        QTest::mouseRelease(page, Qt::LeftButton, {}, QPoint(640, 430));
        QTRY_COMPARE(m_c->pos(), before + QPoint(40, 30));
    }

    // A quick double click on Next moves one page, not two.
    void doubleClickMovesOnce() {
        Click(kStart);
        ExpectPage(2, "CRequirementDlg");
        QTRY_VERIFY(Page()->AcceptsPresses());
        QWidget* page = m_c->CurrentPage();
        ModalScript::ClickAt(page, kNext);
        ModalScript::ClickAt(page, kNext);
        QTest::qWait(50);
        ExpectPage(3, "CIntroduction0Dlg");
    }

    // A double click on START, or a triple click on Next, as the window gets it: the
    // first click moves the wizard, the page that comes up in its place ignores the
    // clicks that follow within the double-click interval, and takes the next one.
    void fastClicksLandOnce_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<int>("clicks");
        QTest::newRow("double click on START") << 1 << kStart << 2;
        QTest::newRow("triple click on Next") << 2 << kNext << 3;
    }
    void fastClicksLandOnce() {
        QFETCH(int, from);
        QFETCH(QPoint, at);
        QFETCH(int, clicks);
        // A generous interval, so that a slow machine still clicks inside it.
        QStyleHints* hints = QGuiApplication::styleHints();
        const int interval = hints->mouseDoubleClickInterval();
        hints->setMouseDoubleClickInterval(1500);
        const auto restore = qScopeGuard([&] { hints->setMouseDoubleClickInterval(interval); });
        for (int i = 1; i < from; ++i)
            PostWindowMessage(m_c.get(), WM_WIZARD_NAV, NAV_NEXT, 0);
        QTRY_COMPARE(m_c->PageIndex(), from);
        QTRY_VERIFY(Page()->AcceptsPresses());

        QWindow* window = m_c->windowHandle();
        for (int i = 0; i < clicks; ++i) {
            QTest::mouseClick(window, Qt::LeftButton, {}, at);
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
        }
        QTest::qWait(50);
        QCOMPARE(m_c->PageIndex(), from + 1);
        QVERIFY(!Page()->AcceptsPresses());

        QTRY_VERIFY_WITH_TIMEOUT(Page()->AcceptsPresses(), 3000);
        QTest::mouseClick(window, Qt::LeftButton, {}, kNext);
        QTRY_COMPARE(m_c->PageIndex(), from + 2);
    }

    // German, then Traditional Chinese: every text of the welcome page changes at once,
    // the footer keeps its six entries, and the next page comes up in that language.
    void languageChangesEveryText() {
        for (int language : {6, 4}) {
            auto* home = qobject_cast<CHomeDlg*>(m_c->CurrentPage());
            QVERIFY(home);
            Click(QPoint(600, 306)); // the language list
            CComboBoxList* list = home->LanguageList()->List();
            QVERIFY(list && list->isVisible());
            QTest::mouseClick(list, Qt::LeftButton, {},
                              list->VisibleRowRect(language - list->FirstRow()).center());
            QTRY_COMPARE(LanguageCatalog::Instance().currentLanguage, language);

            QCOMPARE(home->Welcome()->Text(), FileText(language, "home_01"));
            QCOMPARE(home->LanguageLabel()->Text(), FileText(language, "home_02"));
            QVERIFY(FileText(language, "home_03").endsWith(home->Note()->Text()));
            QCOMPARE(home->StartButton()->Caption(), FileText(language, "START"));
            QCOMPARE(home->LanguageList()->Selected(), language);
            CLinkMenu* footer = home->Footer();
            QCOMPARE(footer->EntryCount(), 6);
            const char* labels[] = {"footer_01", "footer_02", "footer_03",
                                    "footer_04", "footer_05", "footer_06"};
            const char* tips[] = {"footer_07", "footer_08", "footer_09",
                                  "footer_10", "footer_11", "footer_12"};
            for (int i = 0; i < 6; ++i) {
                QCOMPARE(footer->EntryAt(i).label, FileText(language, labels[i]));
                QCOMPARE(footer->EntryAt(i).tip, FileText(language, tips[i]));
            }
            QVERIFY(home->Welcome()->Text() != FileText(0, "home_01"));
            QVERIFY(footer->EntryAt(0).label != FileText(0, "footer_01"));
        }
        Click(kStart);
        ExpectPage(2, "CRequirementDlg");
        QCOMPARE(Page()->Title()->Text(), FileText(4, "home_04"));
        QCOMPARE(Page()->Body()->Text(), FileText(4, "Install_Text0_7410"));
        QCOMPARE(Page()->NextButton()->Caption(), FileText(4, "Next") + "   >");
        QCOMPARE(Page()->Footer()->EntryAt(4).label, FileText(4, "footer_05"));
    }

    // Each selector runs its overlay; the host ends as its table says, whatever the
    // overlay answered for those that only inform. Buttons are clicked where they stand.
    void overlayHost_data() {
        QTest::addColumn<int>("selector");
        QTest::addColumn<QString>("overlay");
        QTest::addColumn<QPoint>("click"); // in the overlay; (-1, -1): end it with answer
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("result");
        const QPoint none(-1, -1), closeBoxAlarm(423, 17);
        QTest::newRow("about, Close") << 1 << "CAboutPage" << none << 2 << 2;
        QTest::newRow("about, even OK") << 1 << "CAboutPage" << none << 1 << 2;
        QTest::newRow("LED help, reset") << 2 << "CLEDRedPage" << none << 1 << 1;
        QTest::newRow("LED help, closed") << 2 << "CLEDRedPage" << none << 2 << 2;
        QTest::newRow("reset, RESET") << 3 << "CResetPage" << QPoint(330, 340) << 0 << 1;
        QTest::newRow("MAC label") << 4 << "CMacDisplayPage" << none << 1 << 2;
        QTest::newRow("alarm, OK") << 5 << "CAlarmDisplayPage" << QPoint(299, 181) << 0 << 1;
        QTest::newRow("alarm, CANCEL") << 5 << "CAlarmDisplayPage" << QPoint(147, 181) << 0 << 2;
        QTest::newRow("alarm, close box") << 5 << "CAlarmDisplayPage" << closeBoxAlarm << 0 << 2;
        QTest::newRow("install camera") << 6 << "CInstallCamPage" << none << 1 << 2;
        QTest::newRow("terms") << 9 << "CTermPage" << none << 1 << 2;
        QTest::newRow("net alarm, SKIP") << 12 << "CNetAlarmPage" << QPoint(146, 181) << 0 << 1;
        QTest::newRow("net alarm, RETRY") << 12 << "CNetAlarmPage" << QPoint(294, 181) << 0 << 2;
        QTest::newRow("no device, OK") << 13 << "CNoDevicePage" << none << 1 << 1;
        QTest::newRow("no device, Cancel") << 13 << "CNoDevicePage" << none << 2 << 2;
        QTest::newRow("error, even OK") << 14 << "CErrorPage" << none << 1 << 2;
        QTest::newRow("unused 11") << 11 << "" << none << 0 << 2;
        QTest::newRow("camera password, not here yet") << 7 << "" << none << 0 << 2;
        QTest::newRow("unknown") << 42 << "" << none << 0 << 2;
    }
    void overlayHost() {
        QFETCH(int, selector);
        QFETCH(QString, overlay);
        QFETCH(QPoint, click);
        QFETCH(int, answer);
        QFETCH(int, result);
        ModalScript script;
        bool onTop = false;
        if (!overlay.isEmpty())
            script.Then(overlay, [&](QWidget* w) {
                // The veil stays beneath, the overlay centred over it.
                const QPoint off = QRect(w->mapToGlobal(QPoint(0, 0)), w->size()).center() -
                                  QRect(m_c->mapToGlobal(QPoint(0, 0)), m_c->size()).center();
                onTop = std::abs(off.x()) <= 1 && std::abs(off.y()) <= 1;
                if (click.x() >= 0)
                    ModalScript::ClickAt(w, click);
                else
                    static_cast<QDialog*>(w)->done(answer);
            });
        QElapsedTimer clock;
        clock.start();
        const int got = Page()->RunOverlay(selector);
        QCOMPARE(got, result);
        QVERIFY(script.Done());
        if (overlay.isEmpty()) {
            QCOMPARE(script.Seen(), QStringList() << "CTransparentPage");
            QVERIFY(clock.elapsed() < 2000);
        } else {
            QCOMPARE(script.Seen(), QStringList() << "CTransparentPage" << overlay);
            QVERIFY(onTop);
        }
        QCOMPARE(m_c->CurrentPage()->objectName(), QString("CHomeDlg")); // no overlay changes the page
    }

    // An overlay is modal inside the wizard's window: a press on the page beneath (START)
    // reaches nothing, a page control that takes the focus from code hands it back to the
    // overlay, and once the overlay has closed the focus is where it was.
    void overlayHoldsInputInsideTheWindow() {
        auto* home = qobject_cast<CHomeDlg*>(m_c->CurrentPage());
        QVERIFY(home);
        home->LanguageList()->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), home->LanguageList());
        ModalScript script;
        bool pressReachedNothing = false;
        bool focusStayed = false;
        script.Then("CAboutPage", [&](QWidget* w) {
            ModalScript::ClickAt(m_c->CurrentPage(), kStart);
            QTest::qWait(50);
            pressReachedNothing = m_c->PageIndex() == 1 && Overlays::Current() == w;
            home->LanguageList()->setFocus(Qt::OtherFocusReason);
            QWidget* focus = QApplication::focusWidget();
            focusStayed = focus && (focus == w || w->isAncestorOf(focus));
            static_cast<QDialog*>(w)->done(2);
        });
        Page()->RunOverlay(Overlays::kAbout);
        QVERIFY(script.Done());
        QVERIFY(pressReachedNothing);
        QVERIFY(focusStayed);
        QCOMPARE(QApplication::focusWidget(), home->LanguageList());
        QCOMPARE(m_c->PageIndex(), 1);
    }

    // The overlays get their arguments from their factories.
    void overlayParameters() {
        ModalScript script;
        QString mac, error, alarmTitle;
        script.Then("CMacDisplayPage", [&](QWidget* w) {
            mac = static_cast<CMacDisplayPage*>(w)->LabelLines().last();
            static_cast<QDialog*>(w)->done(2);
        });
        Page()->RunOverlay(Overlays::Mac("0012A3B4C5D6"));
        QCOMPARE(mac, QString("MAC: 0012A3B4C5D6"));
        for (const QString& text : {QString("Failed to format HDD!"), QString()}) {
            script.Then("CErrorPage", [&](QWidget* w) {
                error = static_cast<CErrorPage*>(w)->MessageText();
                ModalScript::ClickAt(w, w->findChild<QWidget*>("close")->geometry().center());
            });
            Page()->RunOverlay(Overlays::Error(text));
            QCOMPARE(error, text.isEmpty() ? FileText(0, "Check Network Failed!") : text);
        }
        for (int mode : {0, 1, 2}) {
            script.Then("CAlarmDisplayPage", [&](QWidget* w) {
                alarmTitle = static_cast<CAlarmDisplayPage*>(w)->TitleText();
                static_cast<QDialog*>(w)->done(2);
            });
            Page()->RunOverlay(Overlays::Alarm(mode));
            QCOMPARE(alarmTitle, FileText(0, mode == 1 ? "hddformat_06" : "hddformat_04"));
        }
    }

    // Page 6: the LED text, and the picture's red-LED pill, open the LED help; its reset
    // link opens the reset help; RESET there returns the wizard to the welcome page,
    // closing the LED help stays.
    void ledResetChain_data() {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<bool>("reset");
        const QPoint text(86, 386), pill = CIntroduction3Dlg::kLedHelpPill.center();
        QTest::newRow("text, RESET") << text << true;
        QTest::newRow("text, closed") << text << false;
        QTest::newRow("pill, RESET") << pill << true;
        QTest::newRow("pill, closed") << pill << false;
    }
    void ledResetChain() {
        QFETCH(QPoint, at);
        QFETCH(bool, reset);
        for (int i = 0; i < 5; ++i)
            PostWindowMessage(m_c.get(), WM_WIZARD_NAV, NAV_NEXT, 0);
        ExpectPage(6, "CIntroduction3Dlg");
        ModalScript script;
        if (reset) {
            script.Then("CLEDRedPage", [](QWidget* w) {
                QWidget* link = w->findChild<QWidget*>("resetLink");
                QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(10, 10));
            });
            script.Then("CResetPage", [](QWidget* w) { ModalScript::ClickAt(w, QPoint(330, 340)); });
        } else {
            script.Then("CLEDRedPage",
                        [](QWidget* w) { ModalScript::ClickAt(w, QPoint(w->width() - 22, 22)); });
        }
        Click(at);
        QTRY_VERIFY(script.Done());
        if (reset) {
            ExpectPage(1, "CHomeDlg");
        } else {
            QTest::qWait(100);
            ExpectPage(6, "CIntroduction3Dlg");
        }
    }

    // The footer's About entry asks the page for the About overlay.
    void footerAbout() {
        ModalScript script;
        script.Then("CAboutPage", [](QWidget* w) {
            ModalScript::ClickAt(w, w->findChild<QWidget*>("close")->geometry().center());
        });
        CLinkMenu* footer = Page()->Footer();
        QTRY_VERIFY(Page()->AcceptsPresses());
        QTest::mouseClick(footer, Qt::LeftButton, {}, footer->EntryAt(WizardFooter::kAbout).rect.center());
        QTRY_VERIFY(script.Done());
        QTRY_VERIFY(!Overlays::Current());
    }

    // When the desktop cannot open what a footer entry names, the page's error overlay says
    // so; with the address (the web page, or where the document was saved) it offers Copy,
    // which puts the whole address on the clipboard. A document that could not be saved is
    // told without an address. The page stays.
    void footerOpenFailures_data() {
        QTest::addColumn<int>("entry");
        QTest::addColumn<bool>("unwritable");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("address"); // "guide": where the quick guide was saved
        QTest::newRow("Support, no browser")
            << int(WizardFooter::kSupport) << false << "open_01" << QString(WebAddress::kSupport);
        QTest::newRow("Quick Guide, no PDF reader")
            << int(WizardFooter::kQuickGuide) << false << "open_02" << QString("guide");
        QTest::newRow("Quick Guide, not saved")
            << int(WizardFooter::kQuickGuide) << true << "open_03" << QString();
    }
    void footerOpenFailures() {
        QFETCH(int, entry);
        QFETCH(bool, unwritable);
        QFETCH(QString, key);
        QFETCH(QString, address);
        const QString appData = m_home.path() + "/appdata";
        if (address == "guide") address = QDir(appData).filePath(WizardFooter::QuickGuideFileName());
        QStringList asked;
        Shell::SetOpener([&](const QString& what) {
            asked << what;
            return false;
        });
        if (unwritable) Folders::OverrideAppData("/proc/vqr-no-such-folder");
        const auto restore = qScopeGuard([&] { Folders::OverrideAppData(appData); });
        QGuiApplication::clipboard()->clear();

        QString text, shown, copied, caption;
        bool offersCopy = false;
        ModalScript script;
        script.Then("CErrorPage", [&](QWidget* w) {
            auto* overlay = static_cast<CErrorPage*>(w);
            text = overlay->MessageText();
            shown = overlay->Address();
            if (auto* copy = w->findChild<CDirivButton*>("copy")) {
                offersCopy = true;
                ModalScript::ClickAt(w, copy->geometry().center());
                QCoreApplication::processEvents();
                copied = QGuiApplication::clipboard()->text();
                caption = copy->Caption();
            }
            ModalScript::ClickAt(w, w->findChild<QWidget*>("close")->geometry().center());
        });
        CLinkMenu* footer = Page()->Footer();
        QTRY_VERIFY(Page()->AcceptsPresses());
        QTest::mouseClick(footer, Qt::LeftButton, {}, footer->EntryAt(entry).rect.center());
        QTRY_VERIFY(script.Done());
        QTRY_VERIFY(!Overlays::Current());

        QCOMPARE(text, FileText(0, key.toLatin1()));
        QCOMPARE(shown, address);
        QCOMPARE(offersCopy, !address.isEmpty());
        if (offersCopy) {
            QCOMPARE(copied, address);
            QCOMPARE(caption, FileText(0, "open_05"));
        }
        QCOMPARE(asked, unwritable ? QStringList() : QStringList{address});
        QCOMPARE(m_c->CurrentPage()->objectName(), QString("CHomeDlg"));
    }

    // The waiting overlay ends on the first tick that finds the busy flag clear, or when
    // its tick limit has passed.
    void waitingEnds_data() {
        QTest::addColumn<int>("clearAfterMs"); // -1: never
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("minTicks");
        QTest::addColumn<int>("maxTicks");
        QTest::newRow("flag falls") << 350 << 1000 << 2 << 6;
        QTest::newRow("tick limit") << -1 << 5 << 5 << 5;
        QTest::newRow("already clear") << 0 << 1000 << 0 << 0;
    }
    void waitingEnds() {
        QFETCH(int, clearAfterMs);
        QFETCH(int, limit);
        QFETCH(int, minTicks);
        QFETCH(int, maxTicks);
        std::atomic<int32_t> busy{clearAfterMs == 0 ? 0 : 1};
        if (clearAfterMs > 0) QTimer::singleShot(clearAfterMs, [&] { busy = 0; });
        QPointer<CWaitingPage> seen;
        ModalScript script;
        script.Then("CWaitingPage", [&](QWidget* w) { seen = static_cast<CWaitingPage*>(w); });
        auto* waiting = new CWaitingPage(Page(), &busy, limit, CWaitingPage::kModeFormatting);
        QCOMPARE(waiting->StatusText(), FileText(0, "hddformat_14"));
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(waiting->exec(), 1);
        QVERIFY2(waiting->Ticks() >= minTicks && waiting->Ticks() <= maxTicks,
                 qPrintable(QString::number(waiting->Ticks())));
        QVERIFY(clock.elapsed() < 5000);
        delete waiting;
    }

    // While the waiting band shows, the page beneath is dimmed as under every other
    // overlay, Back, SKIP and Next read as unavailable, and the band says what runs and
    // how far it has got; afterwards each button is as the page had it.
    void waitingDimsThePage() {
        m_c->ShowPage(PAGE_HARD_DRIVES);
        CWizardPage* page = Page();
        QVERIFY(page);
        QTRY_VERIFY(page->AcceptsPresses());
        QList<CDirivButton*> row;
        for (CDirivButton* b : page->findChildren<CDirivButton*>())
            if (b->ControlId() == IDC_BACK || b->ControlId() == IDC_NEXT || b->ControlId() == CHddFormatDlg::IDC_SKIP)
                row << b;
        QCOMPARE(row.size(), 3);
        QList<int> before;
        for (CDirivButton* b : row)
            before << b->DrawState();
        QVERIFY(before.contains(CDirivButton::kStateNormal));
        // A point of the page's picture that no control and not the band covers.
        const QPoint open(430, 30);
        const QRgb bright = page->grab().toImage().pixel(open * page->grab().devicePixelRatio());

        std::atomic<int32_t> busy{1}, percent{42};
        QList<int> during;
        QString line;
        QRgb dimmed = 0;
        ModalScript script;
        script.Then("CWaitingPage", [&](QWidget* w) {
            line = static_cast<CWaitingPage*>(w)->WaitingText();
            for (CDirivButton* b : row)
                during << b->DrawState();
            const QImage shown = page->grab().toImage();
            dimmed = shown.pixel(open * shown.devicePixelRatio());
            busy = 0;
        });
        QCOMPARE(page->RunWaiting(&busy, 1000, CWaitingPage::kModeFormatting, &percent), 1);
        QVERIFY(script.Done());
        QCOMPARE(line, FileText(0, "hddformat_14") + "  42 %");
        QCOMPARE(during, QList<int>(3, CDirivButton::kStateDisabled));
        QVERIFY2(qGray(dimmed) + 60 < qGray(bright),
                 qPrintable(QStringLiteral("grey %1 under the band, %2 without").arg(qGray(dimmed)).arg(qGray(bright))));
        QList<int> after;
        for (CDirivButton* b : row)
            after << b->DrawState();
        QCOMPARE(after, before);
    }
};

QTEST_MAIN(TestPages)
#include "tst_pages.moc"
#include "Overlays.h"
