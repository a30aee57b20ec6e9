// The first six pages and every overlay with the keyboard alone: Tab and Shift+Tab reach
// every control in reading order with a ring drawn in the skin, Space presses what has
// the focus, the arrows work the language list and the footer menus, Enter and Escape
// close nothing, and an overlay takes the focus when it opens and gives it back when it
// closes.

#include "CComboBoxList.h"
#include "CComboBoxList2.h"
#include "CDirivComboBox.h"
#include "CHomeDlg.h"
#include "CInterDialog.h"
#include "CLinkMenu.h"
#include "CWizardPage.h"
#include "Folders.h"
#include "KeyboardWalk.h"
#include "LanguageCatalog.h"
#include "ModalScript.h"
#include "Overlays.h"
#include "PageTable.h"
#include "Shell.h"
#include "WizardFooter.h"

#include <QApplication>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

using KeyboardWalk::Press;
using KeyboardWalk::Stop;

namespace {
QStringList Names(const QList<Stop>& stops) {
    QStringList names;
    for (const Stop& s : stops)
        names << KeyboardWalk::Describe(s);
    return names;
}

// A window walked with Tab and Shift+Tab from the window itself: what is wrong with it.
// unchanged says whether the window is still as it was (Enter and Escape are pressed at
// every stop).
QStringList CheckRound(QWidget* window, const std::function<bool()>& unchanged) {
    QStringList problems;
    window->setFocus(Qt::OtherFocusReason);
    QList<QImage> ringed;
    const QList<Stop> round = KeyboardWalk::Round(window, true, [&](const Stop& s) {
        ringed << s.widget->grab().toImage();
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape})
            Press(key);
        QCoreApplication::processEvents();
        if (!unchanged()) problems << KeyboardWalk::Describe(s) + ": Enter or Escape changed the window";
        if (!(KeyboardWalk::Focused() == s))
            problems << KeyboardWalk::Describe(s) + ": Enter or Escape moved the focus";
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
            hadFocus = QTest::qWaitFor([w] { return QApplication::focusWidget() == w; }, 2000);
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
                page, [&] { return m_c->CurrentPage() == page && !Overlays::Current(); });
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
    // order with a ring, Enter and Escape leave it open, Space on a button ends it with
    // that button's answer, and the focus goes back to the page's control that had it.
    void overlaysWithTheKeyboardAlone_data() {
        QTest::addColumn<int>("selector");
        QTest::addColumn<QString>("overlay");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("result");
        QTest::newRow("about") << 1 << "CAboutPage"
                               << "close" << 2;
        QTest::newRow("LED help, through reset") << 2 << "CLEDRedPage"
                                                 << "resetLink" << 1;
        QTest::newRow("LED help, close box") << 2 << "CLEDRedPage"
                                             << "closeBox" << 2;
        QTest::newRow("reset, RESET") << 3 << "CResetPage"
                                      << "reset" << 1;
        QTest::newRow("reset, close box") << 3 << "CResetPage"
                                          << "closeBox" << 2;
        QTest::newRow("MAC label") << 4 << "CMacDisplayPage"
                                   << "closeBox" << 2;
        QTest::newRow("alarm, OK") << 5 << "CAlarmDisplayPage"
                                   << "ok" << 1;
        QTest::newRow("alarm, CANCEL") << 5 << "CAlarmDisplayPage"
                                       << "cancel" << 2;
        QTest::newRow("install camera") << 6 << "CInstallCamPage"
                                        << "closeBox" << 2;
        QTest::newRow("terms") << 9 << "CTermPage"
                               << "close" << 2;
        QTest::newRow("net alarm, SKIP") << 12 << "CNetAlarmPage"
                                         << "skip" << 1;
        QTest::newRow("net alarm, RETRY") << 12 << "CNetAlarmPage"
                                          << "retry" << 2;
        QTest::newRow("no device") << 13 << "CNoDevicePage"
                                   << "closeBox" << 2;
        QTest::newRow("error") << 14 << "CErrorPage"
                               << "close" << 2;
    }
    void overlaysWithTheKeyboardAlone() {
        QFETCH(int, selector);
        QFETCH(QString, overlay);
        QFETCH(QString, button);
        QFETCH(int, result);
        GoTo(2);
        QVERIFY(KeyboardWalk::TabTo(Page(), "next"));
        QWidget* before = QApplication::focusWidget();

        ModalScript script;
        QStringList problems;
        const auto walk = [&](const QString& name, const QString& press) {
            script.Then(name, [&, name, press](QWidget* w) {
                if (!QTest::qWaitFor([w] { return QApplication::focusWidget() == w; }, 2000))
                    problems << name + QStringLiteral(": does not hold the focus when it opens");
                problems << CheckRound(w, [w] { return Overlays::Current() == w; });
                if (KeyboardWalk::TabTo(w, press)) {
                    // Pressed once this step has returned: a nested overlay it opens runs
                    // its own modal loop, in which the script must act again.
                    QTimer::singleShot(0, [] { Press(Qt::Key_Space); });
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
};

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
