// The pages and every overlay with the keyboard alone: Tab and Shift+Tab reach every
// control in reading order with a ring drawn in the skin, Space and Enter press what has
// the focus, Enter in a field presses the default button, the arrows work the language
// list, the footer menus, the recorder and camera lists and the summary, Escape closes an
// overlay and nothing else, and an overlay takes the focus when it opens (an alert on its
// default button) and gives it back when it closes. The pages that talk to devices when
// they open (7 to 11) are walked by the keyboard-only end-to-end run.

#include "CCamListCtrl.h"
#include "CComboBoxList.h"
#include "CComboBoxList2.h"
#include "CDirivButton.h"
#include "CDirivComboBox.h"
#include "CHomeDlg.h"
#include "CInterDialog.h"
#include "CLinkMenu.h"
#include "CNvrListCtrl.h"
#include "COrbnestServiceDlg.h"
#include "CSummaryTable.h"
#include "CWizardPage.h"
#include "CameraMessages.h"
#include "CloudTexts.h"
#include "ControlTestPage.h"
#include "Folders.h"
#include "KeyboardWalk.h"
#include "LanguageCatalog.h"
#include "ModalScript.h"
#include "Overlays.h"
#include "PageTable.h"
#include "Shell.h"
#include "WizardFooter.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

using KeyboardWalk::Press;
using KeyboardWalk::Stop;

namespace {
// The focus is on w or on a control inside it.
bool HoldsFocus(const QWidget* w) {
    const QWidget* f = QApplication::focusWidget();
    return f && (f == w || w->isAncestorOf(f));
}

// Presses key on an open overlay: true when that closed it. One that stays open is ended
// (answer 3), so that the test goes on.
bool KeyCloses(QWidget* w, Qt::Key key) {
    QPointer<QWidget> overlay(w);
    Press(key);
    if (QTest::qWaitFor([&] { return !overlay || !overlay->isVisible(); }, 2000)) return true;
    static_cast<QDialog*>(w)->done(3);
    return false;
}

QStringList Names(const QList<Stop>& stops) {
    QStringList names;
    for (const Stop& s : stops)
        names << KeyboardWalk::Describe(s);
    return names;
}

// A window walked with Tab and Shift+Tab from the window itself: what is wrong with it.
// inert: keys pressed at every stop that must leave the window as it was (Escape on a
// page), which unchanged says.
QStringList CheckRound(QWidget* window, const std::function<bool()>& unchanged, const QList<Qt::Key>& inert = {}) {
    QStringList problems;
    window->setFocus(Qt::OtherFocusReason);
    QList<QImage> ringed;
    const QList<Stop> round = KeyboardWalk::Round(window, true, [&](const Stop& s) {
        ringed << s.widget->grab().toImage();
        if (inert.isEmpty()) return;
        for (Qt::Key key : inert)
            Press(key);
        QCoreApplication::processEvents();
        if (!unchanged()) problems << KeyboardWalk::Describe(s) + ": Escape changed the window";
        if (!(KeyboardWalk::Focused() == s)) problems << KeyboardWalk::Describe(s) + ": Escape moved the focus";
    });
    if (round.isEmpty()) return {QStringLiteral("Tab reaches nothing")};

    // Every control that acts, once each.
    for (const Stop& s : KeyboardWalk::ControlsThatAct(window))
        if (!round.contains(s)) problems << KeyboardWalk::Describe(s) + ": never reached";
    problems << KeyboardWalk::ReadingOrderProblems(window, round);

    // The ring: each stop looks different with the focus than without it.
    window->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    for (qsizetype i = 0; i < round.size() && i < ringed.size(); ++i)
        if (round[i].widget->grab().toImage() == ringed[i])
            problems << KeyboardWalk::Describe(round[i]) + ": no focus ring";

    // Shift+Tab goes the same way back.
    QList<Stop> back = KeyboardWalk::Round(window, false);
    std::reverse(back.begin(), back.end());
    if (back != round)
        problems << QStringLiteral("Shift+Tab: ") + Names(back).join(QStringLiteral(", ")) +
                        QStringLiteral("; Tab: ") + Names(round).join(QStringLiteral(", "));
    window->setFocus(Qt::OtherFocusReason);
    return problems;
}
} // namespace

class TestKeyboard : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;
    std::unique_ptr<CInterDialog> m_c;

    CWizardPage* Page() const { return qobject_cast<CWizardPage*>(m_c->CurrentPage()); }
    bool PageIs(const char* cls) const { return m_c->CurrentPage()->objectName() == QLatin1String(cls); }
    void GoTo(int index) {
        for (int i = m_c->PageIndex(); i < index; ++i)
            PostWindowMessage(m_c.get(), WM_WIZARD_NAV, NAV_NEXT, 0);
        QTRY_COMPARE(m_c->PageIndex(), index);
        QCoreApplication::processEvents();
    }

    // Space on the focused control opens the overlay, which must hold the focus; Space on
    // its button closes it again. False when any of that fails.
    bool SpaceOpensAndCloses(const char* overlay, const char* button) {
        ModalScript script;
        bool hadFocus = false;
        script.Then(overlay, [&](QWidget* w) {
            hadFocus = QTest::qWaitFor([w] { return HoldsFocus(w); }, 2000);
            if (KeyboardWalk::TabTo(w, button))
                Press(Qt::Key_Space);
            else
                static_cast<QDialog*>(w)->done(2);
        });
        Press(Qt::Key_Space);
        return QTest::qWaitFor([&] { return script.Done() && !Overlays::Current(); }, 5000) &&
               hadFocus;
    }

private slots:
    void initTestCase() {
        Folders::OverrideTempBase(m_home.path());
        Folders::OverrideAppData(m_home.path() + "/appdata");
    }
    void init() {
        LanguageCatalog::Instance().currentLanguage = 0;
        QVERIFY(LanguageCatalog::Instance().LoadLanguage(0));
        m_c = std::make_unique<CInterDialog>(WizardPageTable());
        m_c->show();
        QVERIFY(QTest::qWaitForWindowActive(m_c.get()));
        QTRY_VERIFY(m_c->CurrentPage());
    }
    void cleanup() {
        m_c.reset();
        Shell::SetOpener({});
    }

    // Pages 1 to 6 and back with the keyboard alone; page 6's LED help opened and closed
    // from its link.
    void pagesWithTheKeyboardAlone() {
        const char* classes[] = {"",
                                 "CHomeDlg",
                                 "CRequirementDlg",
                                 "CIntroduction0Dlg",
                                 "CIntroduction1Dlg",
                                 "CIntroduction2Dlg",
                                 "CIntroduction3Dlg"};
        for (int i = 1; i <= 6; ++i) {
            QTRY_VERIFY(PageIs(classes[i]));
            QWidget* page = m_c->CurrentPage();
            QVERIFY2(QApplication::focusWidget() == page, "a new page holds the focus itself");
            const QStringList problems = CheckRound(
                page, [&] { return m_c->CurrentPage() == page && !Overlays::Current() && m_c->isVisible(); },
                {Qt::Key_Escape});
            QVERIFY2(problems.isEmpty(), qPrintable(QString::fromLatin1(classes[i]) + QStringLiteral(": ") +
                                                    problems.join(QStringLiteral("\n"))));
            if (i == 6) break;
            QVERIFY(KeyboardWalk::TabTo(page, i == 1 ? "start" : "next"));
            Press(Qt::Key_Space);
        }

        // The LED text is a link: Space opens the LED help, whose close box Space closes;
        // the focus is back on the link.
        QVERIFY(KeyboardWalk::TabTo(Page(), "body"));
        QWidget* link = QApplication::focusWidget();
        QVERIFY(SpaceOpensAndCloses("CLEDRedPage", "closeBox"));
        QTRY_COMPARE(QApplication::focusWidget(), link);
        QVERIFY(PageIs("CIntroduction3Dlg"));

        // Back with Space on Back.
        QVERIFY(KeyboardWalk::TabTo(Page(), "back"));
        Press(Qt::Key_Space);
        QTRY_VERIFY(PageIs("CIntroduction2Dlg"));
    }

    // The language list: Down opens it on the current language, the arrows move, Enter
    // picks; Space opens it and Escape closes it without a pick; Tab closes it too. The
    // focus stays on the list's face throughout.
    void languageWithTheKeyboard() {
        auto* home = qobject_cast<CHomeDlg*>(m_c->CurrentPage());
        QVERIFY(home);
        CDirivComboBox* combo = home->LanguageList();
        QVERIFY(KeyboardWalk::TabTo(home, "language"));

        Press(Qt::Key_Down);
        QTRY_VERIFY(combo->IsListOpen());
        QCOMPARE(combo->List()->HoverRow(), 0);
        for (int i = 0; i < 6; ++i)
            Press(Qt::Key_Down);
        QCOMPARE(combo->List()->HoverRow(), 6);
        Press(Qt::Key_Up);
        Press(Qt::Key_Down);
        Press(Qt::Key_Return);
        QTRY_COMPARE(LanguageCatalog::Instance().currentLanguage, 6);
        QTRY_VERIFY(!combo->IsListOpen());
        QCOMPARE(combo->Selected(), 6);
        QTRY_COMPARE(QApplication::focusWidget(), combo);
        QVERIFY(PageIs("CHomeDlg"));

        Press(Qt::Key_Space);
        QTRY_VERIFY(combo->IsListOpen());
        Press(Qt::Key_End);
        QCOMPARE(combo->List()->HoverRow(), kLanguageCount - 1);
        Press(Qt::Key_Escape);
        QTRY_VERIFY(!combo->IsListOpen());
        QCOMPARE(LanguageCatalog::Instance().currentLanguage, 6);
        QTRY_COMPARE(QApplication::focusWidget(), combo);

        Press(Qt::Key_F4);
        QTRY_VERIFY(combo->IsListOpen());
        Press(Qt::Key_Home);
        Press(Qt::Key_Tab);
        QTRY_VERIFY(!combo->IsListOpen());
        QCOMPARE(LanguageCatalog::Instance().currentLanguage, 6);
        QVERIFY(PageIs("CHomeDlg"));
    }

    // The footer: Space on About opens the About overlay, which takes the focus; Space on
    // its Close gives it back to the About entry. A menu entry opens with Down, its rows
    // move with the arrows, and Escape closes it.
    void footerWithTheKeyboard() {
        GoTo(2);
        CLinkMenu* footer = Page()->Footer();
        QVERIFY(KeyboardWalk::TabTo(Page(), "footer", WizardFooter::kAbout));
        QVERIFY(SpaceOpensAndCloses("CAboutPage", "close"));
        QTRY_COMPARE(QApplication::focusWidget(), footer);
        QCOMPARE(footer->FocusEntry(), int(WizardFooter::kAbout));

        Press(Qt::Key_Left);
        Press(Qt::Key_Left);
        QCOMPARE(footer->FocusEntry(), int(WizardFooter::kManual));
        Press(Qt::Key_Down);
        QTRY_VERIFY(footer->Popup() && footer->Popup()->isVisible());
        QCOMPARE(footer->Popup()->HoverRow(), 0);
        Press(Qt::Key_Down);
        QCOMPARE(footer->Popup()->HoverRow(), 1);
        Press(Qt::Key_Escape);
        QTRY_VERIFY(!footer->Popup() || !footer->Popup()->isVisible());
        QTRY_COMPARE(QApplication::focusWidget(), footer);
        QCOMPARE(footer->FocusEntry(), int(WizardFooter::kManual));
        QVERIFY(PageIs("CRequirementDlg"));
    }

    // Every overlay: it takes the focus when it opens, Tab walks its controls in reading
    // order with a ring, Space or Enter on a button ends it with that button's answer, and
    // the focus goes back to the page's control that had it.
    void overlaysWithTheKeyboardAlone_data() {
        QTest::addColumn<int>("selector");
        QTest::addColumn<QString>("overlay");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("result");
        const int space = Qt::Key_Space;
        const int enter = Qt::Key_Return;
        QTest::newRow("about") << 1 << "CAboutPage"
                               << "close" << space << 2;
        QTest::newRow("LED help, through reset") << 2 << "CLEDRedPage"
                                                 << "resetLink" << enter << 1;
        QTest::newRow("LED help, close box") << 2 << "CLEDRedPage"
                                             << "closeBox" << space << 2;
        QTest::newRow("reset, RESET") << 3 << "CResetPage"
                                      << "reset" << enter << 1;
        QTest::newRow("reset, close box") << 3 << "CResetPage"
                                          << "closeBox" << enter << 2;
        QTest::newRow("MAC label") << 4 << "CMacDisplayPage"
                                   << "closeBox" << space << 2;
        QTest::newRow("alarm, OK") << 5 << "CAlarmDisplayPage"
                                   << "ok" << enter << 1;
        QTest::newRow("alarm, CANCEL") << 5 << "CAlarmDisplayPage"
                                       << "cancel" << space << 2;
        QTest::newRow("install camera") << 6 << "CInstallCamPage"
                                        << "closeBox" << space << 2;
        QTest::newRow("terms") << 9 << "CTermPage"
                               << "close" << enter << 2;
        QTest::newRow("net alarm, SKIP") << 12 << "CNetAlarmPage"
                                         << "skip" << enter << 1;
        QTest::newRow("net alarm, RETRY") << 12 << "CNetAlarmPage"
                                          << "retry" << space << 2;
        QTest::newRow("no device") << 13 << "CNoDevicePage"
                                   << "closeBox" << enter << 2;
        QTest::newRow("error") << 14 << "CErrorPage"
                               << "close" << space << 2;
    }
    void overlaysWithTheKeyboardAlone() {
        QFETCH(int, selector);
        QFETCH(QString, overlay);
        QFETCH(QString, button);
        QFETCH(int, key);
        QFETCH(int, result);
        GoTo(2);
        QVERIFY(KeyboardWalk::TabTo(Page(), "next"));
        QWidget* before = QApplication::focusWidget();

        ModalScript script;
        QStringList problems;
        const auto walk = [&, key](const QString& name, const QString& press) {
            script.Then(name, [&, name, press](QWidget* w) {
                if (!QTest::qWaitFor([w] { return HoldsFocus(w); }, 2000))
                    problems << name + QStringLiteral(": does not hold the focus when it opens");
                problems << CheckRound(w, [w] { return Overlays::Current() == w; });
                if (KeyboardWalk::TabTo(w, press)) {
                    // Pressed once this step has returned: a nested overlay it opens runs
                    // its own modal loop, in which the script must act again. One the key
                    // leaves open is ended, so that the test fails instead of waiting.
                    QTimer::singleShot(0, [key] { Press(Qt::Key(key)); });
                    QTimer::singleShot(5000, w, [&problems, w, name] {
                        if (Overlays::Current() != w) return; // a nested overlay is still running
                        problems << name + QStringLiteral(": the key left it open");
                        static_cast<QDialog*>(w)->done(3);
                    });
                } else {
                    problems << name + QStringLiteral(": Tab never reaches ") + press;
                    static_cast<QDialog*>(w)->done(2);
                }
            });
        };
        walk(overlay, button);
        if (button == QLatin1String("resetLink")) walk("CResetPage", "reset");
        const int got = Page()->RunOverlay(selector);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("\n"))));
        QVERIFY(script.Done());
        QCOMPARE(got, result);
        QTRY_COMPARE(QApplication::focusWidget(), before);
        QVERIFY(PageIs("CRequirementDlg"));
    }

    // The terms box is a stop of its own: the arrows scroll it, Tab leaves it.
    void termsScrollWithTheKeys() {
        GoTo(2);
        ModalScript script;
        int moved = -1;
        bool left = false;
        script.Then("CTermPage", [&](QWidget* w) {
            auto* text = w->findChild<QTextEdit*>();
            for (int i = 0; i < 10 && QApplication::focusWidget() != text; ++i)
                Press(Qt::Key_Tab);
            if (QApplication::focusWidget() == text) {
                const int top = text->verticalScrollBar()->value();
                Press(Qt::Key_PageDown);
                Press(Qt::Key_Down);
                moved = text->verticalScrollBar()->value() - top;
                Press(Qt::Key_Tab);
                left = QApplication::focusWidget() != text;
            }
            static_cast<QDialog*>(w)->done(2);
        });
        Page()->RunOverlay(Overlays::kTerms);
        QVERIFY(script.Done());
        QVERIFY2(moved > 0, qPrintable(QString::number(moved)));
        QVERIFY(left);
    }

    // Enter presses the focused button; Escape on a page does nothing, wherever the focus
    // is (on Close too), and never ends the wizard.
    void enterAndEscapeOnPages() {
        GoTo(2);
        QVERIFY(KeyboardWalk::TabTo(Page(), "next"));
        Press(Qt::Key_Return);
        QTRY_VERIFY(PageIs("CIntroduction0Dlg"));
        for (const char* name : {"back", "close", "minimize"}) {
            QVERIFY(KeyboardWalk::TabTo(Page(), name));
            Press(Qt::Key_Escape);
            QTest::qWait(50);
            QVERIFY2(m_c->isVisible() && PageIs("CIntroduction0Dlg"), name);
            QCOMPARE(QApplication::focusWidget()->objectName(), QString::fromLatin1(name));
        }
        QVERIFY(KeyboardWalk::TabTo(Page(), "back"));
        Press(Qt::Key_Enter);
        QTRY_VERIFY(PageIs("CRequirementDlg"));
    }

    // A button that is disabled while it has the focus (Rescan while its search runs)
    // leaves the focus with the page, never on the window's minimise button, and takes it
    // back once enabled.
    void disabledButtonKeepsItsPlace() {
        GoTo(2);
        QVERIFY(KeyboardWalk::TabTo(Page(), "next"));
        CDirivButton* next = Page()->NextButton();
        next->SetDisabled(true);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Page()));
        Press(Qt::Key_Return); // nothing to press
        QVERIFY(PageIs("CRequirementDlg"));
        next->SetDisabled(false);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(next));

        // Once the keyboard has moved on, the button does not take the focus back.
        next->SetDisabled(true);
        Press(Qt::Key_Tab);
        QWidget* moved = QApplication::focusWidget();
        QVERIFY(moved && moved != next && moved != Page());
        next->SetDisabled(false);
        QTest::qWait(20);
        QCOMPARE(QApplication::focusWidget(), moved);
    }

    // Escape closes every overlay that has a close box, with the close box's answer, and
    // the focus goes back to where it was.
    void escapeClosesOverlays_data() {
        QTest::addColumn<int>("selector");
        QTest::addColumn<QString>("overlay");
        const std::pair<int, const char*> overlays[] = {
            {Overlays::kAbout, "CAboutPage"},      {Overlays::kLedRed, "CLEDRedPage"},
            {Overlays::kReset, "CResetPage"},      {Overlays::kMacDisplay, "CMacDisplayPage"},
            {Overlays::kAlarm, "CAlarmDisplayPage"}, {Overlays::kInstallCam, "CInstallCamPage"},
            {Overlays::kTerms, "CTermPage"},       {Overlays::kNetAlarm, "CNetAlarmPage"},
            {Overlays::kNoDevice, "CNoDevicePage"}, {Overlays::kError, "CErrorPage"}};
        for (const auto& [selector, overlay] : overlays)
            QTest::newRow(overlay) << selector << QString::fromLatin1(overlay);
    }
    void escapeClosesOverlays() {
        QFETCH(int, selector);
        QFETCH(QString, overlay);
        GoTo(2);
        QVERIFY(KeyboardWalk::TabTo(Page(), "next"));
        QWidget* before = QApplication::focusWidget();
        ModalScript script;
        bool closed = false;
        script.Then(overlay, [&](QWidget* w) {
            QTest::qWaitFor([w] { return HoldsFocus(w); }, 2000);
            closed = KeyCloses(w, Qt::Key_Escape);
        });
        const int got = Page()->RunOverlay(selector);
        QVERIFY(script.Done());
        QVERIFY(closed);
        QCOMPARE(got, 2);
        QTRY_COMPARE(QApplication::focusWidget(), before);
        QVERIFY(PageIs("CRequirementDlg") && m_c->isVisible());
    }

    // An alert opens with its default button focused (CANCEL before a format, OK where no
    // drive was found, Close on an error), so Enter answers it.
    void alertsOpenOnTheirDefault_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("focused");
        QTest::addColumn<int>("result");
        QTest::newRow("format warning") << 0 << "cancel" << 2;
        QTest::newRow("no drive") << 1 << "ok" << 1;
        QTest::newRow("error") << 2 << "close" << 2;
    }
    void alertsOpenOnTheirDefault() {
        QFETCH(int, which);
        QFETCH(QString, focused);
        QFETCH(int, result);
        GoTo(2);
        ModalScript script;
        QString seen;
        script.Then(which == 2 ? "CErrorPage" : "CAlarmDisplayPage", [&](QWidget* w) {
            QTest::qWaitFor([w] { return HoldsFocus(w) && QApplication::focusWidget() != w; }, 2000);
            seen = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
            KeyCloses(w, Qt::Key_Return);
        });
        const int got = Page()->RunOverlay(which == 2 ? Overlays::Error(QStringLiteral("Failed"))
                                                      : Overlays::Alarm(which, which == 1 ? 0 : 1));
        QVERIFY(script.Done());
        QCOMPARE(seen, focused);
        QCOMPARE(got, result);
    }

    // The recorder list: Tab rings it on its first row, the arrows move the row, Space
    // chooses it as a click on its ring does.
    void recorderListWithTheKeys() {
        ControlTestPage page;
        auto* list = new CNvrListCtrl(&page);
        list->setGeometry(CWizardPage::kNextLeft - 400, 200, 688, 192);
        for (int i = 0; i < 3; ++i)
            list->AddRecorder(QStringLiteral("192.0.2.%1").arg(20 + i), QStringLiteral("00:1b:7e:00:00:%1").arg(i));
        page.show();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        page.setFocus();
        QCoreApplication::processEvents();
        const QImage plain = list->grab().toImage();
        Press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(list));
        QCOMPARE(list->CurrentRow(), 0);
        QVERIFY2(list->grab().toImage() != plain, "no focus ring");

        Press(Qt::Key_Down);
        Press(Qt::Key_Down);
        Press(Qt::Key_Down); // no row below the last
        QCOMPARE(list->CurrentRow(), 2);
        Press(Qt::Key_Up);
        Press(Qt::Key_Space);
        QCOMPARE(page.Take(), (std::vector<PostedMessage>{{WM_NVR_ROW_SELECTED, 1, 0}}));
        QCOMPARE(list->SelectedRow(), 1);
        Press(Qt::Key_Home);
        QCOMPARE(list->CurrentRow(), 0);
        Press(Qt::Key_End);
        QCOMPARE(list->CurrentRow(), 2);
        Press(Qt::Key_Left); // one cell acts in a recorder's row: the ring
        Press(Qt::Key_Space);
        QCOMPARE(page.Take(), (std::vector<PostedMessage>{{WM_NVR_ROW_SELECTED, 2, 0}}));
        QCOMPARE(list->SelectedRow(), 2);
    }

    // The camera list: Space ticks the current row as a click on its tick box does; Right
    // goes to the camera icon of a row that has one, where Space asks for the preview.
    void cameraListWithTheKeys() {
        ControlTestPage page;
        auto* list = new CCamListCtrl(&page);
        list->setGeometry(80, 200, 666, 195);
        list->AddCamera(QStringLiteral("Cam A"), QStringLiteral("192.0.2.40"));
        list->AddCamera(QStringLiteral("Cam B"), QStringLiteral("192.0.2.41"));
        list->SetRowState(1, true, true, false);
        page.show();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        page.setFocus();
        Press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(list));

        Press(Qt::Key_Right); // row 0 has no icon: the tick box stays current
        Press(Qt::Key_Space);
        QCOMPARE(page.Take(), (std::vector<PostedMessage>{{WM_CAM_CHECK_CLICK, 0, 0}}));
        Press(Qt::Key_Down);
        const QImage onTick = list->grab().toImage();
        Press(Qt::Key_Space);
        QCOMPARE(page.Take(), (std::vector<PostedMessage>{{WM_CAM_UNCHECK_CLICK, 1, 0}}));
        Press(Qt::Key_Right);
        QCOMPARE(list->CurrentColumn(), int(CCamListCtrl::kIconColumn));
        QVERIFY2(list->grab().toImage() != onTick, "the icon is not marked");
        Press(Qt::Key_Space);
        QCOMPARE(page.Take(), (std::vector<PostedMessage>{{WM_PAGE_OVERLAY, Overlays::kPreview, 1}}));
        Press(Qt::Key_Left);
        QCOMPARE(list->CurrentColumn(), int(CCamListCtrl::kTickColumn));
    }

    // The sign-up form tabs column by column, and Enter in a sign-in field presses Next
    // (whose check marks the empty e-mail) without leaving the page.
    void signUpFormInReadingOrder() {
        // A recorder that offers the service (nothing is asked of the portal here: the form
        // is refused before any request).
        m_c->Context().Cloud() =
            CloudTexts::FromPortalText(QStringLiteral("0&1&192.0.2.80&20&001B7E000026&VQR-7410&http://192.0.2.20/"));
        m_c->ShowPage(PAGE_CLOUD);
        QTRY_VERIFY(PageIs("COrbnestServiceDlg"));
        auto* page = qobject_cast<COrbnestServiceDlg*>(m_c->CurrentPage());
        QVERIFY(KeyboardWalk::TabTo(page, "option2"));
        Press(Qt::Key_Space);
        QTRY_VERIFY(page->findChild<QWidget*>("firstName")->isVisible());
        page->setFocus();
        QStringList fields;
        for (const Stop& s : KeyboardWalk::Round(page))
            if (qobject_cast<QLineEdit*>(s.widget)) fields << s.widget->objectName();
        QCOMPARE(fields, (QStringList{"email", "password", "confirm", "firstName", "lastName"}));

        QVERIFY(KeyboardWalk::TabTo(page, "option1"));
        Press(Qt::Key_Space);
        QTRY_VERIFY(!page->findChild<QWidget*>("firstName")->isVisible());
        QVERIFY(KeyboardWalk::TabTo(page, "email"));
        Press(Qt::Key_Return);
        QTRY_VERIFY(page->IsMarked(COrbnestServiceDlg::IDC_EMAIL));
        QVERIFY(PageIs("COrbnestServiceDlg"));
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("email"));
    }

    // The summary is read line by line: a Tab stop with a ring on its current line, moved
    // by the arrows, each line a title or a label with its value.
    void summaryReadLineByLine() {
        m_c->Context().State().recorderAddress = QStringLiteral("192.0.2.20");
        m_c->ShowPage(PAGE_SUMMARY);
        QTRY_VERIFY(PageIs("CSummaryDlg"));
        QWidget* page = m_c->CurrentPage();
        auto* table = page->findChild<CSummaryTable*>();
        QVERIFY(table);
        QVERIFY(KeyboardWalk::TabTo(page, "summaryTable"));
        QCOMPARE(table->CurrentLine(), 0);
        QCOMPARE(table->LineText(0), QStringLiteral("NVR"));
        Press(Qt::Key_Down);
        QCOMPARE(table->LineText(table->CurrentLine()), QStringLiteral("IP Address: 192.0.2.20"));
        const QImage first = table->grab().toImage();
        Press(Qt::Key_End);
        QCOMPARE(table->CurrentLine(), table->LineCount() - 1);
        QCOMPARE(table->LineText(table->CurrentLine()), QStringLiteral("No cameras were added."));
        QVERIFY2(table->grab().toImage() != first, "the ring did not move");
        Press(Qt::Key_Home);
        QCOMPARE(table->CurrentLine(), 0);
        QVERIFY(PageIs("CSummaryDlg"));
    }
};

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
