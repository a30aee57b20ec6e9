#pragma once
// A row of up to six text links with tool tips, the footer of every page. Each entry
// carries what it does: a click runs the entry's action, or drops down a small menu whose
// rows carry theirs. A click while a menu is open only closes it. An action posts or
// hands something to the desktop; it never runs a modal loop from inside the click.
//
// From the keyboard each entry is a stop of its own: Tab and Shift+Tab (and Left and
// Right) move from entry to entry before leaving the row, Space runs the focused entry
// or opens its menu, and Down or Up opens a menu too. Screen readers hear the entries
// as links with their tips as descriptions.

#include "CComboBoxList2.h"
#include "CSkinControl.h"

#include <QBasicTimer>
#include <QPointer>
#include <QRect>
#include <QString>

#include <QStringList>

#include <array>
#include <functional>
#include <vector>

class CLinkMenu : public MessageWindow<CSkinControl> {
    Q_OBJECT

public:
    using Action = std::function<void()>;

    struct Entry {
        QString label;
        QString tip;
        Action action;        // a plain link
        QStringList menuRows; // a menu entry: its rows and what each does
        std::vector<Action> menuActions;
        QRect rect;
    };

    static constexpr int kMaxEntries = 6;
    static constexpr int kMaxLabelChars = 110;
    static constexpr int kGap = 2;
    // The room a cell has beyond its label, shared by both sides: at least kMinRoom for
    // labels to stand clear of their separators, at most kMaxRoom so that a short row
    // stays together.
    static constexpr int kMinRoom = 16;
    static constexpr int kMaxRoom = 48;
    static constexpr int kFontSize = 12;
    static constexpr int kTipDelayMs = 500;
    static constexpr int kTipWidth = 300;

    explicit CLinkMenu(QWidget* parent = nullptr, int id = 0);
    ~CLinkMenu() override;

    // Append an entry and lay the row out again; false (nothing added) when six are present.
    bool AddLink(const QString& label, const QString& tip, Action action);
    bool AddMenu(const QString& label, const QString& tip, const QStringList& rows,
                 std::vector<Action> actions);
    // Rewrites an entry's label and tip in place (a language change); Relayout follows.
    void SetEntryText(int index, const QString& label, const QString& tip);
    void Relayout();

    int EntryCount() const { return m_nEntries; }
    const Entry& EntryAt(int index) const { return m_entries[size_t(index)]; }
    int EntryAtPoint(const QPoint& p) const;
    // Where an entry's label is drawn: centred in its cell, as wide as the text or, when
    // the cell is too narrow, the cell less a little room (the label then ends in "...").
    QRect LabelRect(int index) const;
    // Where the "|" before an entry is drawn (entries 1 and up): centred in the gap
    // between its cell and the one before.
    QRect SeparatorRect(int index) const;
    int HoverEntry() const { return m_nHover; }
    CComboBoxList2* Popup() const { return m_pPopup; }
    // The tip as shown: wrapped into lines of at most kTipWidth pixels.
    QString WrappedTip(int index) const;
    // The entry the keyboard is on.
    int FocusEntry() const { return m_nFocus; }

    QAccessible::Role ReaderRole() const override { return QAccessible::Footer; }
    bool CanActivate() const override { return m_nEntries > 0 && isEnabled(); }
    bool Activate() override { return ActivateItem(m_nFocus); }
    int ReaderItemCount() const override { return m_nEntries; }
    QAccessible::Role ReaderItemRole() const override { return QAccessible::Link; }
    QString ReaderItemName(int item) const override;
    QString ReaderItemDescription(int item) const override;
    void ReaderItemState(int item, QAccessible::State& state) const override;
    QRect ReaderItemRect(int item) const override;
    bool ActivateItem(int item) override;

protected:
    LRESULT OnMessage(unsigned msg, WPARAM wParam, LPARAM lParam) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    QRectF FocusRingRect() const override;

private:
    bool Add(const Entry& entry);
    void SetHover(int index);
    void OpenMenu(int index);
    void CloseMenu();
    void OnMenuPick(int row);
    void SetFocusEntry(int index);
    QFont LabelFont() const;

    std::array<Entry, kMaxEntries> m_entries;
    int m_nEntries = 0;
    int32_t m_bPressed = 0;
    int m_nHover = -1;
    int m_nMenuEntry = -1; // the entry whose menu is open
    int m_nFocus = 0;      // the entry the keyboard is on
    QPointer<CComboBoxList2> m_pPopup;
    QBasicTimer m_tipTimer;
};
