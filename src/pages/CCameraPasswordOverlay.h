#pragma once
// What the two camera password overlays share: the title with the camera's name, Apply,
// and the wait for the camera page's answer. Apply checks the inputs (CameraPassword),
// hands the password to the camera page through the request, clears the request's
// result and asks the page to run the check or the change; then the overlay looks at
// the result every 500 ms. Success closes it with OK; a failure shows the error overlay
// and leaves it open for another try. While it waits, Apply and the inputs rest.

#include "COverlayPage.h"
#include "CameraPassword.h"

#include <QBasicTimer>
#include <QPointer>
#include <QString>

#include <cstdint>

class CBaseStatic;
class CBaseStatic2;
class CDirivButton2;
class CMyEditCtrl2;
class CRoundBack;

// Between an overlay and the camera page, both on the interface thread.
struct CameraPasswordRequest {
    // kNoAnswer: the camera could not be reached, which says nothing about the password.
    enum Result : int32_t { kWaiting = 0, kFailed = 1, kSucceeded = 2, kNoAnswer = 3 };
    QString password;          // the text the user applied
    int32_t result = kWaiting; // set by the camera page when its task has answered
    bool datagramPath = false; // the camera takes its password over the datagram protocol
};

class CCameraPasswordOverlay : public COverlayPage {
    Q_OBJECT

public:
    static constexpr int kWidth = 480;
    static constexpr int kApplyId = 3;
    static constexpr int kPollMs = 500;
    static constexpr int kMaxInput = 64;

    // cameraPage receives requestMessage (0 / 0) on Apply.
    CCameraPasswordOverlay(QWidget* parent, const char* className, const QString& title,
                           CameraPasswordRequest* request, QObject* cameraPage, unsigned requestMessage);

    bool PassesOk() const override { return true; }
    bool IsWaiting() const { return m_timer.isActive(); }
    QString TitleText() const;
    QString StatusText() const;
    CDirivButton2* ApplyButton() const { return m_pApply; }
    // The message of the last error overlay this one showed (empty for none).
    QString LastError() const { return m_strLastError; }

    // The title of a key whose "[Camera Name]" becomes the camera's name.
    static QString TitleWithName(const char* key, const char* fallback, const QString& cameraName);

protected:
    // An input row (label and password field) at top; returns the field.
    CMyEditCtrl2* AddInput(int id, int top, const QString& label, int labelSize);
    // The status line and Apply below everything so far, then the window fitted to them.
    void Finish(int top, const QString& waitingText);

    // The password to apply, or the message that refuses it.
    virtual CameraPassword::Problem Check(QString* password) const = 0;
    virtual QString ProblemText(CameraPassword::Problem problem) const;
    virtual QString FailureText() const = 0;
    bool DatagramPath() const { return m_pRequest && m_pRequest->datagramPath; }

    void OnCommand(int id, int code) override;
    // Enter in a password field applies it.
    CSkinControl* DefaultButton() const override;
    void timerEvent(QTimerEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Apply();
    void SetWaiting(bool waiting);
    void ShowError(const QString& text);

    CameraPasswordRequest* m_pRequest;
    QPointer<QObject> m_cameraPage;
    unsigned m_nRequestMessage;
    CBaseStatic* m_pTitle;
    CBaseStatic* m_pStatus = nullptr;
    CDirivButton2* m_pApply = nullptr;
    QString m_strWaiting;
    QString m_strLastError;
    QBasicTimer m_timer;
};
