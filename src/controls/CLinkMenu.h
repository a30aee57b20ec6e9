#pragma once
// The footer of every page: a row of up to six text links with tool tips. A click opens
// a web page, drops down a small menu (the manuals, the viewer application), writes a
// document the program carries to the application-data folder and opens it, or asks
// the page for the About overlay (WM_PAGE_OVERLAY, 1).

#include "CComboBoxList2.h"
#include "CSkinControl.h"

#include <QBasicTimer>
#include <QPointer>
#include <QRect>
#include <QString>

#include <array>

class CLinkMenu : public MessageWindow<CSkinControl> {
    Q_OBJECT

public:
    enum Kind : int { kKindLink = 0, kKindDocument = 1, kKindAbout = 2, kKindApplication = 3 };

    struct Entry {
        QString label;
        QString url;
        QString tip;
        QRect rect;
        int kind = kKindLink;
        int param = 0;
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

    // The entries' positions in the row every page fills.
    enum Slot : int { kTroubleshooting = 0, kSupport, kFleetview, kManual, kQuickGuide, kAbout };

    explicit CLinkMenu(QWidget* parent = nullptr, int id = 0);
    ~CLinkMenu() override;

    // Append an entry and lay the row out again; false (nothing added) when six are present.
    bool AddUrlEntry(const QString& label, const QString& url, int kind, const QString& tip);
    bool AddResourceEntry(const QString& label, int param, int kind, const QString& tip);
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

    // The six entries of the wizard's pages, in the current language.
    void FillWizardEntries();
    void RetranslateWizardEntries();

    // Writes the carried PDF document id into the application-data folder under fileName
    // and hands it to the desktop's viewer. False when the resource, the folder or the
    // write fails (nothing is opened then).
    static bool OpenCarriedDocument(int id, const QString& fileName);
    // The quick guide of the current language and its file name.
    static int QuickGuideId();
    static QString QuickGuideFileName();
    static QString ManualFileName();

protected:
    LRESULT OnMessage(unsigned msg, WPARAM wParam, LPARAM lParam) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    bool Add(const Entry& entry);
    void SetHover(int index);
    void OpenMenu(int index, const QStringList& rows, const QList<int>& values, int kind);
    void CloseMenu();
    void OnDocumentPick(int row);
    void OnApplicationPick(int row, int resourceId);
    QFont LabelFont() const;

    std::array<Entry, kMaxEntries> m_entries;
    int m_nEntries = 0;
    int32_t m_bPressed = 0;
    int m_nHover = -1;
    QPointer<CComboBoxList2> m_pPopup;
    QBasicTimer m_tipTimer;
};
