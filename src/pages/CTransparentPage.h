#pragma once
// The overlay host: a veil the size of the wizard that dims the page beneath, and 50 ms
// later runs one overlay page above it, chosen by a selector. The opener fills the
// parameter block, runs the host modally and reads its answer: 1 (OK) or 2 (Cancel).
//
//   CTransparentPage host(page);            // or through CWizardPage::RunOverlay
//   host.m_ptOrigin = page->mapToGlobal(QPoint(0, 0));
//   host.m_nSelector = CTransparentPage::kError;
//   host.m_strErrorText = Tr("...", "...");
//   if (host.exec() == 1) ...

#include "WindowMessage.h"

#include <QDialog>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <cstdint>

#include "COverlayPage.h"

class CTransparentPage : public MessageWindow<QDialog> {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CTransparentPage)

public:
    enum Selector : int {
        kAbout = 1,
        kLedRed = 2,
        kReset = 3,
        kMacDisplay = 4,
        kAlarm = 5,
        kInstallCam = 6,
        kCameraPassword = 7,
        kPreview = 8,
        kTerms = 9,
        kNetAlarm = 12,
        kNoDevice = 13,
        kError = 14,
    };
    enum Result : int { kOk = 1, kCancel = 2 };
    static constexpr int kStartTimerMs = 50;
    // The veil covers the page beneath at 60 %.
    static constexpr int kVeilAlpha = 153;

    // opener: the page beneath (its picture shows through the veil); may be null.
    explicit CTransparentPage(QWidget* opener);
    ~CTransparentPage() override;

    // The parameter block.
    QPoint m_ptOrigin;     // screen position: the opener's top-left
    int32_t m_nParamA = 0; // preview
    int32_t m_nParamB = 0; // preview
    int32_t m_nSelector = 0;
    QString m_strPreviewAddress; // preview: camera address (may end in ":port")
    QString m_strPreviewUser;
    QString m_strPreviewPassword;
    int32_t m_nPreviewRow = 0;
    int32_t m_nAlarmMode = 0;  // 1: no drive found; anything else: the format warning
    int32_t m_nAlarmDrive = 0; // the drive flag handed back and forth with the alarm
    int32_t m_nResetParam = 1;
    QString m_strMac;       // MAC overlay: the recorder's MAC text
    QString m_strErrorText; // error overlay: empty shows "Check Network Failed!"
    int m_nTimerId = -1;    // the 50 ms start timer; -1 once fired

    // Whether the host passes the overlay's OK on (else it always ends with Cancel).
    static bool PassesResult(int selector);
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
    // The overlay of the selector as a child window of the host; null for none.
    COverlayPage* CreateOverlay();

    QPointer<QWidget> m_opener;
    QPixmap m_backdrop;
    QPointer<COverlayPage> m_pOverlay;
    bool m_bStarted = false;
};
