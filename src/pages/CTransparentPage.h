#pragma once
// The overlay host: a veil over the whole page, inside the wizard's window, that dims
// the page beneath and takes every press meant for it; 50 ms later it runs one overlay
// page above it, built by the factory it was given. It ends with OK (1) when the
// overlay ended with OK and passes it on (COverlayPage::PassesOk), else with Cancel (2);
// without an overlay it ends with Cancel at once. Pages run it through
// CWizardPage::RunOverlay.

#include "Overlays.h"
#include "WindowMessage.h"

#include <QDialog>
#include <QPointer>

#include "COverlayPage.h"

class CTransparentPage : public MessageWindow<QDialog> {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CTransparentPage)

public:
    enum Result : int { kOk = 1, kCancel = 2 };
    static constexpr int kStartTimerMs = 50;
    // The veil covers the page beneath at 60 %.
    static constexpr int kVeilAlpha = 153;

    // opener: the page beneath, which the veil covers; may be null (a window of its own,
    // the wizard's size).
    CTransparentPage(QWidget* opener, Overlays::Factory factory);
    ~CTransparentPage() override;

    // The veil's colour (drawn at kVeilAlpha over the page).
    static QColor VeilColor();
    // The overlay running now (null before the timer and after it ended).
    COverlayPage* Overlay() const { return m_pOverlay; }

protected:
    void showEvent(QShowEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    // Presses on the veil reach nothing beneath it.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void reject() override;

private:
    Overlays::Factory m_factory;
    QPointer<COverlayPage> m_pOverlay;
    int m_nTimerId = -1; // the 50 ms start timer; -1 once fired
    bool m_bStarted = false;
};
