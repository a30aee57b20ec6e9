/*
 * Base of every wizard page. It sets up the background, the window buttons and the footer. On
 * request it also adds the title, the body text, the Back and Next buttons and the step dots,
 * keeping each translated text in a binding so RetranslateTexts can redo them all. Navigation goes
 * to the controller as WM_WIZARD_NAV through the PageContext, once per page apart from Close,
 * Finish and Minimise, and is held back while a modal runs. Overlays and the waiting band run
 * through RunModal, which counts modal depth so that a held move is posted when the last modal
 * closes. The key, mouse and message handlers route Enter, Escape, the window commands and window
 * drags.
 */
#include "CWizardPage.h"

#include "CBaseStatic2.h"
#include "CDirivButton.h"
#include "CLinkMenu.h"
#include "CPageIndicator.h"
#include "CQuestionPage.h"
#include "CTitleStatic.h"
#include "CTransparentPage.h"
#include "CWaitingPage.h"
#include "FocusPath.h"
#include "LanguageCatalog.h"
#include "PageArt.h"
#include "RecorderWorker.h"
#include "Resource.h"
#include "Skin.h"
#include "TraceLog.h"
#include "WizardFooter.h"
#include "WizardState.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QPainter>
#include <QStyleHints>
#include <QWindow>

namespace {
// Only minimising keeps the page; every other navigation code counts as leaving it.
bool LeavesPage(int code) {
    return code != NAV_MINIMIZE;
}

QString NextCaption() {
    return Tr(QStringLiteral("Next"), QStringLiteral("Next")) + QStringLiteral("   >");
}
QString BackCaption() {
    return QStringLiteral("<   ") + Tr(QStringLiteral("Back"), QStringLiteral("Back"));
}
} // namespace

CWizardPage::CWizardPage(PageContext& context, QWidget* parent, const char* className, int backgroundId)
    : MessageWindow<QWidget>(parent), m_context(context) {
    setObjectName(QLatin1String(className));
    setFixedSize(kWizardWidth, kWizardHeight);
    // Keys reach the page (which swallows Enter and Escape) without Tab stopping at it.
    setFocusPolicy(Qt::ClickFocus);
    SetBackground(backgroundId);

    // Minimise and Close sit side by side at the top, each 37 wide, with Close starting where
    // Minimise ends.
    m_pMinimise = new CDirivButton(this, IDC_MINIMIZE);
    m_pMinimise->setObjectName(QStringLiteral("minimize"));
    m_pMinimise->LoadImages(Art::kMinimiseButton);
    m_pMinimise->setGeometry(786, 0, 37, 29);
    m_pClose = new CDirivButton(this, IDC_CLOSE);
    m_pClose->setObjectName(QStringLiteral("close"));
    m_pClose->LoadImages(Art::kCloseButton);
    m_pClose->setGeometry(823, 0, 37, 29);

    m_pFooter = new CLinkMenu(this, IDC_FOOTER);
    m_pFooter->setObjectName(QStringLiteral("footer"));
    m_pFooter->setGeometry(kFooterRect);
    WizardFooter::Fill(m_pFooter, this);
    // Named here and again on every retranslation.
    NameWindowButtons();
}

void CWizardPage::NameWindowButtons() {
    m_pMinimise->setAccessibleName(Tr(QStringLiteral("Minimize"), QStringLiteral("Minimise")));
    m_pClose->setAccessibleName(Tr(QStringLiteral("Close"), QStringLiteral("Close")));
}

CWizardPage::~CWizardPage() = default;

QPoint CWizardPage::Origin() const {
    return mapToGlobal(QPoint(0, 0));
}

void CWizardPage::SetBackground(int id) {
    m_background = Resource::Image(id);
    update();
}

CTitleStatic* CWizardPage::CreateTitle(const char* key, const char* fallback) {
    m_pTitle = new CTitleStatic(this, IDC_TITLE);
    m_pTitle->setObjectName(QStringLiteral("title"));
    m_pTitle->SetTitleSize(11);
    m_pTitle->setGeometry(kTitleRect);
    // The page is known to screen readers by its title.
    BindText(key, fallback, [this, t = m_pTitle](const QString& text) {
        t->SetText(text);
        setAccessibleName(text);
    });
    return m_pTitle;
}

CBaseStatic2* CWizardPage::CreateBody(const QRect& rect, const char* key, const char* fallback) {
    m_pBody = new CBaseStatic2(this, IDC_BODY);
    m_pBody->setObjectName(QStringLiteral("body"));
    m_pBody->SetFont(14, Skin::kText.rgba());
    m_pBody->setGeometry(rect);
    BindText(key, fallback, [b = m_pBody](const QString& text) { b->SetText(text); });
    return m_pBody;
}

// Only the buttons asked for are created. The pointers left null are skipped by UpdateCaptions and
// LayoutNavButtons.
void CWizardPage::CreateNavButtons(bool back, bool next) {
    if (next) {
        m_pNext = new CDirivButton(this, IDC_NEXT);
        m_pNext->setObjectName(QStringLiteral("next"));
        m_pNext->LoadImages(Art::kNextButton);
    }
    if (back) {
        m_pBack = new CDirivButton(this, IDC_BACK);
        m_pBack->setObjectName(QStringLiteral("back"));
        m_pBack->LoadImages(Art::kBackButton);
    }
    // The captions must be set before layout, because the button width is derived from them.
    UpdateCaptions();
}

void CWizardPage::UpdateCaptions() {
    if (m_pNext) m_pNext->SetCaption(NextCaption());
    if (m_pBack) m_pBack->SetCaption(BackCaption());
    // Laid out again with the current middle button, because a new language can change caption
    // widths.
    if (m_pNext || m_pBack) LayoutNavButtons(m_pMiddle);
}

void CWizardPage::LayoutNavButtons(CDirivButton* middle) {
    m_pMiddle = middle;
    // w: the wider caption, never less than the button pictures leave for it.
    int w = 80;
    if (m_pNext) w = std::max(w, m_pNext->CaptionWidth());
    if (m_pBack) w = std::max(w, m_pBack->CaptionWidth());
    if (middle) w = std::max(w, middle->CaptionWidth());
    // All the buttons share one width: captions 60, 95 and 70 wide give w = 95, and buttons 135
    // wide.
    const QSize size(w + 40, kButtonHeight);
    // With a middle button at x 370: Back spans 290 - w to 330, the middle button ends at 410 + w,
    // and Next starts at 450 + w, so each gap is 40.
    if (middle) {
        if (m_pBack) m_pBack->setGeometry(QRect(QPoint(290 - w, kButtonTop), size));
        middle->setGeometry(QRect(QPoint(370, kButtonTop), size));
        if (m_pNext) m_pNext->setGeometry(QRect(QPoint(450 + w, kButtonTop), size));
        return;
    }
    // Back grows leftwards, keeping its right edge at kBackAnchor + 40, while Next keeps a fixed
    // left edge.
    if (m_pBack) m_pBack->setGeometry(QRect(QPoint(kBackAnchor - w, kButtonTop), size));
    if (m_pNext) m_pNext->setGeometry(QRect(QPoint(kNextLeft, kButtonTop), size));
}

CPageIndicator* CWizardPage::CreatePageIndicator(int dotCount, int filledCount, const QPoint& at) {
    auto* dots = new CPageIndicator(this);
    dots->setObjectName(QStringLiteral("pageIndicator"));
    dots->SetSteps(dotCount, filledCount);
    dots->move(at);
    // Sized after SetSteps so the hint covers the dot count.
    dots->resize(dots->sizeHint());
    return dots;
}

void CWizardPage::BindText(const char* key, const char* fallback, std::function<void(const QString&)> apply) {
    // The key and the fallback are kept with the setter, so RetranslateTexts can apply a fresh
    // translation.
    Binding b{QLatin1String(key), QString::fromUtf8(fallback), std::move(apply)};
    b.apply(Tr(b.key, b.fallback));
    m_bindings.push_back(std::move(b));
}

// Bound texts come first, then the captions (which re-lay the buttons), the window-button names
// and the footer, and last the page's own OnRetranslate hook.
void CWizardPage::RetranslateTexts() {
    for (const Binding& b : m_bindings)
        b.apply(Tr(b.key, b.fallback));
    UpdateCaptions();
    NameWindowButtons();
    WizardFooter::Retranslate(m_pFooter);
    OnRetranslate();
}

void CWizardPage::Navigate(int code, int extra) {
    if (LeavesPage(code)) {
        // One move out per page (a double click on Next must not skip a page); Close
        // always goes through.
        if (m_bLeaving && code != NAV_CLOSE && code != NAV_FINISH) return;
        // Set before any deferral, so a second Next pressed while an overlay runs is refused as
        // well.
        m_bLeaving = true;
    }
    // While a modal runs, the move is only recorded, and a later move replaces an earlier one.
    // LeaveModal posts it once the depth is back to zero.
    if (m_nModalDepth > 0) {
        m_bNavPending = true;
        m_nPendingCode = code;
        m_nPendingExtra = extra;
        return;
    }
    m_context.PostToController(WM_WIZARD_NAV, code, extra);
}

void CWizardPage::EnterModal() {
    ++m_nModalDepth;
}

void CWizardPage::LeaveModal() {
    // Nothing is posted while an outer modal is still open or nothing is pending.
    if (--m_nModalDepth > 0 || !m_bNavPending) return;
    m_bNavPending = false;
    m_context.PostToController(WM_WIZARD_NAV, m_nPendingCode, m_nPendingExtra);
}

int CWizardPage::RunModal(QDialog* dialog, bool veiled) {
    EnterModal();
    int answer = kNotRun;
    // When Overlays::RunModal returns false, LeaveModal is skipped, so the depth stays raised and
    // no held move is posted.
    if (!Overlays::RunModal(dialog, this, &answer, veiled)) return kNotRun; // the page went away meanwhile
    LeaveModal();
    return answer;
}

int CWizardPage::RunOverlay(Overlays::Factory factory) {
    // Once the page is leaving, no overlay opens and callers get kNotRun.
    if (m_bLeaving) return kNotRun;
    // The overlay itself is built later, by the factory inside the veil, when the veil's start
    // timer fires.
    return RunModal(new CTransparentPage(this, std::move(factory)));
}

int CWizardPage::RunOverlay(int selector) {
    return RunOverlay(Overlays::ForSelector(selector));
}

int CWizardPage::RunWaiting(const std::atomic<int32_t>* busy, int tickLimit, int mode,
                            const std::atomic<int32_t>* percent) {
    if (m_bLeaving) return kNotRun;
    auto* waiting = new CWaitingPage(this, busy, tickLimit, mode, percent);
    TraceLog::Write(QStringLiteral("waiting open"));
    waiting->PlaceCentred();
    // The band is the one thing to look at: the page dims beneath it, and its buttons read
    // as unavailable until it has gone.
    const QList<QPointer<CDirivButton>> row{m_pBack, m_pMiddle, m_pNext};
    // QPointer skips a button that was never created or was deleted while the band ran.
    for (const QPointer<CDirivButton>& b : row)
        if (b) b->SetHeld(true);
    const int answer = RunModal(waiting, true);
    for (const QPointer<CDirivButton>& b : row)
        if (b) b->SetHeld(false);
    TraceLog::Write(QStringLiteral("waiting close"));
    return answer;
}

bool CWizardPage::ConfirmClose() {
    // The question is skipped when setup is complete, when the page is already leaving, and when
    // neither the worker nor the state shows that settings were sent.
    if (SetupComplete() || m_bLeaving) return true;
    if (!m_context.Worker().ChangeSent() && !m_context.State().settingsSent) return true;
    // A second Close while the question is open answers no, rather than opening another question.
    if (m_bAskingClose) return false;
    m_bAskingClose = true;
    const int answer = RunOverlay(&LeaveUnfinishedQuestion);
    m_bAskingClose = false;
    // Any answer but kCancel, kNotRun included, lets the close go on.
    return answer != COverlayPage::kCancel;
}

// Static, so it can serve as an overlay factory; the host passed in becomes the question's parent.
COverlayPage* CWizardPage::LeaveUnfinishedQuestion(QWidget* host) {
    return new CQuestionPage(
        host, Tr(QStringLiteral("wizard_x_leave_title"), QStringLiteral("Leave the set-up unfinished?")),
        Tr(QStringLiteral("wizard_x_leave_text"),
           QStringLiteral("The wizard has already made changes to your NVR. If you close it now, the set-up "
                          "stays unfinished; you can run the wizard again later to finish it.")),
        Tr(QStringLiteral("wizard_x_leave"), QStringLiteral("Close")),
        Tr(QStringLiteral("wizard_x_stay"), QStringLiteral("Continue")));
}

// Both Return and the keypad Enter count as Enter.
bool CWizardPage::IsEnterOrEscape(const QKeyEvent* event) {
    const int key = event->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape;
}

void CWizardPage::OnCommand(int, int) {}

void CWizardPage::OnPageOverlay(int selector, LPARAM) {
    RunOverlay(selector);
}

LRESULT CWizardPage::OnMessage(unsigned msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_COMMAND:
        switch (int(wParam)) {
        case IDC_NEXT:
        case IDC_START:
            OnNext();
            break;
        case IDC_BACK:
            OnBack();
            break;
        case IDC_CLOSE:
            // Close asks first when changes were already sent.
            if (ConfirmClose()) OnClose();
            break;
        case IDC_MINIMIZE:
            OnMinimise();
            break;
        default:
            OnCommand(int(wParam), int(lParam));
            break;
        }
        break;
    case WM_PAGE_OVERLAY:
        OnPageOverlay(int(wParam), lParam);
        break;
    case WM_WIZARD_ASK_CLOSE:
        // Returns 0 to let the close go on and 1 to hold it.
        return ConfirmClose() ? 0 : 1;
    default:
        break;
    }
    return 0;
}

void CWizardPage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // At a fractional scale the 2x picture is drawn down smoothly, never blockily.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_background.isNull())
        painter.fillRect(rect(), Qt::white);
    else
        painter.drawImage(QRect(0, 0, kWizardWidth, kWizardHeight), m_background);
}

// Presses are refused for one double-click interval after the first show, so the second half of a
// double click on the previous page cannot land on this one. Before any show, presses pass.
bool CWizardPage::AcceptsPresses() const {
    return !m_shown.isValid() ||
           m_shown.elapsed() >= QGuiApplication::styleHints()->mouseDoubleClickInterval();
}

// The filter is application-wide, installed at the first show. A press on this page or its
// children within the interval is swallowed, and the first press after the interval removes the
// filter for good.
bool CWizardPage::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
        if (auto* widget = qobject_cast<QWidget*>(watched);
            widget && (widget == this || isAncestorOf(widget))) {
            if (!AcceptsPresses()) return true;
            qApp->removeEventFilter(this);
        }
        break;
    default:
        break;
    }
    return MessageWindow<QWidget>::eventFilter(watched, event);
}

void CWizardPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only the first show starts the clock and installs the filter.
    if (!m_shown.isValid()) {
        m_shown.start();
        qApp->installEventFilter(this);
    }
    // Keys go to the page, which takes Enter and Escape, never to the controller. On a
    // display without a window manager nothing activates the window by itself.
    setFocus(Qt::OtherFocusReason);
    if (!isActiveWindow() && !QGuiApplication::focusWindow()) window()->activateWindow();
}

CSkinControl* CWizardPage::DefaultButton() const {
    return m_pNext;
}

void CWizardPage::keyPressEvent(QKeyEvent* event) {
    if (!IsEnterOrEscape(event)) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Neither key ever closes the wizard; Enter that reached the page from a field or a
    // list presses the default button (a button pressed itself already).
    if (event->key() != Qt::Key_Escape && !event->isAutoRepeat()) FocusPath::PressDefault(this, DefaultButton());
    event->accept();
}

bool CWizardPage::focusNextPrevChild(bool next) {
    // Tab and Shift+Tab walk m_focusOrder through FocusPath instead of Qt's own chain.
    return FocusPath::Step(this, next, m_focusOrder);
}

void CWizardPage::mousePressEvent(QMouseEvent* event) {
    // Only the left button counts as a background press or starts a drag.
    if (event->button() != Qt::LeftButton) return;
    OnBackgroundPress();
    // The desktop moves the window itself where it can (Wayland, and X11 with a window
    // manager); elsewhere the page follows the pointer and asks for the moves.
    if (QWindow* handle = window()->windowHandle(); handle && handle->startSystemMove()) return;
    m_bDragging = true;
    m_ptDragStart = event->globalPosition().toPoint();
    // The drag stores where the pointer and the page started, so each move is an offset from these
    // points rather than a sum of small steps.
    m_ptWindowStart = Origin();
}

void CWizardPage::mouseMoveEvent(QMouseEvent* event) {
    if (!m_bDragging) return;
    // For example, page at (100,50), press at (300,60) and pointer now at (320,90) asks for the
    // page at (120,80).
    const QPoint to = m_ptWindowStart + (event->globalPosition().toPoint() - m_ptDragStart);
    m_context.PostToController(WM_WIZARD_MOVE, to.x(), to.y());
}

void CWizardPage::mouseReleaseEvent(QMouseEvent*) {
    // Any button release ends the drag.
    m_bDragging = false;
}
