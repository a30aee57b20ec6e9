/*
 * Drives a combo box face that opens a CComboBoxList pop-up below itself and takes the picked row
 * back as a message. OpenList builds a fresh list on every opening from the items, text size,
 * visible-row count and current choice, and watches it through an event filter to refresh the
 * hover border when it hides. The list reports a pick as WM_COMBO_SELECT, which OnMessage turns
 * into the new choice and passes on to the page. m_list is a guarded pointer, so IsListOpen turns
 * false once the list is destroyed.
 */
#include "CDirivComboBox.h"

#include "Skin.h"
#include "SkinAccessible.h"
#include "SkinFont.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

// Taking Tab focus lets keyPressEvent and the reader's Activate open the list from the keyboard.
CDirivComboBox::CDirivComboBox(QWidget* parent, int id) : MessageWindow<CSkinControl>(parent, id) {
    SetHandCursor(true);
    SetTabStop(true);
}

CDirivComboBox::~CDirivComboBox() {
    // Hides any open list at once and schedules its deletion, so no pop-up stays on screen while
    // the face goes away.
    CloseList();
}

// The selected index is kept as it is; if it is now past the end, the face shows the placeholder
// or nothing, since paintEvent checks the range.
void CDirivComboBox::SetItems(const QStringList& items) {
    m_items = items;
    update();
}

// The index is stored unchecked, and ReaderValue and paintEvent treat one outside the items as no
// choice. The reader hears a value change only when the index really moved, so setting the same
// choice again is silent.
void CDirivComboBox::SetSelected(int index) {
    VQR_ASSERT_UI_THREAD();
    const bool changed = index != m_nSelected;
    m_nSelected = index;
    update();
    if (changed) SkinAccessible::Notify(this, QAccessible::ValueChanged);
}

// An empty string for -1 or for any index past the end, matching a face that shows no item.
QString CDirivComboBox::ReaderValue() const {
    return m_nSelected >= 0 && m_nSelected < m_items.size() ? m_items[m_nSelected] : QString();
}

// Expanded and collapsed both come from IsListOpen, so exactly one of them is set.
void CDirivComboBox::ReaderState(QAccessible::State& state) const {
    state.expandable = true;
    state.expanded = IsListOpen();
    state.collapsed = !IsListOpen();
    state.hasPopup = true;
}

// The reader's activation toggles the list like a click and always reports success.
bool CDirivComboBox::Activate() {
    if (IsListOpen())
        CloseList();
    else
        OpenList();
    return true;
}

// Down, Up and F4, with or without Alt, only open the list; they never change the choice on the
// closed face. When the list is already open they are accepted and dropped. Other keys go on to
// CSkinControl.
void CDirivComboBox::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Down:
    case Qt::Key_Up:
    case Qt::Key_F4:
        // The list opens on the shown item; its own keys take over from there.
        if (!IsListOpen()) OpenList();
        event->accept();
        return;
    default:
        CSkinControl::keyPressEvent(event);
    }
}

// Kept in the face's lettering, so paintEvent and the next OpenList use the same size; a list that
// is already open keeps its old size.
void CDirivComboBox::SetTextSize(int pixelSize) {
    VQR_ASSERT_UI_THREAD();
    Lettering().pixelSize = pixelSize;
    update();
}

void CDirivComboBox::SetPlaceholder(const QString& text) {
    VQR_ASSERT_UI_THREAD();
    m_strPlaceholder = text;
    update();
}

// Any earlier list is dropped first. The current row and the hover row both start on the choice,
// so the pop-up opens with it highlighted and scrolled into view. The opener rect lets the list
// swallow a press on the face instead of reopening. Example: a 180x28 face at screen (100, 200)
// opens a list 180 wide at (100, 230), 2 pixels below its bottom edge.
void CDirivComboBox::OpenList() {
    CloseList();
    m_list = new CComboBoxList(this);
    m_list->SetRows(m_items);
    m_list->SetTextSize(Lettering().pixelSize);
    m_list->SetVisibleRows(m_nVisibleRows);
    m_list->SetCurrentRow(m_nSelected);
    m_list->SetHoverRow(m_nSelected);
    m_list->SetOpenerRect(QRect(mapToGlobal(QPoint(0, 0)), size()));
    m_list->installEventFilter(this);
    m_list->Popup(mapToGlobal(QPoint(0, height() + 2)), width());
}

bool CDirivComboBox::eventFilter(QObject* watched, QEvent* event) {
    // While the list is open it has the pointer, so the face hears of no leave: once it
    // closes, the face looks where the pointer is now.
    if (watched == m_list && event->type() == QEvent::Hide) {
        m_bHover = rect().contains(mapFromGlobal(QCursor::pos()));
        update();
    }
    // The filter only looks at events; every event, Hide included, is passed on.
    return MessageWindow<CSkinControl>::eventFilter(watched, event);
}

// Does nothing when there is no list. deleteLater puts off destruction until control returns to
// the event loop, and clearing m_list at once makes IsListOpen false straight away.
void CDirivComboBox::CloseList() {
    if (!m_list) return;
    m_list->hide();
    m_list->deleteLater();
    m_list = nullptr;
}

// wParam is the picked row. The list closes whatever the row is. An in-range row becomes the
// choice, which may announce a value change, and is then sent on to the page as WM_COMBO_SELECT
// (row, 0). Every message returns 0.
LRESULT CDirivComboBox::OnMessage(unsigned msg, WPARAM wParam, LPARAM) {
    if (msg == WM_COMBO_SELECT) {
        CloseList();
        if (wParam >= 0 && wParam < m_items.size()) {
            SetSelected(int(wParam));
            Notify(WM_COMBO_SELECT, wParam, 0);
        }
    }
    return 0;
}

// Presses with other buttons are ignored, so they go on to the parent. A left press toggles the
// list.
void CDirivComboBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    if (IsListOpen())
        CloseList();
    else
        OpenList();
}

void CDirivComboBox::enterEvent(QEnterEvent*) {
    m_bHover = true;
    update();
}

void CDirivComboBox::leaveEvent(QEvent*) {
    m_bHover = false;
    update();
}

// The box is inset by half a pixel so the 1-pixel border falls on whole pixels. The border takes
// the accent colour while the pointer is over the face or the list is open.
void CDirivComboBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PreparePainter(painter);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setBrush(Qt::white);
    painter.setPen(QPen(m_bHover || IsListOpen() ? Skin::kAccent : Skin::kLine, 1));
    painter.drawRoundedRect(box, 3, 3);

    // The drop arrow: two strokes at the right end.
    const qreal ax = width() - 18, ay = height() / 2.0;
    painter.setPen(QPen(Skin::kArrow, 1.5, Qt::SolidLine, Qt::RoundCap));
    // Example: on a 180x28 face the arrow's tip is at (162, 16.5), and its strokes start at (157,
    // 11.5) and end at (167, 11.5).
    painter.drawLine(QPointF(ax - 5, ay - 2.5), QPointF(ax, ay + 2.5));
    painter.drawLine(QPointF(ax, ay + 2.5), QPointF(ax + 5, ay - 2.5));

    const bool chosen = m_nSelected >= 0 && m_nSelected < m_items.size();
    // With no valid choice and no placeholder, only the box and the arrow are drawn.
    if (!chosen && m_strPlaceholder.isEmpty()) return;
    painter.setFont(Lettering().Font());
    painter.setPen(chosen ? Skin::kText : Skin::kGrey);
    // The text area leaves 10 pixels on the left and 30 on the right for the arrow, and the text
    // is elided to fit. A 180-pixel face gives 140 pixels for the centred text.
    const QRect textBox = rect().adjusted(10, 0, -30, 0);
    const QString text = painter.fontMetrics().elidedText(chosen ? m_items[m_nSelected] : m_strPlaceholder,
                                                          Qt::ElideRight, textBox.width());
    painter.drawText(textBox, Qt::AlignCenter | Qt::TextSingleLine, text);
}
