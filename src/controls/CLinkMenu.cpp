/*
 * Lays out a centred row of link cells, paints each label with a "|" between neighbours, and
 * routes mouse, keyboard and reader activation to each entry's action or to a drop-down list.
 * Entries live in a fixed array filled by Add, which lays the row out again each time; a resize
 * does too. Painting, hit tests, tips and the focus ring all read the cell rects that Relayout
 * stores. Hovering starts a timer whose event shows the wrapped tip. An open drop-down is held in
 * m_pPopup with its entry in m_nMenuEntry, and OnMessage handles its pick and cancel messages.
 */
#include "CLinkMenu.h"

#include "Skin.h"
#include "SkinAccessible.h"
#include "SkinFont.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimerEvent>
#include <QToolTip>

namespace {
// Breaks a tip into lines no wider than width pixels: at blanks where there are any,
// between characters in scripts without blanks.
QString WrapLines(const QString& text, const QFontMetrics& fm, int width) {
    // lines holds the finished lines; line is the one still being built.
    QStringList lines;
    QString line;
    // push adds a piece to the current line, with a blank before it when blank is true. If the
    // joined text would be wider than width, it closes the line and starts a new one with the
    // piece. An empty line always takes the piece, so a piece wider than width still forms a line
    // of its own.
    const auto push = [&](const QString& piece, bool blank) {
        const QString joined =
            line.isEmpty() ? piece : line + (blank ? QStringLiteral(" ") : QString()) + piece;
        if (fm.horizontalAdvance(joined) <= width || line.isEmpty()) {
            line = joined;
        } else {
            lines << line;
            line = piece;
        }
    };
    // Splitting on blanks drops runs of blanks and any at either end, so an empty or all-blank tip
    // gives an empty string.
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (fm.horizontalAdvance(word) <= width) {
            push(word, true);
            continue;
        }
        // A word wider than a line is fed in one character at a time. Only its first character
        // gets a blank before it, so the word is rebuilt as it was and breaks between characters
        // only where it must.
        bool first = true;
        for (const QChar c : word) {
            push(QString(c), first);
            first = false;
        }
    }
    // The last line is still open when the loop ends, so it is added here.
    if (!line.isEmpty()) lines << line;
    return lines.join(QLatin1Char('\n'));
}
} // namespace

// The label font is fixed at 12 pixels. Mouse tracking lets mouseMoveEvent see moves with no
// button held, and those moves drive hover and tips.
CLinkMenu::CLinkMenu(QWidget* parent, int id) : MessageWindow<CSkinControl>(parent, id) {
    Lettering().family = QStringLiteral("Arial");
    Lettering().pixelSize = kFontSize;
    setMouseTracking(true);
    SetTabStop(true);
}

// Hides an open drop-down and schedules its deletion before the control goes away.
CLinkMenu::~CLinkMenu() {
    CloseMenu();
}

// Entries fill m_entries from the front and m_nEntries counts them, so a seventh Add returns false
// and changes nothing.
bool CLinkMenu::Add(const Entry& entry) {
    VQR_ASSERT_UI_THREAD();
    if (m_nEntries >= kMaxEntries) return false;
    m_entries[size_t(m_nEntries++)] = entry;
    Relayout();
    return true;
}

// A plain link: menuRows stays empty, and that is what the click and key handlers test when they
// choose between running the action and opening a menu.
bool CLinkMenu::AddLink(const QString& label, const QString& tip, Action action) {
    Entry entry;
    entry.label = label;
    entry.tip = tip;
    entry.action = std::move(action);
    return Add(entry);
}

// A menu entry: picking row i runs actions[i]. A row with no matching action, or with an empty
// one, does nothing when picked, because OnMenuPick checks both.
bool CLinkMenu::AddMenu(const QString& label, const QString& tip, const QStringList& rows,
                        std::vector<Action> actions) {
    Entry entry;
    entry.label = label;
    entry.tip = tip;
    entry.menuRows = rows;
    entry.menuActions = std::move(actions);
    return Add(entry);
}

// Indexes out of range are ignored. Neither the cells nor the view are refreshed here, so new
// label widths take effect only after Relayout.
void CLinkMenu::SetEntryText(int index, const QString& label, const QString& tip) {
    VQR_ASSERT_UI_THREAD();
    if (index < 0 || index >= m_nEntries) return;
    m_entries[size_t(index)].label = label;
    m_entries[size_t(index)].tip = tip;
}

void CLinkMenu::Relayout() {
    // With no entries there is nothing to place; the update only clears what was drawn before.
    if (m_nEntries == 0) {
        update();
        return;
    }
    // Each cell is as wide as its label (a label counts at most 110 characters) plus the
    // same room for every label, so the labels stand evenly apart between their
    // separators in any script; the row as a whole is centred. When the labels need
    // more than the row has, each cell gets its share by its label's width, and labels
    // end in "...".
    const QFontMetrics metrics(LabelFont());
    // text[i] is the pixel width of each label, counting at most its first 110 characters; sum is
    // their total.
    QList<int> text;
    int sum = 0;
    for (int i = 0; i < m_nEntries; ++i) {
        text << metrics.horizontalAdvance(m_entries[size_t(i)].label.left(kMaxLabelChars));
        sum += text.last();
    }
    // room is the width left after the gaps between cells. spare is each cell's equal share of
    // what the labels leave over, and it is negative when they do not fit.
    const int room = width() - (m_nEntries - 1) * kGap;
    const int spare = (room - sum) / m_nEntries;
    QList<int> widths;
    for (int i = 0; i < m_nEntries; ++i) {
        // Example: width 600 with labels of 100, 120 and 80 pixels gives room 596 and spare (596 -
        // 300) / 3 = 98. That is at least kMinRoom, so each cell gets its label plus min(98, 48):
        // 148, 168 and 128. When spare is below 16, each cell instead gets room scaled by (label +
        // 16) over (sum + 16 per entry). The qint64 keeps that product from overflowing.
        if (spare >= kMinRoom)
            widths << text[i] + std::min(spare, kMaxRoom);
        else
            widths << int(qint64(room) * (text[i] + kMinRoom) / (sum + m_nEntries * kMinRoom));
    }
    // used is the row's actual width, and the leftover is split evenly on both sides. Continuing
    // the example: used = 444 + 4 = 448, so x = (600 - 448) / 2 = 76. Clamping at 0 starts a row
    // wider than the control at its left edge.
    int used = (m_nEntries - 1) * kGap;
    for (int w : widths)
        used += w;
    int x = std::max(0, (width() - used) / 2);
    // Every cell spans the full height and starts kGap pixels after the cell before it.
    for (int i = 0; i < m_nEntries; ++i) {
        m_entries[size_t(i)].rect = QRect(x, 0, widths[i], height());
        x += widths[i] + kGap;
    }
    update();
}

// The first cell that contains p wins; -1 means the point is in a margin or a gap.
int CLinkMenu::EntryAtPoint(const QPoint& p) const {
    for (int i = 0; i < m_nEntries; ++i)
        if (m_entries[size_t(i)].rect.contains(p)) return i;
    return -1;
}

// The text width is capped at the cell width less 4 pixels, and paintEvent elides the label to
// this width.
QRect CLinkMenu::LabelRect(int index) const {
    if (index < 0 || index >= m_nEntries) return {};
    const QRect cell = m_entries[size_t(index)].rect;
    const int text = QFontMetrics(LabelFont()).horizontalAdvance(m_entries[size_t(index)].label);
    const int w = std::min(text, cell.width() - 4);
    return QRect(cell.left() + (cell.width() - w) / 2, cell.top(), w, cell.height());
}

// Entry 0 has no separator. The centre sits (kGap + 1) / 2 = 1 pixel left of the entry's cell, and
// the rect is as wide as a "|" glyph.
QRect CLinkMenu::SeparatorRect(int index) const {
    if (index < 1 || index >= m_nEntries) return {};
    const int w = QFontMetrics(LabelFont()).horizontalAdvance(QLatin1Char('|'));
    const int centre = m_entries[size_t(index)].rect.left() - (kGap + 1) / 2;
    return QRect(centre - w / 2, 0, w, height());
}

// Layout, hit rects, the focus ring and painting all measure with this one font, so they agree.
QFont CLinkMenu::LabelFont() const {
    return Lettering().Font();
}

// The tip is measured with the tool tip font, because that is the font it is shown in.
QString CLinkMenu::WrappedTip(int index) const {
    if (index < 0 || index >= m_nEntries) return {};
    return WrapLines(m_entries[size_t(index)].tip, QFontMetrics(QToolTip::font()), kTipWidth);
}

// Any open list is closed first, so at most one drop-down exists at a time. Each row's value is
// its index i, the number OnMenuPick later receives as the row.
void CLinkMenu::OpenMenu(int index) {
    CloseMenu();
    const Entry& entry = m_entries[size_t(index)];
    auto* list = new CComboBoxList2(this);
    for (int i = 0; i < entry.menuRows.size(); ++i)
        list->AddRow(entry.menuRows[i], i, 1);
    list->SetTextSize(13);
    const QRect cell = entry.rect;
    // Clicks on the footer while the menu is open only close it.
    list->SetOpenerRect(QRect(mapToGlobal(QPoint(0, 0)), size()));
    // The list is at least 170 pixels wide. It is centred under the cell's middle and starts one
    // pixel below the cell, in screen coordinates.
    const int w = std::max(cell.width(), 170);
    list->setAccessibleName(entry.label);
    list->Popup(mapToGlobal(QPoint(cell.center().x() - w / 2, cell.bottom() + 1)), w);
    list->setFocus();
    // m_pPopup is a QPointer, so it reads null once the list is destroyed. m_nMenuEntry records
    // which entry's actions a pick will run.
    m_pPopup = list;
    m_nMenuEntry = index;
}

// m_pPopup is cleared before the hide, so a nested CloseMenu finds nothing to close. deleteLater
// lets the list finish any event it is handling before it is destroyed.
void CLinkMenu::CloseMenu() {
    if (!m_pPopup) return;
    CComboBoxList2* list = m_pPopup;
    m_pPopup = nullptr;
    list->hide();
    list->deleteLater();
}

// m_nMenuEntry is reset before the action runs, so a pick is used only once and an action that
// opens another menu sets its own entry. Negative or too-large rows and empty actions are ignored.
void CLinkMenu::OnMenuPick(int row) {
    const int index = m_nMenuEntry;
    m_nMenuEntry = -1;
    if (index < 0 || index >= m_nEntries) return;
    const Entry& entry = m_entries[size_t(index)];
    if (row >= 0 && size_t(row) < entry.menuActions.size() && entry.menuActions[size_t(row)])
        entry.menuActions[size_t(row)]();
}

// A pick closes the list before its action runs. A cancel closes it only when it is already
// hidden, so a cancel for a list still on screen leaves it open. Every message returns 0.
LRESULT CLinkMenu::OnMessage(unsigned msg, WPARAM wParam, LPARAM) {
    switch (msg) {
    case WM_MENU_PICK:
    case WM_MENU_PICK_PLAIN:
        CloseMenu();
        OnMenuPick(int(wParam));
        break;
    case WM_MENU_CANCEL:
        if (m_pPopup && !m_pPopup->isVisible()) CloseMenu();
        break;
    default:
        break;
    }
    return 0;
}

// Any left press hides the tip and stops its timer, even when the press is not on a cell.
void CLinkMenu::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    m_bPressed = 1;
    QToolTip::hideText();
    m_tipTimer.stop();
    // A click while a menu is open only closes it.
    if (m_pPopup) {
        CloseMenu();
        m_bPressed = 0;
        return;
    }
    // A press outside every cell does nothing. A menu entry opens its list and a plain link runs
    // its action; an entry with neither does nothing.
    const int index = EntryAtPoint(event->position().toPoint());
    if (index >= 0) {
        const Entry& e = m_entries[size_t(index)];
        if (!e.menuRows.isEmpty())
            OpenMenu(index);
        else if (e.action)
            e.action();
    }
    m_bPressed = 0;
    // Clearing the hover removes the underline and hand cursor after the click; the next mouse
    // move sets them again.
    SetHover(-1);
}

void CLinkMenu::mouseMoveEvent(QMouseEvent* event) {
    SetHover(EntryAtPoint(event->position().toPoint()));
}

void CLinkMenu::leaveEvent(QEvent*) {
    SetHover(-1);
}

// Only a change of entry does anything here. Moving within one cell keeps the pending timer, so
// the tip appears 500 ms after the pointer enters a cell, not after it stops.
void CLinkMenu::SetHover(int index) {
    if (index == m_nHover) return;
    m_nHover = index;
    SetHandCursor(index >= 0);
    QToolTip::hideText();
    if (index >= 0)
        m_tipTimer.start(kTipDelayMs, this);
    else
        m_tipTimer.stop();
    update();
}

// Other timers are ignored. No tip is shown once the pointer has left or while a menu is open. The
// tip appears 8 pixels above the control, over the cell's centre, and hides when the pointer
// leaves the cell rect.
void CLinkMenu::timerEvent(QTimerEvent* event) {
    if (event->timerId() != m_tipTimer.timerId()) return;
    m_tipTimer.stop();
    if (m_nHover < 0 || m_pPopup) return;
    const QRect cell = m_entries[size_t(m_nHover)].rect;
    QToolTip::showText(mapToGlobal(QPoint(cell.center().x(), 0)) - QPoint(0, 8), WrappedTip(m_nHover), this,
                       cell);
}

// Cell widths depend on the control's width, so every resize computes them again.
void CLinkMenu::resizeEvent(QResizeEvent*) {
    Relayout();
}

// Each label is drawn in its LabelRect and elided on the right when it does not fit. The hovered
// label is underlined in the accent colour and the others are grey. Separators use the plain font
// in a darker line colour.
void CLinkMenu::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PreparePainter(painter);
    const QFont font = LabelFont();
    for (int i = 0; i < m_nEntries; ++i) {
        const Entry& e = m_entries[size_t(i)];
        QFont f = font;
        f.setUnderline(i == m_nHover);
        painter.setFont(f);
        painter.setPen(i == m_nHover ? Skin::kAccent : Skin::kGrey);
        const QRect box = LabelRect(i);
        const QString text = painter.fontMetrics().elidedText(e.label, Qt::ElideRight, box.width());
        painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, text);
        if (i > 0) {
            painter.setFont(font);
            painter.setPen(Skin::kLine.darker(120));
            painter.drawText(SeparatorRect(i), Qt::AlignCenter, QStringLiteral("|"));
        }
    }
}

// The index is clamped, so Left on the first entry and Right on the last stay where they are. A
// reader hears of the new entry only while the control has focus. With no entries nothing changes.
void CLinkMenu::SetFocusEntry(int index) {
    if (m_nEntries <= 0) return;
    m_nFocus = std::clamp(index, 0, m_nEntries - 1);
    update();
    if (hasFocus()) SkinAccessible::Notify(this, QAccessible::Focus, m_nFocus);
}

// Focus moves to the item first. A menu entry then opens with its first row hovered; a plain link
// runs its action. Any valid item on an enabled control returns true, even one with no action.
bool CLinkMenu::ActivateItem(int item) {
    if (item < 0 || item >= m_nEntries || !isEnabled()) return false;
    SetFocusEntry(item);
    const Entry& e = m_entries[size_t(item)];
    if (!e.menuRows.isEmpty()) {
        OpenMenu(item);
        // Opened from the keyboard: the arrows start on the first row.
        if (m_pPopup) m_pPopup->SetHoverRow(0);
        return true;
    }
    if (e.action) e.action();
    return true;
}

// Keys not listed here go to the base class. The listed keys are accepted even when the focus does
// not move.
void CLinkMenu::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left:
        SetFocusEntry(m_nFocus - 1);
        break;
    case Qt::Key_Right:
        SetFocusEntry(m_nFocus + 1);
        break;
    case Qt::Key_Home:
        SetFocusEntry(0);
        break;
    case Qt::Key_End:
        SetFocusEntry(m_nEntries - 1);
        break;
    case Qt::Key_Down:
    case Qt::Key_Up:
        // Down and Up act only on a menu entry; on a plain link they do nothing.
        if (m_nFocus < m_nEntries && !m_entries[size_t(m_nFocus)].menuRows.isEmpty()) ActivateItem(m_nFocus);
        break;
    default:
        CSkinControl::keyPressEvent(event);
        return;
    }
    event->accept();
}

void CLinkMenu::focusInEvent(QFocusEvent* event) {
    // Coming in with Tab starts at the first entry, with Shift+Tab at the last; coming back
    // from a menu or an overlay keeps the entry.
    if (event->reason() == Qt::TabFocusReason)
        SetFocusEntry(0);
    else if (event->reason() == Qt::BacktabFocusReason)
        SetFocusEntry(m_nEntries - 1);
    else
        SetFocusEntry(m_nFocus);
    CSkinControl::focusInEvent(event);
}

// Tab and Shift+Tab step from entry to entry while the control has focus. Past the first or last
// entry, the base class moves focus out of the row. Example: with three entries and the focus on
// entry 2, Tab gives 3, which is out of range, so the focus leaves.
bool CLinkMenu::focusNextPrevChild(bool next) {
    const int to = m_nFocus + (next ? 1 : -1);
    if (hasFocus() && to >= 0 && to < m_nEntries) {
        SetFocusEntry(to);
        return true;
    }
    return CSkinControl::focusNextPrevChild(next);
}

QRectF CLinkMenu::FocusRingRect() const {
    // With no entry under the keyboard there is no ring.
    if (m_nFocus < 0 || m_nFocus >= m_nEntries) return {};
    // Around the label, as wide as its text (the cell may be wider), inside the cell.
    const QRect cell = m_entries[size_t(m_nFocus)].rect;
    const int text = QFontMetrics(LabelFont()).horizontalAdvance(m_entries[size_t(m_nFocus)].label);
    // The ring is the text width plus 14 pixels, 7 on each side, but never wider than the cell. It
    // sits 2 pixels inside the cell's top and bottom.
    const int w = std::min(cell.width(), text + 14);
    return QRectF(cell.left() + (cell.width() - w) / 2, cell.top() + 2, w, cell.height() - 4);
}

// Reader items map one to one onto entries; items out of range get empty strings.
QString CLinkMenu::ReaderItemName(int item) const {
    return item >= 0 && item < m_nEntries ? m_entries[size_t(item)].label : QString();
}

QString CLinkMenu::ReaderItemDescription(int item) const {
    return item >= 0 && item < m_nEntries ? m_entries[size_t(item)].tip : QString();
}

// Every item reports focusable and linked. Only menu entries report a popup, and such an entry
// reads as expanded while its list is open.
void CLinkMenu::ReaderItemState(int item, QAccessible::State& state) const {
    state.focusable = true;
    state.linked = true;
    state.focused = item == m_nFocus && hasFocus();
    if (item >= 0 && item < m_nEntries && !m_entries[size_t(item)].menuRows.isEmpty()) {
        state.hasPopup = true;
        state.expanded = item == m_nMenuEntry && m_pPopup;
    }
}

QRect CLinkMenu::ReaderItemRect(int item) const {
    return item >= 0 && item < m_nEntries ? m_entries[size_t(item)].rect : QRect();
}
