#pragma once
// A flat combo box face (the welcome page's language choice): the chosen item centred
// in a white rounded box with a drop arrow. A click opens a CComboBoxList under the
// face; a picked item becomes the choice and is posted to the page as
// WM_COMBO_SELECT (item, 0). From the keyboard, Space, Down, Up, Alt+Down or F4 opens
// the list, whose arrow keys move and whose Enter or Space picks.

#include "CComboBoxList.h"
#include "CSkinControl.h"

#include <QPointer>
#include <QStringList>

class CDirivComboBox : public MessageWindow<CSkinControl> {
    Q_OBJECT

public:
    explicit CDirivComboBox(QWidget* parent = nullptr, int id = 0);
    ~CDirivComboBox() override;

    void SetItems(const QStringList& items);
    QStringList Items() const { return m_items; }
    // The shown item; an index outside the items shows an empty face.
    void SetSelected(int index);
    int Selected() const { return m_nSelected; }
    void SetTextSize(int pixelSize);
    // A grey prompt on the face while no item is chosen.
    void SetPlaceholder(const QString& text);
    QString Placeholder() const { return m_strPlaceholder; }
    // How many rows the list shows before it scrolls (8 unless set).
    void SetVisibleRows(int count) { m_nVisibleRows = count; }

    void OpenList();
    void CloseList();
    bool IsListOpen() const { return m_list && m_list->isVisible(); }
    // Whether the face shows its hover border (the pointer is over it).
    bool IsHover() const { return m_bHover; }
    CComboBoxList* List() const { return m_list; }

    // A combo box named by its label, its value the shown item; Space opens or closes it.
    QAccessible::Role ReaderRole() const override { return QAccessible::ComboBox; }
    QString ReaderValue() const override;
    void ReaderState(QAccessible::State& state) const override;
    bool CanActivate() const override { return isEnabled(); }
    bool Activate() override;

protected:
    LRESULT OnMessage(unsigned msg, WPARAM wParam, LPARAM lParam) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    qreal FocusRingRadius() const override { return 3; }
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QStringList m_items;
    int m_nSelected = -1;
    int m_nVisibleRows = 8;
    QString m_strPlaceholder;
    bool m_bHover = false;
    QPointer<CComboBoxList> m_list;
};
