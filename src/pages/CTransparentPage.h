#pragma once
// The overlay host: a veil the size of the wizard that dims the page beneath, and 50 ms
// later runs one overlay page above it, built by the factory it was given. It ends with
// OK (1) when the overlay ended with OK and passes it on (COverlayPage::PassesOk), else
// with Cancel (2); without an overlay it ends with Cancel at once. Pages run it through
// CWizardPage::RunOverlay.

#include "Overlays.h"
#include "WindowMessage.h"

#include <QDialog>
#include <QPixmap>
#include <QPoint>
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

    // opener: the page beneath (its picture shows through the veil); may be null.
    // origin: the screen position of the opener's top-left, where the veil goes.
    CTransparentPage(QWidget* opener, const QPoint& origin, Overlays::Factory factory);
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
    void reject() override;

private:
    QPointer<QWidget> m_opener;
    QPoint m_ptOrigin;
    Overlays::Factory m_factory;
    QPixmap m_backdrop;
    QPointer<COverlayPage> m_pOverlay;
    int m_nTimerId = -1; // the 50 ms start timer; -1 once fired
    bool m_bStarted = false;
};
