// The skinned controls on the offscreen platform, driven with the mouse and keys the
// way a user would: what they show in each state and what they post to their page.

#include "CBaseStatic2.h"
#include "CComboBoxList2.h"
#include "CDirivButton.h"
#include "CDirivComboBox.h"
#include "CGroupImageBox.h"
#include "CIconButton.h"
#include "CImageButton.h"
#include "CLinkStatic.h"
#include "CListCtrlVScrollbar.h"
#include "CLoadingStatic.h"
#include "CMyEditCtrl2.h"
#include "CPageIndicator.h"
#include "CTitleStatic.h"
#include "ControlTestPage.h"
#include "FocusPath.h"
#include "Shell.h"
#include "Skin.h"
#include "SkinFont.h"
#include "TextFlow.h"

#include <QApplication>
#include <QClipboard>
#include <QListWidget>
#include <QScreen>
#include <QScrollBar>
#include <QKeyEvent>
#include <QTest>

using Messages = std::vector<PostedMessage>;

namespace {
QImage Solid(QColor c) {
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(c);
    return image;
}

bool Near(QColor a, QColor b, int tolerance = 3) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

#define QCOMPARE_COLOR(actual, expected)                                                                     \
    QVERIFY2(Near(actual, expected),                                                                         \
             qPrintable(QStringLiteral("%1 is not %2").arg((actual).name(), (expected).name())))

const QColor kNormal(200, 0, 0), kHover(0, 160, 0), kPressed(0, 0, 200), kDisabled(90, 90, 90);
} // namespace

class TestControls : public QObject {
    Q_OBJECT
    std::unique_ptr<ControlTestPage> m_page;

    void ShowPage(QColor background = Qt::white) {
        m_page = std::make_unique<ControlTestPage>(background);
        m_page->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    }
    CDirivButton* StateButton(int id, QRect geometry) {
        auto* b = new CDirivButton(m_page.get(), id);
        b->setGeometry(geometry);
        b->SetImage(CDirivButton::kStateNormal, Solid(kNormal));
        b->SetImage(CDirivButton::kStateHover, Solid(kHover));
        b->SetImage(CDirivButton::kStatePressed, Solid(kPressed));
        b->SetImage(CDirivButton::kStateDisabled, Solid(kDisabled));
        b->show();
        return b;
    }

    // The welcome page's language choice with items "Language 0" ... on the page.
    CDirivComboBox* LanguageCombo(int count) {
        auto* combo = new CDirivComboBox(m_page.get(), 1020);
        combo->setGeometry(552, 290, 188, 32);
        QStringList items;
        for (int i = 0; i < count; ++i)
            items << QStringLiteral("Language %1").arg(i);
        combo->SetItems(items);
        combo->SetSelected(0);
        combo->show();
        return combo;
    }
    // A combo box of twelve items where the welcome page has its language list.
    CDirivComboBox* TwelveItems() {
        CDirivComboBox* combo = LanguageCombo(12);
        combo->SetSelected(-1); // nothing chosen yet
        return combo;
    }

private slots:
    void cleanup() {
        m_page.reset();
        Shell::SetOpener({});
    }

    // Each state shows its own picture; the click reaches the page with the button's id
    // only when the release is over the button.
    void buttonStatesFollowThePointer() {
        ShowPage();
        CDirivButton* b = StateButton(1002, QRect(448, 536, 110, 43));
        const QPoint c(55, 21);
        QCOMPARE_COLOR(m_page->PixelOf(b, c), kNormal);

        QTest::mouseMove(b, c);
        QTRY_VERIFY(b->IsHovering());
        QCOMPARE_COLOR(m_page->PixelOf(b, c), kHover);
        QTest::mouseMove(m_page.get(), QPoint(10, 10));
        QTRY_VERIFY(!b->IsHovering());
        QCOMPARE_COLOR(m_page->PixelOf(b, c), kNormal);

        QTest::mouseMove(b, c);
        QTest::mousePress(b, Qt::LeftButton, {}, c);
        QCOMPARE_COLOR(m_page->PixelOf(b, c), kPressed);
        QTest::mouseRelease(b, Qt::LeftButton, {}, c);
        QCOMPARE_COLOR(m_page->PixelOf(b, c), kHover);
        QCOMPARE(m_page->Take(), (Messages{{WM_COMMAND, 1002, BN_CLICKED}}));

        // Pressed, then dragged off: the pressed look goes and the release clicks nothing.
        QTest::mousePress(b, Qt::LeftButton, {}, c);
        QTest::mouseMove(b, QPoint(200, 21));
        QCOMPARE_COLOR(m_page->PixelOf(b, c), kNormal);
        QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(200, 21));
        QVERIFY(m_page->Take().empty());

        b->SetDisabled(true);
        QCOMPARE_COLOR(m_page->PixelOf(b, c), kDisabled);
        QTest::mouseClick(b, Qt::LeftButton, {}, c);
        QVERIFY(m_page->Take().empty());
        // Without a picture of its own, disabled shows the normal one half transparent.
        b->SetImage(CDirivButton::kStateDisabled, QImage());
        QCOMPARE_COLOR(m_page->PixelOf(b, c), QColor(228, 128, 128));

        // Checked, or pushed by the page, it keeps the pressed look whatever the pointer does.
        b->SetDisabled(false);
        b->SetChecked(true);
        QCOMPARE_COLOR(m_page->PixelOf(b, c), kPressed);
        QTest::mouseMove(b, c);
        QCOMPARE_COLOR(m_page->PixelOf(b, c), kPressed);
        QTest::mouseMove(m_page.get(), QPoint(10, 10));
        QCOMPARE_COLOR(m_page->PixelOf(b, c), kPressed);
        b->SetChecked(false);
        b->SetPushed(true);
        QCOMPARE_COLOR(m_page->PixelOf(b, c), kPressed);
        QCOMPARE(b->cursor().shape(), Qt::PointingHandCursor);
    }

    // A missing picture leaves the button its caption over the page, without a crash;
    // the gradient face needs no picture.
    void buttonWithoutPictures() {
        ShowPage(QColor(10, 60, 10));
        auto* b = new CDirivButton(m_page.get(), 7);
        b->setGeometry(10, 10, 120, 40);
        QVERIFY(!b->LoadImages(99990, 99991, 99992, 99993));
        b->show();
        QCOMPARE_COLOR(m_page->PixelOf(b, QPoint(3, 3)), QColor(10, 60, 10));
        b->SetStyle(CDirivButton::kStyleGradient);
        QTest::mouseMove(b, QPoint(60, 20));
        QTest::mouseMove(m_page.get(), QPoint(800, 600));
        QTRY_VERIFY(!b->IsHovering());
        QCOMPARE_COLOR(m_page->PixelOf(b, QPoint(60, 0)), Skin::kButtonTop);
        QCOMPARE_COLOR(m_page->PixelOf(b, QPoint(60, 39)), Skin::kButtonBottom);
    }

    // Three option buttons keep exactly one checked and post the chosen value once; a
    // second group on the same page is left alone; toggles post 4 (icon buttons nothing).
    void radioGroupAndToggles() {
        ShowPage();
        std::vector<CDirivButton*> options;
        for (int v = 1; v <= 3; ++v) {
            CDirivButton* b =
                v == 2 ? new CIconButton(m_page.get(), 1100 + v) : new CDirivButton(m_page.get(), 1100 + v);
            b->setGeometry(20, 40 * v, 200, 30);
            b->SetGroupMode(true, v);
            b->show();
            options.push_back(b);
        }
        // Other controls beside the group are not buttons and stay untouched.
        auto* heading = new CTitleStatic(m_page.get());
        heading->SetText("Options");
        auto* other = new CDirivButton(m_page.get(), 1200);
        other->setGeometry(300, 40, 100, 30);
        other->SetGroupMode(true, 7, 1);
        other->SetChecked(true);
        other->show();
        auto checked = [&] {
            QList<bool> c;
            for (CDirivButton* b : options)
                c << b->IsChecked();
            return c;
        };
        options[0]->SetChecked(true);
        QCOMPARE(checked(), (QList<bool>{true, false, false}));

        QTest::mouseClick(options[1], Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(checked(), (QList<bool>{false, true, false}));
        QCOMPARE(m_page->Take(), (Messages{{WM_BUTTON_SELECTED, 2, 0}, {WM_COMMAND, 1102, BN_CLICKED}}));
        // The checked one ignores further clicks.
        QTest::mouseClick(options[1], Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(checked(), (QList<bool>{false, true, false}));
        QCOMPARE(m_page->Take(), (Messages{{WM_COMMAND, 1102, BN_CLICKED}}));
        QTest::mouseClick(options[2], Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(checked(), (QList<bool>{false, false, true}));
        QCOMPARE(m_page->Take(), (Messages{{WM_BUTTON_SELECTED, 3, 0}, {WM_COMMAND, 1103, BN_CLICKED}}));
        QVERIFY(other->IsChecked());
        QCOMPARE(heading->Text(), QString("Options"));

        const auto toggle = [&](CDirivButton* b, int y) {
            b->setGeometry(20, y, 30, 30);
            b->SetGroupMode(false);
            b->SetToggleNotify(true);
            b->show();
            return b;
        };
        CDirivButton* terms = toggle(new CDirivButton(m_page.get(), 1300), 200);
        QTest::mouseClick(terms, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(terms->IsChecked());
        QTest::mouseClick(terms, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(!terms->IsChecked());
        QCOMPARE(m_page->Take(), (Messages{{WM_BUTTON_SELECTED, kToggleSelected, 0},
                                           {WM_COMMAND, 1300, BN_CLICKED},
                                           {WM_BUTTON_SELECTED, kToggleSelected, 0},
                                           {WM_COMMAND, 1300, BN_CLICKED}}));

        CDirivButton* box = toggle(new CIconButton(m_page.get(), 1301), 240);
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(box->IsChecked());
        QCOMPARE(m_page->Take(), (Messages{{WM_COMMAND, 1301, BN_CLICKED}}));
    }

    // The language choice: the list opens under the face, a picked row becomes the
    // face's item and reaches the page; rows scrolled away count in the index.
    void comboBoxPostsThePick() {
        ShowPage();
        CDirivComboBox* combo = TwelveItems();
        combo->SetSelected(0);

        QTest::mouseClick(combo, Qt::LeftButton, {}, QPoint(20, 16));
        QTRY_VERIFY(combo->IsListOpen());
        CComboBoxList* list = combo->List();
        QCOMPARE(list->width(), combo->width());
        QVERIFY(list->geometry().top() >= combo->mapToGlobal(QPoint(0, combo->height())).y());
        const auto rowPoint = [&list](int visibleRow) { return list->VisibleRowRect(visibleRow).center(); };
        QTest::mouseMove(list, rowPoint(2));
        QCOMPARE(list->HoverRow(), 2);
        QTest::mouseClick(list, Qt::LeftButton, {}, rowPoint(2));
        QCOMPARE(m_page->Take(), (Messages{{WM_COMBO_SELECT, 2, 0}}));
        QCOMPARE(combo->Selected(), 2);
        QVERIFY(!combo->IsListOpen());

        combo->OpenList();
        list = combo->List();
        QWheelEvent wheel(QPointF(40, 40), list->mapToGlobal(QPointF(40, 40)), {}, QPoint(0, -360),
                          Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QApplication::sendEvent(list, &wheel);
        const int first = list->FirstRow();
        QVERIFY(first > 0);
        QTest::mouseClick(list, Qt::LeftButton, {}, rowPoint(1));
        QCOMPARE(m_page->Take(), (Messages{{WM_COMBO_SELECT, first + 1, 0}}));
        QCOMPARE(combo->Selected(), first + 1);

        // Closed without a pick: nothing reaches the page and the choice stays.
        combo->OpenList();
        QTest::keyClick(combo->List(), Qt::Key_Escape);
        QTRY_VERIFY(!combo->IsListOpen());
        QVERIFY(m_page->Take().empty());
        QCOMPARE(combo->Selected(), first + 1);
    }

    // The language list under a pointer that rests: a row under it never moves away, so
    // a click picks what was pointed at, also after a wheel scroll. Only the thin strips
    // at the edges scroll, after a short delay, and stop when the pointer leaves them.
    // The face drops its hover border once the list has closed away from it.
    void listScrollsOnlyFromItsStrips() {
        ShowPage();
        CDirivComboBox* combo = LanguageCombo(22);
        CComboBoxList* list = nullptr;
        const auto open = [&] {
            combo->OpenList();
            list = combo->List();
            QTRY_VERIFY(list->isVisible());
            QVERIFY(list->HasScrollStrips());
        };
        const auto pickAt = [&](QPoint at, int expected) {
            QTest::mouseClick(list, Qt::LeftButton, {}, at);
            QCOMPARE(m_page->Take(), (Messages{{WM_COMBO_SELECT, WPARAM(expected), 0}}));
            QVERIFY(!combo->IsListOpen());
        };
        const int wait = 4 * CDropList::kScrollStepMs + CDropList::kScrollDelayMs;

        // Resting on the last and on the first visible row.
        for (int visible : {7, 0}) {
            open();
            const int first = list->FirstRow();
            const QPoint at = list->VisibleRowRect(visible).center();
            QTest::mouseMove(list, at);
            QTest::qWait(wait);
            QCOMPARE(list->FirstRow(), first);
            QCOMPARE(list->HoverRow(), first + visible);
            pickAt(at, first + visible);
        }

        // A wheel scroll, then the pointer enters the top row and rests there.
        combo->SetSelected(0);
        open();
        QWheelEvent wheel(QPointF(40, 60), list->mapToGlobal(QPointF(40, 60)), {}, QPoint(0, -360),
                          Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QApplication::sendEvent(list, &wheel);
        const int scrolled = list->FirstRow();
        QCOMPARE(scrolled, 3);
        const QPoint top = list->VisibleRowRect(0).center();
        QTest::mouseMove(list, top);
        QTest::qWait(wait);
        QCOMPARE(list->FirstRow(), scrolled);
        pickAt(top, scrolled);

        // The bottom strip: nothing moves at once, then a row at a time while the pointer
        // stays; back on a row it stops, and the click takes the row under it then.
        combo->SetSelected(0);
        open();
        QCOMPARE(list->FirstRow(), 0);
        QTest::mouseMove(list, list->ScrollStripRect(true).center());
        QCOMPARE(list->HoverRow(), -1);
        QTest::qWait(CDropList::kScrollDelayMs / 2);
        QCOMPARE(list->FirstRow(), 0);
        QTRY_VERIFY(list->FirstRow() >= 2);
        const QPoint row = list->VisibleRowRect(4).center();
        QTest::mouseMove(list, row);
        const int stopped = list->FirstRow();
        QTest::qWait(wait);
        QCOMPARE(list->FirstRow(), stopped);
        // A click in a strip picks nothing and leaves the list open.
        QTest::mouseClick(list, Qt::LeftButton, {}, list->ScrollStripRect(false).center());
        QVERIFY(list->isVisible());
        QVERIFY(m_page->Take().empty());
        pickAt(row, stopped + 4);

        // The hover border follows the pointer, also when the list closed while it had
        // the pointer: off when that happened away from the face, on over it.
        const QPoint onFace = combo->mapToGlobal(QPoint(20, 16));
        QCursor::setPos(onFace);
        QEnterEvent enter(QPointF(20, 16), QPointF(20, 16), QPointF(onFace));
        QApplication::sendEvent(combo, &enter);
        QVERIFY(combo->IsHover());
        for (bool away : {true, false}) {
            open();
            QCursor::setPos(away ? m_page->mapToGlobal(QPoint(100, 100)) : onFace);
            QTest::keyClick(list, Qt::Key_Escape);
            QTRY_VERIFY(!combo->IsListOpen());
            QCOMPARE(combo->IsHover(), !away);
        }
    }

    // Space presses the control that has the focus, as a click does: a button on the key's
    // release (pressed while held), a radio button checks, links post their message; Enter
    // presses at once, Escape nothing. Controls that do nothing are no Tab stops.
    void spacePressesTheFocusedControl() {
        ShowPage();
        CDirivButton* button = StateButton(1002, QRect(10, 10, 120, 43));
        auto* radio = new CIconButton(m_page.get(), 1100);
        radio->SetGroupMode(true, 2);
        radio->SetCaption("Sign in");
        radio->setGeometry(10, 70, 120, 30);
        auto* link = new CLinkStatic(m_page.get(), 1201);
        link->SetText("How to reset");
        link->SetOverlaySelector(3);
        link->setGeometry(10, 110, 200, 20);
        auto* title = new CTitleStatic(m_page.get(), 1029);
        title->SetText("Title");
        title->setGeometry(10, 140, 200, 30);
        for (QWidget* w : std::initializer_list<QWidget*>{radio, link, title})
            w->show();
        QVERIFY(!title->IsTabStop());
        title->SetClickable(true);
        QVERIFY(title->IsTabStop() && button->IsTabStop() && link->IsTabStop());

        button->setFocus(Qt::TabFocusReason);
        QTest::keyPress(button, Qt::Key_Space);
        QCOMPARE(button->DrawState(), int(CDirivButton::kStatePressed));
        QVERIFY(m_page->Take().empty());
        QTest::keyRelease(button, Qt::Key_Space);
        QCOMPARE(m_page->Take(), (Messages{{WM_COMMAND, 1002, BN_CLICKED}}));
        QCOMPARE(button->DrawState(), int(CDirivButton::kStateNormal));
        QTest::keyClick(button, Qt::Key_Escape);
        QVERIFY(m_page->Take().empty());
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
            QTest::keyClick(button, key);
            QCOMPARE(m_page->Take(), (Messages{{WM_COMMAND, 1002, BN_CLICKED}}));
        }
        // A held Enter's repeats press nothing more.
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
        QCoreApplication::sendEvent(button, &repeat);
        QVERIFY(m_page->Take().empty());

        radio->setFocus(Qt::TabFocusReason);
        QTest::keyClick(radio, Qt::Key_Space);
        QVERIFY(radio->IsChecked());
        QCOMPARE(m_page->Take(), (Messages{{WM_BUTTON_SELECTED, 2, 0}, {WM_COMMAND, 1100, BN_CLICKED}}));

        link->setFocus(Qt::TabFocusReason);
        QTest::keyClick(link, Qt::Key_Space);
        QCOMPARE(m_page->Take(), (Messages{{WM_PAGE_OVERLAY, 3, 0}}));
        link->SetOverlaySelector(-1);
        QVERIFY(!link->IsTabStop());

        title->setFocus(Qt::TabFocusReason);
        QTest::keyClick(title, Qt::Key_Space);
        QCOMPARE(m_page->Take(), (Messages{{WM_LINK_CLICKED, 0, 0}}));

        // A disabled button neither stops Tab nor presses.
        button->SetDisabled(true);
        QTest::keyClick(button, Qt::Key_Space);
        QVERIFY(m_page->Take().empty());
    }

    // The focus ring: a deep accent line along the edge, a white line inside it, only
    // while the control has the focus.
    void focusRing() {
        ShowPage();
        CDirivButton* button = StateButton(1002, QRect(10, 10, 120, 43));
        auto* other = StateButton(1003, QRect(200, 10, 120, 43));
        QCOMPARE_COLOR(m_page->PixelOf(button, QPoint(1, 21)), kNormal);
        button->setFocus(Qt::TabFocusReason);
        QCOMPARE_COLOR(m_page->PixelOf(button, QPoint(1, 21)), Skin::kFocusRing);
        QCOMPARE_COLOR(m_page->PixelOf(button, QPoint(60, 1)), Skin::kFocusRing);
        QVERIFY(m_page->PixelOf(button, QPoint(2, 21)).lightness() > 200);
        QCOMPARE_COLOR(m_page->PixelOf(button, QPoint(60, 21)), kNormal);
        other->setFocus(Qt::TabFocusReason);
        QCOMPARE_COLOR(m_page->PixelOf(button, QPoint(1, 21)), kNormal);
        QCOMPARE_COLOR(m_page->PixelOf(other, QPoint(1, 21)), Skin::kFocusRing);
    }

    // Tab stops in reading order: by lines from the top, left to right in a line, whatever
    // order the controls were made in; a named order takes the place of its first control;
    // the focus goes round the end both ways.
    void focusPathReadsInLines() {
        ShowPage();
        const auto make = [&](const char* name, QRect r) {
            auto* b = StateButton(0, r);
            b->setObjectName(name);
            return b;
        };
        // Made out of order; "left" and "right" share a line though their tops differ.
        make("bottom", QRect(10, 500, 100, 40));
        auto* right = make("right", QRect(400, 205, 100, 40));
        make("top", QRect(700, 10, 30, 30));
        auto* left = make("left", QRect(10, 200, 100, 30));
        make("hidden", QRect(10, 100, 10, 10))->hide();
        make("disabled", QRect(10, 120, 10, 10))->SetDisabled(true);
        const auto names = [](const QList<QWidget*>& list) {
            QStringList n;
            for (QWidget* w : list)
                n << w->objectName();
            return n;
        };
        QCOMPARE(names(FocusPath::Stops(m_page.get())), (QStringList{"top", "left", "right", "bottom"}));
        QCOMPARE(names(FocusPath::Stops(m_page.get(), {right, left})),
                 (QStringList{"top", "right", "left", "bottom"}));

        m_page->setFocus();
        QStringList visited;
        for (int i = 0; i < 5; ++i) {
            QVERIFY(FocusPath::Step(m_page.get(), true));
            visited << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(visited, (QStringList{"top", "left", "right", "bottom", "top"}));
        QVERIFY(FocusPath::Step(m_page.get(), false));
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("bottom"));
    }

    // The language list from the keyboard: the arrows open it on the current item and
    // move in it, Home and End go to the ends, Enter picks; Escape closes it unpicked.
    void comboBoxKeys() {
        ShowPage();
        CDirivComboBox* combo = TwelveItems();
        combo->SetSelected(3);
        combo->setFocus(Qt::TabFocusReason);
        QTest::keyClick(combo, Qt::Key_Down);
        QTRY_VERIFY(combo->IsListOpen());
        CComboBoxList* list = combo->List();
        QCOMPARE(list->HoverRow(), 3);
        QTest::keyClick(list, Qt::Key_End);
        QCOMPARE(list->HoverRow(), 11);
        QVERIFY(list->FirstRow() + 8 > 11); // scrolled into view
        QTest::keyClick(list, Qt::Key_PageUp);
        QCOMPARE(list->HoverRow(), 4);
        QTest::keyClick(list, Qt::Key_Home);
        QTest::keyClick(list, Qt::Key_Up);
        QCOMPARE(list->HoverRow(), 0);
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(m_page->Take(), (Messages{{WM_COMBO_SELECT, 1, 0}}));
        QTRY_VERIFY(!combo->IsListOpen());

        QTest::keyClick(combo, Qt::Key_Space);
        QTRY_VERIFY(combo->IsListOpen());
        QTest::keyClick(combo->List(), Qt::Key_Down);
        QTest::keyClick(combo->List(), Qt::Key_Escape);
        QTRY_VERIFY(!combo->IsListOpen());
        QVERIFY(m_page->Take().empty());
        QCOMPARE(combo->Selected(), 1);
    }

    // The footer's menu: Enter picks the row under the pointer, with the message its
    // kind asks for; Escape posts the cancel message and picks nothing.
    void footerListKeys() {
        ShowPage();
        auto open = [&] {
            auto* list = new CComboBoxList2(m_page.get());
            list->AddRow("User Manual", 3182, 1);
            list->AddRow("CMS Manual", 3183, 1);
            list->AddRow("Application", 3101, 0);
            list->Popup(m_page->mapToGlobal(QPoint(300, 500)), 160);
            return list;
        };
        CComboBoxList2* list = open();
        const auto row = [&list](int i) { return list->VisibleRowRect(i).center(); };
        QTRY_VERIFY(list->isVisible());
        QTest::keyClick(list, Qt::Key_Return); // nothing under the pointer yet
        QVERIFY(list->isVisible());
        QTest::mouseMove(list, row(1));
        QCOMPARE(list->HoverRow(), 1);
        QTest::keyClick(list, Qt::Key_Return);
        QVERIFY(!list->isVisible());
        QCOMPARE(m_page->Take(), (Messages{{WM_MENU_PICK, 1, 3183}}));
        delete list;

        list = open();
        QTest::mouseClick(list, Qt::LeftButton, {}, row(2));
        QCOMPARE(m_page->Take(), (Messages{{WM_MENU_PICK_PLAIN, 2, 3101}}));
        delete list;

        list = open();
        QTest::mouseMove(list, row(0));
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Escape);
        QVERIFY(!list->isVisible());
        QCOMPARE(m_page->Take(), (Messages{{WM_MENU_CANCEL, 0, 0}}));
        delete list;

        list = open();
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Enter);
        QCOMPARE(m_page->Take(), (Messages{{WM_MENU_PICK, 0, 3182}}));
        delete list;

        // Opened at the foot of the screen, the menu goes above its entry instead.
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        auto* low = new CComboBoxList2(m_page.get());
        low->AddRow("User Manual", 3182, 1);
        low->AddRow("CMS Manual", 3183, 1);
        const QRect entry(screen.left() + 100, screen.bottom() - 30, 120, 20);
        low->SetOpenerRect(entry);
        low->Popup(entry.bottomLeft() + QPoint(0, 2), 160);
        QVERIFY(low->geometry().bottom() < entry.top());
        QVERIFY(screen.contains(low->geometry()));
        delete low;
    }

    // The password field: masked with the round dot, cut at its limit whether typed or
    // pasted, nothing to copy out, and the page hears of changes and of focus loss.
    void passwordEditLimits() {
        ShowPage();
        auto* edit = new CMyEditCtrl2(m_page.get(), 5004);
        edit->setGeometry(300, 200, 240, 30);
        edit->SetPasswordChar(QChar(CMyEditCtrl2::kPasswordChar));
        edit->SetLimitText(31);
        auto* other = new CMyEditCtrl2(m_page.get(), 5005);
        other->setGeometry(300, 250, 240, 30);
        edit->show();
        other->show();
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        m_page->Take();

        QTest::keyClicks(edit, QString(40, QLatin1Char('a')));
        QCOMPARE(edit->text(), QString(31, QLatin1Char('a')));
        QCOMPARE(edit->displayText(), QString(31, QChar(CMyEditCtrl2::kPasswordChar)));
        const Messages typed = m_page->Take();
        QCOMPARE(typed.size(), size_t(31));
        QCOMPARE(typed.front(), (PostedMessage{WM_COMMAND, 5004, EN_CHANGE}));

        QApplication::clipboard()->setText("before");
        edit->selectAll();
        edit->copy();
        QCOMPARE(QApplication::clipboard()->text(), QString("before"));
        edit->cut();
        QCOMPARE(QApplication::clipboard()->text(), QString("before"));

        edit->clear();
        QApplication::clipboard()->setText(QString(20, QLatin1Char('x')) + QString(20, QLatin1Char('y')));
        edit->paste();
        QCOMPARE(edit->text(), QString(20, QLatin1Char('x')) + QString(11, QLatin1Char('y')));

        m_page->Take();
        other->setFocus();
        QTRY_VERIFY(other->hasFocus());
        const Messages focus = m_page->Take();
        QVERIFY(std::find(focus.begin(), focus.end(), PostedMessage{WM_COMMAND, 5004, EN_KILLFOCUS}) !=
                focus.end());

        edit->SetPasswordChar(QChar());
        QCOMPARE(edit->displayText(), edit->text());
    }

    void pageIndicatorSteps_data() {
        QTest::addColumn<int>("dots");
        QTest::addColumn<int>("filled");
        QTest::newRow("start") << 5 << 0;
        QTest::newRow("middle") << 5 << 2;
        QTest::newRow("done") << 5 << 5;
        QTest::newRow("more filled than dots") << 4 << 9;
        QTest::newRow("negative filled") << 3 << -1;
        QTest::newRow("one dot") << 1 << 1;
        QTest::newRow("no dots") << 0 << 0;
    }
    void pageIndicatorSteps() {
        QFETCH(int, dots);
        QFETCH(int, filled);
        const QColor back(10, 60, 10);
        ShowPage(back);
        auto* indicator = new CPageIndicator(m_page.get());
        indicator->SetDotGeometry(6, 8);
        indicator->SetSteps(dots, filled);
        indicator->setGeometry(100, 500, 200, 20);
        indicator->show();
        for (int i = 0; i < std::max(dots, 1) + 1; ++i) {
            const QRectF dot = indicator->DotRect(i);
            const QPoint centre = dot.center().toPoint();
            const QPoint rim(int(dot.left()) + 1, centre.y());
            if (i >= dots) {
                QCOMPARE_COLOR(m_page->PixelOf(indicator, centre), back);
            } else if (i < filled) {
                QCOMPARE_COLOR(m_page->PixelOf(indicator, centre), Skin::kDot);
            } else {
                QCOMPARE_COLOR(m_page->PixelOf(indicator, centre), QColor(Qt::white));
                QVERIFY(Near(m_page->PixelOf(indicator, rim), Skin::kDotRing, 60));
            }
            const QPoint between(int(dot.right()) + 4, centre.y());
            QCOMPARE_COLOR(m_page->PixelOf(indicator, between), back);
        }
    }

    // Picture controls: a group shows the slot of its state (nothing for -1), a missing
    // picture leaves the control empty, and the help picture asks for its overlay.
    void pictures() {
        const QColor back(10, 60, 10);
        ShowPage(back);
        auto* group = new CGroupImageBox(m_page.get(), 4055);
        group->setGeometry(140, 180, 600, 150);
        const QColor colours[4] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
        for (int s = 0; s < 4; ++s)
            group->SetImage(s, Solid(colours[s]));
        group->show();
        for (int s = 0; s < 4; ++s) {
            group->SetState(s);
            QCOMPARE_COLOR(m_page->PixelOf(group, QPoint(300, 75)), colours[s]);
        }
        group->SetState(-1);
        QCOMPARE_COLOR(m_page->PixelOf(group, QPoint(300, 75)), back);
        group->SetState(0);
        QVERIFY(!group->LoadImage(0, 99999));
        QCOMPARE_COLOR(m_page->PixelOf(group, QPoint(300, 75)), back);
        QVERIFY(group->LoadImage(0, 9001)); // the test's own picture
        QCOMPARE_COLOR(m_page->PixelOf(group, QPoint(300, 75)), QColor(0, 128, 255));

        auto* help = new CImageButton(m_page.get());
        help->setGeometry(20, 20, 20, 20);
        help->SetOverlaySelector(4);
        help->show();
        QTest::mouseClick(help, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(m_page->Take(), (Messages{{WM_PAGE_OVERLAY, 4, 0}}));
        QCOMPARE(help->cursor().shape(), Qt::PointingHandCursor);
    }

    // Link texts: only their hot area opens the overlay; selector -1 opens nothing;
    // a clickable title posts WM_LINK_CLICKED.
    void linkTexts() {
        ShowPage();
        auto* link = new CLinkStatic(m_page.get(), 1201);
        link->setGeometry(76, 450, 700, 80);
        link->SetText("Can not find your NVR");
        link->SetOverlaySelector(13);
        link->show();
        const QRectF hot = link->HotArea();
        QVERIFY(hot.width() > 50 && hot.right() < 400);
        QTest::mouseClick(link, Qt::LeftButton, {}, hot.center().toPoint());
        QCOMPARE(m_page->Take(), (Messages{{WM_PAGE_OVERLAY, 13, 0}}));
        QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(600, 60));
        QVERIFY(m_page->Take().empty());
        link->SetIconMode(true);
        QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(m_page->Take(), (Messages{{WM_PAGE_OVERLAY, 13, 0}}));
        link->SetOverlaySelector(-1);
        QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(m_page->Take().empty());

        auto* title = new CTitleStatic(m_page.get(), 1029);
        title->setGeometry(72, 68, 606, 38);
        title->SetText("Terms and Conditions");
        title->show();
        QTest::mouseClick(title, Qt::LeftButton, {}, QPoint(10, 19));
        QVERIFY(m_page->Take().empty());
        title->SetClickable(true);
        QTest::mouseClick(title, Qt::LeftButton, {}, QPoint(10, 19));
        QCOMPARE(m_page->Take(), (Messages{{WM_LINK_CLICKED, 0, 0}}));
    }

    // The busy indicator stops by itself at its tick maximum and then draws nothing.
    void loadingStopsAtItsLimit() {
        ShowPage();
        auto* loading = new CLoadingStatic(m_page.get());
        loading->setGeometry(130, 300, 600, 120);
        loading->SetText("Searching device");
        loading->show();
        QCOMPARE(loading->Frame(), -1);
        loading->Start(5, 6);
        QVERIFY(loading->IsRunning());
        QTRY_VERIFY(!loading->IsRunning());
        QCOMPARE(loading->Ticks(), 6);
        QCOMPARE(loading->Frame(), -1);
        const QImage shown = m_page->grab(loading->geometry()).toImage();
        for (int y = 0; y < shown.height(); y += 3)
            for (int x = 0; x < shown.width(); x += 3)
                QCOMPARE(shown.pixelColor(x, y), QColor(Qt::white));
    }

    // The indicator draws its own growing dots: a text that brings an ellipsis or full
    // stops of its own loses them, or the user would read four dots and more.
    void loadingDrawsItsOwnDots_data() {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("kept");
        QTest::newRow("ellipsis") << QStringLiteral("Searching for devices\u2026") << "Searching for devices";
        QTest::newRow("three stops") << "Searching..." << "Searching";
        QTest::newRow("space before") << QStringLiteral("Iskanje naprav \u2026") << "Iskanje naprav";
        QTest::newRow("none") << "Searching" << "Searching";
        QTest::newRow("CJK") << QStringLiteral("\u6b63\u5728\u641c\u5c0b\u2026") << QStringLiteral("\u6b63\u5728\u641c\u5c0b");
    }
    void loadingDrawsItsOwnDots() {
        QFETCH(QString, given);
        QFETCH(QString, kept);
        ShowPage();
        auto* loading = new CLoadingStatic(m_page.get());
        loading->SetText(given);
        QCOMPARE(loading->ReaderName(), kept);
    }

    // The scroll bar beside a list follows it and drives it.
    void listScrollBar() {
        ShowPage();
        auto* list = new QListWidget(m_page.get());
        list->setGeometry(80, 100, 688, 225);
        for (int i = 0; i < 60; ++i)
            list->addItem(QStringLiteral("Camera %1").arg(i));
        auto* bar = new CListCtrlVScrollbar(m_page.get());
        bar->setGeometry(768, 100, CListCtrlVScrollbar::kWidth, 225);
        bar->SetList(list);
        list->show();
        bar->show();
        QTRY_VERIFY(!bar->ThumbRect().isEmpty());
        QCOMPARE(list->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QScrollBar* sb = list->verticalScrollBar();
        QCOMPARE(bar->ThumbRect().top(), 0.0);

        // A click below the thumb pages down; above it pages up.
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(7, 220));
        QCOMPARE(sb->value(), sb->pageStep());
        QVERIFY(bar->ThumbRect().top() > 0);
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(7, 1));
        QCOMPARE(sb->value(), 0);

        // Dragging the thumb to the bottom reaches the end of the list.
        const QPoint grip = bar->ThumbRect().center().toPoint();
        QTest::mousePress(bar, Qt::LeftButton, {}, grip);
        QTest::mouseMove(bar, QPoint(grip.x(), 400));
        QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(grip.x(), 400));
        QCOMPARE(sb->value(), sb->maximum());
        QCOMPARE(qRound(bar->ThumbRect().bottom()), bar->height());
    }

    // Fonts: a family is used only when installed under exactly that name.
    void fontFallback() {
        QCOMPARE(SkinFont::Resolve("No Such Family"), QString("Arial"));
        QVERIFY(SkinFont::IsInstalled("DejaVu Sans"));
        QCOMPARE(SkinFont::Resolve("DejaVu Sans"), QString("DejaVu Sans"));
        QVERIFY(!SkinFont::IsInstalled("dejavu sans"));
        QCOMPARE(SkinFont::Make("No Such Family", 14).family(), QString("Arial"));
        QCOMPARE(SkinFont::Make("Verdana", 14).pixelSize(), 14);
    }

    // Word layout: every piece stays inside the width, also for texts without blanks
    // (Japanese) and for words longer than a line; emphasis and glued punctuation hold.
    void wordLayout_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("lines");
        QTest::newRow("fits on one line") << "Then, tap <br>\"Next\"</br> to format" << 600 << 1;
        QTest::newRow("English wraps")
            << "Select your NVR from the list, then click <br>\"Next\"</br>. If you have multiple NVRs, you "
               "can "
               "identify them by the MAC ID printed on the label on the bottom of the device."
            << 300 << -1;
        QTest::newRow("Japanese wraps between characters")
            << QString::fromUtf8(
                   "一覧からNVRを選択し、<br>\"次へ\"</br>をクリックしてください。複数のNVRがある場合は、"
                   "本体底面のラベルに記載されているMACアドレスで見分けることができます。")
            << 300 << -1;
        QTest::newRow("word longer than a line")
            << "see http://127.0.0.1/a/very/long/path/that/never/ends/here" << 120 << -1;
    }
    void wordLayout() {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(int, lines);
        TextFlowStyle style;
        style.plain = SkinFont::Make("Verdana", 14);
        style.bold = SkinFont::Make("Verdana", 14, true);
        style.width = width;
        const QList<TextWord> words = MarkupWords(text);
        const TextFlow flow = LayoutWords(words, style);
        if (lines > 0)
            QCOMPARE(flow.lineCount, lines);
        else
            QVERIFY(flow.lineCount > 1);
        QString joined, expected;
        for (const TextFlowPiece& p : flow.pieces) {
            QVERIFY2(p.x >= 0 && p.x + p.width <= width + 0.5, qPrintable(p.text));
            joined += p.text;
        }
        for (const TextWord& w : words)
            expected += w.text;
        QCOMPARE(joined, expected);
        // Pieces of one line never overlap.
        for (qsizetype i = 1; i < flow.pieces.size(); ++i)
            if (flow.pieces[i].line == flow.pieces[i - 1].line)
                QVERIFY(flow.pieces[i].x >= flow.pieces[i - 1].x + flow.pieces[i - 1].width - 0.01);
    }

    void wordLayoutDetails() {
        TextFlowStyle style;
        style.plain = SkinFont::Make("Verdana", 14);
        style.bold = SkinFont::Make("Verdana", 14, true);
        style.width = 600;
        const TextFlow flow = LayoutWords(MarkupWords("click <br>\"Next\"</br>. If"), style);
        QCOMPARE(flow.pieces.size(), 4);
        QCOMPARE(flow.pieces[1].text, QString("\"Next\""));
        QCOMPARE(flow.pieces[1].emphasis, 1);
        // The full stop sits right after the bold word; "If" stands apart.
        QCOMPARE(flow.pieces[2].x, flow.pieces[1].x + flow.pieces[1].width);
        QVERIFY(flow.pieces[3].x > flow.pieces[2].x + flow.pieces[2].width + 2);

        style.centred = true;
        const TextFlow centred = LayoutWords(MarkupWords("one two three"), style);
        const qreal left = centred.pieces.first().x;
        const qreal right = centred.pieces.last().x + centred.pieces.last().width;
        QVERIFY(std::abs((left + right) / 2 - 300) < 1);
        // Centred with a leading label: label and words are centred as one line.
        style.firstIndent = 50;
        const TextFlow labelled = LayoutWords(MarkupWords("one two three"), style);
        QCOMPARE(labelled.pieces.first().x, labelled.firstLineShift + 50);
        const qreal end = labelled.pieces.last().x + labelled.pieces.last().width;
        QVERIFY(std::abs((labelled.firstLineShift + end) / 2 - 300) < 1);

        // A leading label pushes the first line in.
        CBaseStatic2 text;
        text.resize(200, 100);
        text.SetFont(14, 0xFF000000);
        text.SetText("one");
        const int oneLine = text.TextHeight();
        text.SetLeadingLabel("Note:");
        QCOMPARE(text.TextHeight(), oneLine);
        text.SetText(QString("word ").repeated(12));
        QVERIFY(text.TextHeight() > oneLine);
    }
};

QTEST_MAIN(TestControls)
#include "tst_controls.moc"
