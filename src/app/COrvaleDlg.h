#pragma once
// The main window: a frameless, translucent window at the screen's top-left that
// paints the soft shadow and, 50 ms after it is shown, runs the wizard controller
// modally inside it. On a desktop that cannot show see-through windows the shadow
// would be a black frame: there the window takes the wizard's own place and shape,
// hidden behind it, and keeps only its other duties (the task bar entry, minimising,
// the program's run).

#include "Job.h"
#include "ShadowFill.h"
#include "WindowMessage.h"
#include "WizardMessages.h"
#include "WizardPages.h"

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
    // Whether the shadow is shown (decided once, at construction).
    bool HasShadow() const { return m_bShadow; }

    static constexpr int TIMER_OPEN_WIZARD = 1004;

    // Writes the shortcut icon file into the application-data folder; returns its path
    // (empty when the resource or the folder is missing).
    static QString PlaceIconFile();

protected:
    LRESULT OnMessage(unsigned msg, WPARAM wParam, LPARAM lParam) override;
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void OpenController();
    // How far inside this window the controller sits.
    int Inset() const { return m_bShadow ? kWizardInset : 0; }

    QIcon m_hIcon;
    CInterDialog* m_pInter = nullptr;
    int32_t m_bInterLaunched = 0;
    int m_nOpenTimer = 0;
    bool m_bShadow = true;
    ShadowParams m_shadowParams; // darkness 150, sharpness 10, black, size 10
    std::vector<ShadowPiece> m_shadow;
    Job m_preload;
};
