#pragma once
// What every wizard page shares, so that a page's own file holds only its behaviour:
// the background picture, the title and body texts, Next and Back (or START), minimise
// and close, the footer link menu, dragging the wizard, Enter and Escape swallowed,
// and the overlays (the host's overlays and the waiting overlay) run modally over it.
//
// A page is handed a PageContext (the shared state, the services, the jobs' results, the
// cloud texts), never the controller. It builds its controls in its constructor through
// the Create... helpers, and binds every text it shows to a language key (BindText), so
// that a language change re-reads them all at once (RetranslateTexts). It reacts to its
// buttons by overriding OnNext, OnBack, OnClose or OnCommand, and to overlays by
// overriding OnPageOverlay. Background work runs in PageTask members, whose results
// arrive on the interface thread.
//
// The keyboard: Tab and Shift+Tab go round the page's controls in reading order
// (FocusPath), whatever order they were made in; a page that wants another order names
// the controls concerned in SetFocusOrder. A click on the background takes the focus
// back to the page, so its ring goes. Enter presses the focused button, and from a field
// or a list the page's default button (DefaultButton: Next); Escape does nothing on a
// page (an overlay closes with it). A page on screen holds the focus itself, inside an
// active window.

#include "ControlMessages.h"
#include "Overlays.h"
#include "PageContext.h"
#include "WindowMessage.h"
#include "WizardMessages.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

class CBaseStatic2;
class QDialog;
class QKeyEvent;
class CDirivButton;
class CSkinControl;
class CLinkMenu;
class CPageIndicator;
class CTitleStatic;

class CWizardPage : public MessageWindow<QWidget> {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CWizardPage)

public:
    // Control ids of the shared texts.
    static constexpr int IDC_TITLE = 1029;
    static constexpr int IDC_BODY = 1201;
    static constexpr int IDC_FOOTER = 1202;
    // The button row: Next's left edge, Back's right edge plus the gap, the row's top.
    static constexpr int kNextLeft = 448;
    static constexpr int kBackAnchor = 370;
    static constexpr int kButtonTop = 536;
    static constexpr int kButtonHeight = 43;
    static constexpr QRect kTitleRect{72, 68, 606, 38};
    static constexpr QRect kFooterRect{20, 604, 820, 28};
    // RunOverlay's answer when no overlay was run because the page is on its way out.
    static constexpr int kNotRun = Overlays::kNotRun;

    // parent: the controller's window, which the page fills.
    CWizardPage(PageContext& context, QWidget* parent, const char* className, int backgroundId);
    ~CWizardPage() override;

    PageContext& Context() const { return m_context; }
    CLinkMenu* Footer() const { return m_pFooter; }
    CDirivButton* NextButton() const { return m_pNext; }
    CDirivButton* BackButton() const { return m_pBack; }
    CTitleStatic* Title() const { return m_pTitle; }
    CBaseStatic2* Body() const { return m_pBody; }
    // The background picture (the 2x rendering on a HiDPI screen).
    const QImage& Background() const { return m_background; }
    // The page's top-left on the screen.
    QPoint Origin() const;
    bool InModalRun() const { return m_nModalDepth > 0; }
    // A page just shown ignores presses for the desktop's double-click interval: the
    // second click of a double click on the last page's button is not a click on the
    // button that now stands in its place.
    bool AcceptsPresses() const;

    // Posts a move to the controller. While an overlay runs over the page the move waits
    // until it has closed; once a move is posted the page runs no more overlays.
    void Navigate(int code, int extra = 0);

    // Runs the overlay host over this page with the overlay the factory builds. Returns 1
    // (OK, when the overlay passes it on), 2 (Cancel), or kNotRun.
    int RunOverlay(Overlays::Factory factory);
    // The overlay a control asked for by number (Overlays::ForSelector).
    int RunOverlay(int selector);
    // Runs the waiting overlay (CWaitingPage) until busy falls or tickLimit ticks of
    // 100 ms have passed; with percent, it shows that figure and a progress bar. Returns
    // 1, or kNotRun.
    int RunWaiting(const std::atomic<int32_t>* busy, int tickLimit, int mode = 0,
                   const std::atomic<int32_t>* percent = nullptr);

    // Before the wizard closes: when the set-up has changed a device (or the cloud
    // account) and is not finished, asks whether to leave it unfinished. True to close.
    // A second close while the question shows is not asked again but refused.
    bool ConfirmClose();
    // The question ConfirmClose asks.
    static COverlayPage* LeaveUnfinishedQuestion(QWidget* host);

    // Enter and Escape: the keys that never close a page.
    static bool IsEnterOrEscape(const QKeyEvent* event);

    // Re-reads every bound text, the button captions and the footer in the current
    // language (after the welcome page changed it).
    void RetranslateTexts();

protected:
    void SetBackground(int id);
    // The title (id 1029) at (72, 68)-(678, 106), title size 11.
    CTitleStatic* CreateTitle(const char* key, const char* fallback);
    // A word-wrapped body text (id 1201) with the emphasis mark-up, 14 pixels.
    CBaseStatic2* CreateBody(const QRect& rect, const char* key, const char* fallback);
    // Back and/or Next with their captions, laid out as LayoutNavButtons says.
    void CreateNavButtons(bool back = true, bool next = true);
    // Next at (448, 536) and Back ending 40 pixels left of it, both w + 40 wide where w is
    // the wider caption; with a middle button (skip), Back at 290 - w, the middle one at
    // 370 and Next at 450 + w.
    void LayoutNavButtons(CDirivButton* middle = nullptr);
    CPageIndicator* CreatePageIndicator(int dotCount, int filledCount, const QPoint& at = QPoint(72, 116));
    // Sets a text now and again on every language change.
    void BindText(const char* key, const char* fallback, std::function<void(const QString&)> apply);
    // These controls are visited by Tab in the order given, where the first of them would
    // be read; the others keep their reading order.
    void SetFocusOrder(const QList<QWidget*>& order) { m_focusOrder = order; }

    // The common buttons' default behaviour; pages override what they do differently.
    virtual void OnNext() { Navigate(NAV_NEXT); }
    virtual void OnBack() { Navigate(NAV_BACK); }
    virtual void OnClose() { Navigate(NAV_CLOSE); }
    virtual void OnMinimise() { Navigate(NAV_MINIMIZE); }
    // Other controls' WM_COMMAND.
    virtual void OnCommand(int id, int code);
    // WM_PAGE_OVERLAY from a control: by default the overlay runs and its answer is ignored.
    virtual void OnPageOverlay(int selector, LPARAM lParam);
    // The button Enter presses from a field or a list of the page; Next by default, null
    // for none.
    virtual CSkinControl* DefaultButton() const;
    // A press on the page's background, before dragging starts.
    virtual void OnBackgroundPress() {}
    // After RetranslateTexts re-read the bound texts.
    virtual void OnRetranslate() {}
    // Whether the set-up is complete on this page (closing it asks nothing).
    virtual bool SetupComplete() const { return false; }

    LRESULT OnMessage(unsigned msg, WPARAM wParam, LPARAM lParam) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void UpdateCaptions();
    // The names screen readers give the picture-only minimise and close buttons.
    void NameWindowButtons();
    // Runs a dialog of this page modally and deletes it, counting the run so that a move
    // waits for it; kNotRun when the page went away. veiled: dims the page beneath (for
    // a dialog that runs without the overlay host).
    int RunModal(QDialog* dialog, bool veiled = false);
    // Counts a modal run; the last one to end posts a move that waited for it.
    void EnterModal();
    void LeaveModal();

    struct Binding {
        QString key;
        QString fallback;
        std::function<void(const QString&)> apply;
    };

    PageContext& m_context;
    QImage m_background;
    CTitleStatic* m_pTitle = nullptr;
    CBaseStatic2* m_pBody = nullptr;
    CDirivButton* m_pNext = nullptr;
    CDirivButton* m_pBack = nullptr;
    CDirivButton* m_pMiddle = nullptr;
    CDirivButton* m_pMinimise = nullptr;
    CDirivButton* m_pClose = nullptr;
    CLinkMenu* m_pFooter = nullptr;
    std::vector<Binding> m_bindings;
    QList<QWidget*> m_focusOrder;

    QElapsedTimer m_shown; // since the page was shown
    bool m_bDragging = false;
    QPoint m_ptDragStart;
    QPoint m_ptWindowStart;

    int m_nModalDepth = 0;
    bool m_bLeaving = false;
    bool m_bAskingClose = false;
    bool m_bNavPending = false;
    int m_nPendingCode = 0;
    int m_nPendingExtra = 0;
};
