#pragma once
// The base of every owner-drawn control. A control is a child widget of its page that
// paints itself and never fills its background, so the page's picture shows through
// wherever the control draws nothing (Qt paints the parent first and keeps everything
// in one back buffer, so there is no flicker and no copy of the page to keep).
//
// A control carries the id its page gives it and tells the page what happened with a
// posted numbered message: WM_COMMAND (id, BN_CLICKED) for a click, or the control's
// own message (WM_PAGE_OVERLAY, WM_BUTTON_SELECTED, ...). The page is the parent
// unless another owner was set.
//
// Keyboard and screen readers: a control that acts is a Tab stop (the keyboard gives it
// the focus, a click never does, so the focus ring it then shows always means the
// keyboard); Space (as it comes up) and Enter run its Activate, which is also what a
// screen reader's "press" runs. Enter on a control that does not act goes on to its page.
// It tells readers what it is through AccessibleSource (SkinAccessible reads it).

#include "AccessibleSource.h"
#include "ControlMessages.h"

#include <QFont>
#include <QImage>
#include <QPointer>
#include <QWidget>

class QPainter;

// How a control draws its text: the family (replaced by "Arial" when not installed, at
// drawing time), the size in pixels, the weight and the colour.
struct TextStyle {
    QString family;
    int pixelSize = 14;
    bool bold = false;
    QRgb color = 0xFF323232; // the skin's text colour

    QFont Font() const;
    QFont Font(bool withBold) const;
};

// Controls are widgets of the interface thread: a setter reached from a job thread is a
// fault, caught here in debug builds.
#define VQR_ASSERT_UI_THREAD() CSkinControl::AssertInterfaceThread(Q_FUNC_INFO)

class CSkinControl : public QWidget, public AccessibleSource {
    Q_OBJECT

public:
    explicit CSkinControl(QWidget* parent = nullptr, int id = 0);

    int ControlId() const { return m_nId; }
    void SetControlId(int id) { m_nId = id; }

    // The window that receives the control's messages; the parent by default.
    void SetOwner(QObject* owner) { m_owner = owner; }
    QObject* Owner() const;

    // Stops a debug build when called off the interface thread (see VQR_ASSERT_UI_THREAD).
    static void AssertInterfaceThread(const char* where);

    // Anti-aliased shapes, text and scaled pictures.
    static void PreparePainter(QPainter& painter);
    // A picture by resource number; null (an empty slot) when it is missing.
    static QImage LoadPicture(int id);
    // Loads a picture into a slot and redraws; false (an empty slot) when it is missing.
    bool LoadInto(QImage& slot, int id);
    // Draws a picture stretched over target; an empty slot draws nothing.
    static void DrawPicture(QPainter& painter, const QImage& image, const QRectF& target,
                            qreal opacity = 1.0);

    // Whether Tab stops at the control.
    void SetTabStop(bool on);
    bool IsTabStop() const { return focusPolicy() & Qt::TabFocus; }
    // The text beside the control that names it for a screen reader.
    void SetLabel(QWidget* label) { m_label = label; }
    // The skin's focus ring inside area: a deep accent line with a white line within.
    static void DrawFocusRing(QPainter& painter, const QRectF& area, qreal radius);
    // Where Up, Down, Page Up, Page Down, Home and End go in a list of count lines from
    // line at (-1 before the first), pageLines to a page; -1 for any other key.
    static int LineAfterKey(int key, int at, int count, int pageLines);

    // A control of no kind of its own is a pane that the page names (setAccessibleName);
    // one with a label is named by it.
    QAccessible::Role ReaderRole() const override { return QAccessible::Client; }
    QString ReaderName() const override;
    QWidget* ReaderLabel() const override { return m_label; }

protected:
    // The text style, kept here once for every control that draws text.
    TextStyle& Lettering() { return m_style; }
    const TextStyle& Lettering() const { return m_style; }

    // Posts msg to the owner; false when there is none.
    bool Notify(unsigned msg, WPARAM wParam = 0, LPARAM lParam = 0) const;
    // Posts WM_COMMAND with the control's id and a notification code.
    bool NotifyCommand(int code = BN_CLICKED) const;
    // The pointing hand while the pointer is over the control (or its hot area).
    void SetHandCursor(bool on);

    // Where the focus ring goes, and how round it is.
    virtual QRectF FocusRingRect() const { return rect(); }
    virtual qreal FocusRingRadius() const { return 4; }
    // Space is held down on the control (its pressed look).
    bool IsKeyDown() const { return m_bKeyDown; }
    // Tells screen readers that what the control says changed.
    void ReaderNameChanged();

    // Draws the focus ring over what the control painted; Space and Enter.
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    int m_nId;
    QPointer<QObject> m_owner;
    QPointer<QWidget> m_label;
    TextStyle m_style;
    bool m_bKeyDown = false;
};
