/*
 * Implements the shared overlay panel. The constructor fixes its size and makes it a child widget,
 * or a frameless dialog when it has no parent. The Add helpers build its controls, and FitText and
 * PushDown grow the panel when a text needs more room. Commands reach OnMessage, where kOk and
 * kCancel end the dialog through done and any other id goes to the subclass's OnCommand. The key,
 * mouse and paint handlers keep input and drawing inside the panel.
 */
#include "COverlayPage.h"

#include "CBaseStatic.h"
#include "CBaseStatic2.h"
#include "CDirivButton2.h"
#include "CImageBox.h"
#include "CWizardPage.h"
#include "FocusPath.h"
#include "LanguageCatalog.h"
#include "Skin.h"
#include "WindowShape.h"
#include "WizardMessages.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QPainter>

COverlayPage::COverlayPage(QWidget* parent, const char* className, int width, int height)
    : MessageWindow<QDialog>(parent) {
    setObjectName(QLatin1String(className));
    // With a parent, the overlay is a plain child drawn inside the wizard's window.
    setWindowFlags(parent ? Qt::Widget : Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(width, height);
    // Click focus lets the overlay itself hold the focus when no control should.
    setFocusPolicy(Qt::ClickFocus);
}

void COverlayPage::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The overlay itself holds the focus while it opens, so that no control of it shows
    // a ring until the keyboard moves there.
    if (focusWidget()) return;
    // The subclass's initial control is used only if it is visible and enabled; otherwise the
    // overlay takes the focus.
    if (QWidget* first = InitialFocus(); first && first->isVisibleTo(this) && first->isEnabled())
        first->setFocus(Qt::TabFocusReason);
    else
        setFocus(Qt::ActiveWindowFocusReason);
}

bool COverlayPage::focusNextPrevChild(bool next) {
    // Tab follows m_focusOrder when one has been set.
    return FocusPath::Step(this, next, m_focusOrder);
}

void COverlayPage::PlaceCentred(const QPoint& origin) {
    // A 400 × 200 overlay in the 860 × 640 wizard gets the offset (230, 220).
    PlaceAt(origin, QPoint((kWizardWidth - width()) / 2, (kWizardHeight - height()) / 2));
}

void COverlayPage::PlaceAt(const QPoint& origin, const QPoint& offset) {
    move(origin + offset);
}

CDirivButton2* COverlayPage::AddCloseBox(int x, int y, const PictureSet& pictures) {
    m_pCloseBox = new CDirivButton2(this, IDC_CLOSE);
    m_pCloseBox->setObjectName(QStringLiteral("closeBox"));
    m_pCloseBox->LoadImages(pictures);
    m_pCloseBox->setAccessibleName(Tr(QStringLiteral("Close"), QStringLiteral("Close")));
    // A negative x puts the box 29 px from the right edge.
    m_pCloseBox->setGeometry(x < 0 ? width() - 29 : x, y, kCloseBoxSize, kCloseBoxSize);
    return m_pCloseBox;
}

CDirivButton2* COverlayPage::AddPushButton(int id, const QPoint& at, const QString& caption,
                                           const PictureSet& pictures) {
    auto* button = new CDirivButton2(this, id);
    button->LoadImages(pictures);
    button->SetCaption(caption);
    // A long caption gets a smaller face rather than being cut.
    for (int size = 14; size > 10 && button->CaptionWidth() > kPushWidth - 12; --size)
        button->SetCaptionFont(QStringLiteral("Verdana"), size - 1);
    button->setGeometry(QRect(at, QSize(kPushWidth, kPushHeight)));
    return button;
}

CBaseStatic* COverlayPage::AddTitle(const QRect& rect, const QString& text, int pixelSize, QRgb color) {
    auto* title = new CBaseStatic(this);
    title->SetFont(pixelSize, color ? color : Skin::kText.rgba());
    title->SetBold(true);
    title->SetText(text);
    title->setGeometry(rect);
    // The first title or text added gives the overlay its screen-reader name.
    if (accessibleName().isEmpty()) setAccessibleName(text);
    return title;
}

CBaseStatic2* COverlayPage::AddText(const QRect& rect, const QString& text, int pixelSize, QRgb color) {
    auto* label = new CBaseStatic2(this);
    label->SetFont(pixelSize, color ? color : Skin::kText.rgba());
    label->setGeometry(rect);
    label->SetText(text);
    if (accessibleName().isEmpty()) setAccessibleName(label->ReaderName());
    return label;
}

CImageBox* COverlayPage::AddPicture(int id, const QRect& rect) {
    auto* picture = new CImageBox(this);
    picture->LoadImage(id);
    picture->setGeometry(rect);
    return picture;
}

void COverlayPage::FitText(QWidget* text) {
    // Only the two static text types are measured; any other widget keeps its height and never
    // grows.
    int needed = text->height();
    if (auto* s = qobject_cast<CBaseStatic2*>(text))
        needed = s->TextHeight();
    else if (auto* b = qobject_cast<CBaseStatic*>(text))
        needed = b->TextHeight();
    const int dy = needed - text->height();
    // Text is never shrunk, so nothing moves up.
    if (dy <= 0) return;
    // This is one past the text's last row, so controls starting exactly below it move too.
    const int oldBottom = text->geometry().bottom() + 1;
    text->resize(text->width(), needed);
    PushDown(oldBottom, dy);
}

void COverlayPage::PushDown(int y, int dy) {
    if (dy <= 0) return;
    for (QObject* child : children()) {
        auto* w = qobject_cast<QWidget*>(child);
        // Skips non-widgets, separate windows and controls above y.
        if (!w || w->isWindow() || w->y() < y) continue;
        w->move(w->x(), w->y() + dy);
    }
    setFixedSize(width(), height() + dy);
}

void COverlayPage::OnCommand(int, int) {}

LRESULT COverlayPage::OnMessage(unsigned msg, WPARAM wParam, LPARAM lParam) {
    // Messages other than WM_COMMAND are ignored and return 0.
    if (msg != WM_COMMAND) return 0;
    if (wParam == kOk)
        done(kOk);
    else if (wParam == kCancel)
        done(kCancel);
    else
        OnCommand(int(wParam), int(lParam));
    return 0;
}

void COverlayPage::reject() {
    // The window manager's close is the close box.
    done(kCancel);
}

void COverlayPage::keyPressEvent(QKeyEvent* event) {
    if (!CWizardPage::IsEnterOrEscape(event)) {
        QDialog::keyPressEvent(event);
        return;
    }
    // Not QDialog's own handling: Enter must not end the overlay with a button that has
    // not the focus, and Escape closes only what has a close box.
    if (!event->isAutoRepeat()) {
        if (event->key() == Qt::Key_Escape) {
            // Escape does nothing unless a visible, activatable close box exists.
            if (m_pCloseBox && m_pCloseBox->isVisibleTo(this) && m_pCloseBox->CanActivate()) m_pCloseBox->Activate();
        } else {
            FocusPath::PressDefault(this, DefaultButton());
        }
    }
    // Enter and Escape are accepted, so they never reach the page underneath.
    event->accept();
}

void COverlayPage::resizeEvent(QResizeEvent* event) {
    // Rounded with radius 6 when it is a child; as its own window, only where window shapes are
    // supported.
    if (!isWindow() || WindowShape::Supported()) setMask(WindowShape::Rounded(size(), 6));
    QDialog::resizeEvent(event);
}

void COverlayPage::mousePressEvent(QMouseEvent* event) {
    // Accepting the press stops it from reaching the page beneath the overlay.
    event->accept();
}

void COverlayPage::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}

void COverlayPage::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
}

void COverlayPage::wheelEvent(QWheelEvent* event) {
    event->accept();
}

void COverlayPage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    CSkinControl::PreparePainter(painter);
    // A white panel with a 1 px rounded border, offset half a pixel so the line is drawn crisp.
    painter.fillRect(rect(), Qt::white);
    painter.setPen(QPen(Skin::kLine, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
}

QString COverlayPage::RetryCaption() {
    return Tr(QStringLiteral("RETRY"), QStringLiteral("RETRY"));
}

QString COverlayPage::CancelCaption() {
    return Tr(QStringLiteral("CANCEL"), QStringLiteral("CANCEL"));
}

QString COverlayPage::ContinueCaption() {
    return Tr(QStringLiteral("camsearch_x_continue"), QStringLiteral("CONTINUE"));
}
