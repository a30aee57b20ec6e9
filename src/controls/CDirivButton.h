#pragma once
// The wizard's push button: a picture per state (or the blue gradient face) with a
// white bold caption, drawn over the page. States: 0 disabled, 1 normal, 2 pressed or
// checked, 3 hover; disabled wins over all.
//
// Behaviours the page switches on:
// - group mode, radio: a press checks the button, clears the other radio buttons of
//   the same group under the same parent and posts WM_BUTTON_SELECTED (group value);
//   a press on the checked one does nothing;
// - group mode, toggle: a press flips the check and, with toggle notification on,
//   posts WM_BUTTON_SELECTED (4).
// Every completed click (release over the button) posts WM_COMMAND (id, BN_CLICKED); so
// does Space when the button has the keyboard focus.

#include "CSkinControl.h"
#include "PictureSet.h"

#include <QString>

#include <algorithm>
#include <array>

class CDirivButton : public CSkinControl {
    Q_OBJECT

public:
    enum DrawState : int { kStateDisabled = 0, kStateNormal = 1, kStatePressed = 2, kStateHover = 3 };
    enum Style : int { kStyleImage = 0, kStyleGradient = 2, kStyleCaptionOnly = 1 };

    explicit CDirivButton(QWidget* parent = nullptr, int id = 0);

    void SetCaption(const QString& caption);
    QString Caption() const { return m_strCaption; }
    void SetCaptionFont(const QString& family, int pixelSize, bool bold = true);
    void SetCaptionColor(QRgb color);
    // The caption's width in its font, for pages that size buttons to their captions.
    int CaptionWidth() const;

    // Pictures for normal, hover, pressed (also checked) and disabled (0: none). A
    // missing hover picture falls back to the normal one, a missing pressed picture to
    // the hover one; a missing disabled picture shows the normal one at half opacity.
    // True when the normal picture was found.
    bool LoadImages(int normal, int hover = 0, int pressed = 0, int disabled = 0);
    bool LoadImages(const PictureSet& pictures);
    void SetImage(int drawState, const QImage& image);
    // The picture of a draw state as loaded (null when there is none).
    const QImage& Picture(int drawState) const { return m_images[size_t(std::clamp(drawState, 0, 3))]; }
    void SetStyle(int style);

    void SetDisabled(bool disabled) { setEnabled(!disabled); }
    void SetChecked(bool checked);
    bool IsChecked() const { return m_bChecked; }
    // The pressed look a page gives its buttons while it works.
    void SetPushed(bool pushed);
    // Drawn as unavailable whatever the page made of it, while something runs above the
    // page that takes its presses; the page's own enabling stands underneath.
    void SetHeld(bool held);
    bool IsHeld() const { return m_bHeld; }

    void SetGroupMode(bool radio, int groupValue = 0, int group = 0);
    void SetToggleNotify(bool on) { m_bToggleNotify = on; }

    int DrawState() const;
    bool IsHovering() const { return m_bHover; }
    int Style() const { return m_nStyle; }

    // A push button, or in group mode an option (radio) or a tick box (toggle), named by
    // its caption.
    QAccessible::Role ReaderRole() const override;
    QString ReaderName() const override;
    void ReaderState(QAccessible::State& state) const override;
    bool CanActivate() const override { return isEnabled(); }
    // A click from the keyboard or a screen reader.
    bool Activate() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

    // The face and caption of a state; variants lay them out their own way.
    virtual void DrawFace(QPainter& painter, int state);
    virtual bool TogglePostsNotification() const { return m_bToggleNotify; }
    qreal FocusRingRadius() const override { return 6; }

    void DrawBackground(QPainter& painter, int state, const QRectF& area) const;
    // The picture of a state and the opacity to draw it with.
    const QImage& StateImage(int state, qreal* opacity) const;
    QFont CaptionFont() const;
    QColor CaptionColor(int state) const;

private:
    void ClickBehaviour();

    QString m_strCaption;
    std::array<QImage, 4> m_images; // by draw state
    int m_nStyle = kStyleImage;

    bool m_bChecked = false;
    bool m_bPushed = false;
    bool m_bHeld = false;
    bool m_bDown = false;
    bool m_bHover = false;

    bool m_bGroupMode = false;
    bool m_bRadio = false;
    int m_nGroupValue = 0;
    int m_nGroup = 0;
    bool m_bToggleNotify = false;
};
