/*
 * Implements the skinned push button. DrawState folds the enabled, held, checked, pushed, pressed
 * and hover flags into one of four states. Painting draws that state's picture or gradient, with
 * the caption centred over it. Group behaviour (radio or toggle) runs on the mouse press or in
 * Activate. The BN_CLICKED command follows a release inside the button, or Activate. The picture
 * array is indexed by draw state, so loading, lookup and fallbacks share the same four indices.
 */
#include "CDirivButton.h"

#include "Skin.h"
#include "SkinAccessible.h"
#include "SkinFont.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

CDirivButton::CDirivButton(QWidget* parent, int id) : CSkinControl(parent, id) {
    // Captions default to bold white, and the button is reachable by Tab and shows a hand cursor.
    Lettering().bold = true;
    Lettering().color = 0xFFFFFFFF;
    // Mouse tracking delivers move events even when no button is held.
    setMouseTracking(true);
    SetHandCursor(true);
    SetTabStop(true);
}

void CDirivButton::SetCaption(const QString& caption) {
    VQR_ASSERT_UI_THREAD();
    m_strCaption = caption;
    update();
    ReaderNameChanged();
}

void CDirivButton::SetCaptionFont(const QString& family, int pixelSize, bool bold) {
    VQR_ASSERT_UI_THREAD();
    Lettering().family = family;
    Lettering().pixelSize = pixelSize;
    Lettering().bold = bold;
    update();
}

void CDirivButton::SetCaptionColor(QRgb color) {
    VQR_ASSERT_UI_THREAD();
    Lettering().color = color;
    update();
}

QFont CDirivButton::CaptionFont() const {
    return Lettering().Font();
}

int CDirivButton::CaptionWidth() const {
    return QFontMetrics(CaptionFont()).horizontalAdvance(m_strCaption);
}

bool CDirivButton::LoadImages(const PictureSet& pictures) {
    return LoadImages(pictures.normal, pictures.hover, pictures.pressed, pictures.disabled);
}

bool CDirivButton::LoadImages(int normal, int hover, int pressed, int disabled) {
    // The parameters arrive by name, but the array is ordered by draw state: 0 disabled, 1 normal,
    // 2 pressed, 3 hover.
    const int ids[4] = {disabled, normal, pressed, hover};
    for (int s = 0; s < 4; ++s)
        m_images[size_t(s)] = ids[s] ? LoadPicture(ids[s]) : QImage();
    update();
    // Only the normal picture decides success, since the other states can fall back to it.
    return !m_images[kStateNormal].isNull();
}

void CDirivButton::SetImage(int drawState, const QImage& image) {
    VQR_ASSERT_UI_THREAD();
    // Values outside 0..3 are ignored rather than indexing past the four pictures.
    if (drawState < 0 || drawState > 3) return;
    m_images[size_t(drawState)] = image;
    update();
}

void CDirivButton::SetStyle(int style) {
    m_nStyle = style;
    update();
}

void CDirivButton::SetChecked(bool checked) {
    VQR_ASSERT_UI_THREAD();
    // Only direct siblings are searched, so radio buttons of one group must share a parent to
    // exclude each other.
    if (checked && m_bGroupMode && m_bRadio && parentWidget()) {
        // One checked button per radio group.
        for (CDirivButton* other : parentWidget()->findChildren<CDirivButton*>(Qt::FindDirectChildrenOnly))
            if (other != this && other->m_bGroupMode && other->m_bRadio && other->m_nGroup == m_nGroup &&
                other->m_bChecked) {
                // Siblings are cleared directly, without a state notice or a message.
                other->m_bChecked = false;
                other->update();
            }
    }
    const bool changed = checked != m_bChecked;
    m_bChecked = checked;
    update();
    // Screen readers hear only a real change; setting the same check again stays silent.
    if (changed) {
        QAccessible::State state;
        // The flag names the state that changed; readers take the new value from ReaderState.
        state.checked = true;
        SkinAccessible::NotifyState(this, state);
    }
}

void CDirivButton::SetPushed(bool pushed) {
    VQR_ASSERT_UI_THREAD();
    m_bPushed = pushed;
    update();
}

void CDirivButton::SetGroupMode(bool radio, int groupValue, int group) {
    m_bGroupMode = true;
    m_bRadio = radio;
    m_nGroupValue = groupValue;
    m_nGroup = group;
}

void CDirivButton::SetHeld(bool held) {
    VQR_ASSERT_UI_THREAD();
    if (m_bHeld == held) return;
    m_bHeld = held;
    update();
}

int CDirivButton::DrawState() const {
    // Disabled or held outranks everything, so a held, checked button still looks unavailable.
    if (!isEnabled() || m_bHeld) return kStateDisabled;
    if (m_bChecked || m_bPushed) return kStatePressed;
    // A mouse press shows as pressed only while the pointer stays over the button; IsKeyDown
    // covers a key held down.
    if ((m_bDown && m_bHover) || IsKeyDown()) return kStatePressed;
    if (m_bHover) return kStateHover;
    return kStateNormal;
}

void CDirivButton::ClickBehaviour() {
    // Plain buttons have no group behaviour; their click is only the BN_CLICKED command.
    if (!m_bGroupMode) return;
    if (m_bRadio) {
        // A press on the checked radio button changes nothing and posts nothing.
        if (m_bChecked) return;
        SetChecked(true);
        Notify(WM_BUTTON_SELECTED, m_nGroupValue, 0);
    } else {
        SetChecked(!m_bChecked);
        // Whether a toggle posts is decided by TogglePostsNotification, which subclasses may
        // override.
        if (TogglePostsNotification()) Notify(WM_BUTTON_SELECTED, kToggleSelected, 0);
    }
}

bool CDirivButton::Activate() {
    if (!isEnabled()) return false;
    ClickBehaviour();
    // Runs the group behaviour and the command together, as a press and a release inside the
    // button would.
    NotifyCommand(BN_CLICKED);
    return true;
}

QAccessible::Role CDirivButton::ReaderRole() const {
    if (!m_bGroupMode) return QAccessible::Button;
    return m_bRadio ? QAccessible::RadioButton : QAccessible::CheckBox;
}

QString CDirivButton::ReaderName() const {
    return m_strCaption.isEmpty() ? CSkinControl::ReaderName() : m_strCaption;
}

void CDirivButton::ReaderState(QAccessible::State& state) const {
    if (m_bGroupMode) {
        state.checkable = true;
        state.checked = m_bChecked;
    }
    // Group buttons report checked rather than pressed, because their checked look is the pressed
    // picture.
    if (DrawState() == kStatePressed && !m_bGroupMode) state.pressed = true;
}

void CDirivButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_bDown = true;
    m_bHover = true;
    // Group behaviour runs on the press, so a radio check or toggle takes effect even when the
    // release lands outside and no BN_CLICKED follows.
    ClickBehaviour();
    update();
}

void CDirivButton::mouseMoveEvent(QMouseEvent* event) {
    // While the button is held the pressed look follows the pointer in and out.
    const bool inside = rect().contains(event->position().toPoint());
    // Repaints only when the pointer crosses the edge: a held button loses its pressed look on
    // leaving and regains it on return.
    if (inside != m_bHover) {
        m_bHover = inside;
        update();
    }
}

void CDirivButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_bDown) {
        event->ignore();
        return;
    }
    m_bDown = false;
    const bool inside = rect().contains(event->position().toPoint());
    // Hover follows the release point, so the face leaves the pressed look at once.
    m_bHover = inside;
    update();
    if (inside) NotifyCommand(BN_CLICKED);
}

void CDirivButton::enterEvent(QEnterEvent*) {
    m_bHover = true;
    update();
}

void CDirivButton::leaveEvent(QEvent*) {
    m_bHover = false;
    update();
}

void CDirivButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) {
        // A disabled button forgets a press in progress; it shows its state at once.
        m_bDown = false;
        if (!isEnabled()) m_bHover = false;
        update();
    }
    CSkinControl::changeEvent(event);
}

const QImage& CDirivButton::StateImage(int state, qreal* opacity) const {
    *opacity = 1.0;
    const QImage& normal = m_images[kStateNormal];
    switch (state) {
    case kStateDisabled:
        // For example, with only a normal picture loaded, a pressed button draws it at full
        // opacity and a disabled one at 0.5.
        if (!m_images[kStateDisabled].isNull()) return m_images[kStateDisabled];
        *opacity = 0.5;
        return normal;
    case kStatePressed:
        if (!m_images[kStatePressed].isNull()) return m_images[kStatePressed];
        return m_images[kStateHover].isNull() ? normal : m_images[kStateHover];
    case kStateHover:
        return m_images[kStateHover].isNull() ? normal : m_images[kStateHover];
    default:
        return normal;
    }
}

QColor CDirivButton::CaptionColor(int state) const {
    QColor c = QColor::fromRgba(Lettering().color);
    // A disabled caption keeps its colour at 60% of its alpha; opaque white drops to alpha 0.6.
    if (state == kStateDisabled) c.setAlphaF(c.alphaF() * 0.6f);
    return c;
}

void CDirivButton::DrawBackground(QPainter& painter, int state, const QRectF& area) const {
    // Style 1 (caption only) matches neither branch, so it draws no background.
    if (m_nStyle == kStyleImage) {
        qreal opacity = 1.0;
        const QImage& image = StateImage(state, &opacity);
        DrawPicture(painter, image, area, opacity);
    } else if (m_nStyle == kStyleGradient) {
        QLinearGradient g(area.topLeft(), area.bottomLeft());
        QColor top = Skin::kButtonTop, bottom = Skin::kButtonBottom;
        // The face answers the pointer: lighter under it, darker while pressed.
        if (state == kStateHover) {
            // Hover lightens the bottom more than the top (118 against 112 percent).
            top = top.lighter(112);
            bottom = bottom.lighter(118);
        } else if (state == kStatePressed) {
            top = top.darker(115);
            bottom = bottom.darker(115);
        }
        g.setColorAt(0, top);
        g.setColorAt(1, bottom);
        // Saved and restored so the opacity, pen and brush set here do not reach the caption drawn
        // after it.
        painter.save();
        if (state == kStateDisabled) painter.setOpacity(0.5);
        painter.setPen(Qt::NoPen);
        painter.setBrush(g);
        painter.drawRoundedRect(area, 4, 4);
        painter.restore();
    }
}

void CDirivButton::DrawFace(QPainter& painter, int state) {
    DrawBackground(painter, state, rect());
    // A button without a caption draws only its background.
    if (m_strCaption.isEmpty()) return;
    painter.setFont(CaptionFont());
    painter.setPen(CaptionColor(state));
    // The caption is drawn as one centred line; a caption wider than the button is not wrapped.
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, m_strCaption);
}

void CDirivButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PreparePainter(painter);
    // Each paint computes the state afresh, so the face matches the flags as they stand at paint
    // time.
    DrawFace(painter, DrawState());
}
