#pragma once
// The main window, the program's one top-level window: frameless, at the screen's
// top-left where the desktop lets a program place its windows. Where the desktop
// composes, it is 874 x 654 and see-through, paints the soft shadow in its margin and
// holds the wizard controller 7 pixels inside; where nothing composes (X11 without a
// compositing manager) a see-through margin would show black, so the window is the
// wizard's own 860 x 640 with its rounded shape. The controller opens 50 ms after the
// window is shown; every page and overlay is drawn inside this window. It follows a
// compositing manager that starts or stops while the wizard runs.

#include "Job.h"
#include "ShadowFill.h"
#include "WindowMessage.h"
#include "WizardMessages.h"
#include "WizardPages.h"

#include <QBasicTimer>
#include <QIcon>
#include <QImage>
#include <QWidget>

#include <cstdint>

class CInterDialog;

class COrvaleDlg : public MessageWindow<QWidget> {
public:
    explicit COrvaleDlg(WizardPages pages, QWidget* parent = nullptr);
    ~COrvaleDlg() override;

    CInterDialog* Controller() const { return m_pInter; }
    // The shadow around the wizard, as the strips of it that are not clear.
    const std::vector<ShadowPiece>& ShadowPieces() const { return m_shadow; }
    // Whether the shadow is shown now.
    bool HasShadow() const { return m_bShadow; }
    // The wizard's top-left on the screen.
    QPoint WizardPosition() const;

    static constexpr int TIMER_OPEN_WIZARD = 1004;
    // How often the window asks whether a compositing manager came or went (X11 only).
    static constexpr int kCompositorCheckMs = 1000;

    // Writes the shortcut icon file into the application-data folder; returns its path
    // (empty when the resource or the folder is missing).
    static QString PlaceIconFile();

protected:
    LRESULT OnMessage(unsigned msg, WPARAM wParam, LPARAM lParam) override;
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void OpenController();
    // Lays the window out with or without the shadow margin, keeping the wizard where it
    // is on the screen. A change of see-through needs a new native window.
    void ApplyShadow(bool shadow);
    void FollowCompositor();
    // How far inside this window the controller sits.
    int Inset() const { return m_bShadow ? kWizardInset : 0; }

    QIcon m_hIcon;
    CInterDialog* m_pInter = nullptr;
    int32_t m_bInterLaunched = 0;
    int m_nOpenTimer = 0;
    QBasicTimer m_compositorTimer;
    bool m_bShadow = true;
    ShadowParams m_shadowParams; // darkness 150, sharpness 10, black, size 10
    std::vector<ShadowPiece> m_shadow;
    std::function<bool()> m_overlayRunning;
    Job m_preload;
};
