#pragma once
// The frame every overlay page shares: a small rounded modal panel over the wizard,
// drawn inside the wizard's window (a window of its own only when it has no parent), with
// a close box, push buttons, texts and pictures from the skin. Command 1 ends it
// with OK (1), command 2 and the close box with Cancel (2); Escape does what the close box
// does (an overlay without one, the waiting overlay, stays), and Enter presses the
// focused button, or from a field the overlay's default button. Texts that need more room than their place push what lies below them down
// and the window grows, so no translation is cut off.
//
// An overlay takes the keyboard focus when it opens (itself, so no ring shows until Tab
// reaches a control, or an alert's default button); Tab goes round its controls in
// reading order (FocusPath).
// Screen readers know it by its first title or text.

#include "PageArt.h"
#include "WindowMessage.h"

#include <QDialog>
#include <QString>

class CBaseStatic;
class CBaseStatic2;
class CDirivButton2;
class CImageBox;
class CSkinControl;

class COverlayPage : public MessageWindow<QDialog> {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(COverlayPage)

public:
    enum Result : int { kOk = 1, kCancel = 2 };
    static constexpr int kCloseBoxSize = 14;
    static constexpr int kPushWidth = 118;
    static constexpr int kPushHeight = 43;

    COverlayPage(QWidget* parent, const char* className, int width, int height);

    // The push-button captions the overlays share, in the current language.
    static QString RetryCaption();
    static QString CancelCaption();
    static QString ContinueCaption();

    // Centred in the 860 x 640 wizard, whose top-left is origin in the parent's
    // coordinates (the overlay host and the page fill the wizard: (0, 0)).
    void PlaceCentred(const QPoint& origin = {});
    // At an offset from the wizard's top-left.
    void PlaceAt(const QPoint& origin, const QPoint& offset);

    CDirivButton2* CloseBox() const { return m_pCloseBox; }

    // Whether the overlay host passes this overlay's OK on to the page (a confirmation,
    // a choice); information overlays end the host with Cancel whatever they return.
    virtual bool PassesOk() const { return false; }

    // These controls are visited by Tab in the order given (see FocusPath).
    void SetFocusOrder(const QList<QWidget*>& order) { m_focusOrder = order; }

protected:
    // The close box, 14 x 14, at (x, y); by default 15 from the top and 29 from the right.
    CDirivButton2* AddCloseBox(int x = -1, int y = 15, const PictureSet& pictures = Art::kCloseBox);
    // A 118 x 43 push button whose click posts WM_COMMAND (id) to this page.
    CDirivButton2* AddPushButton(int id, const QPoint& at, const QString& caption,
                                 const PictureSet& pictures = Art::kPushButton);
    // A one-style title and a word-wrapped text with the emphasis mark-up.
    CBaseStatic* AddTitle(const QRect& rect, const QString& text, int pixelSize, QRgb color = 0);
    CBaseStatic2* AddText(const QRect& rect, const QString& text, int pixelSize, QRgb color = 0);
    CImageBox* AddPicture(int id, const QRect& rect);

    // Makes a text as tall as it needs (never shorter than placed) and moves every
    // control below its old bottom down by the difference, growing the window with it.
    void FitText(QWidget* text);
    // Moves every control whose top is at or below y down by dy and grows the window.
    void PushDown(int y, int dy);

    virtual void OnCommand(int id, int code);
    // The control that has the focus when the overlay opens (an alert's default button);
    // null: the overlay itself.
    virtual QWidget* InitialFocus() const { return nullptr; }
    // The button Enter presses from a field of the overlay; null for none.
    virtual CSkinControl* DefaultButton() const { return nullptr; }

    LRESULT OnMessage(unsigned msg, WPARAM wParam, LPARAM lParam) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Presses on the overlay's background go no further than the overlay.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void reject() override;

private:
    CDirivButton2* m_pCloseBox = nullptr;
    QList<QWidget*> m_focusOrder;
};
