#pragma once
// The enter-password overlay: asks for the password of a camera that has one. The
// camera page checks it with the camera (WM_CAM_VERIFY_PASSWORD).

#include "CCameraPasswordOverlay.h"

class CCameraPwdPage : public CCameraPasswordOverlay {
    Q_OBJECT

public:
    static constexpr int kPasswordId = 5004;

    CCameraPwdPage(QWidget* parent, const QString& cameraName, CameraPasswordRequest* request,
                   QObject* cameraPage);

    CMyEditCtrl2* PasswordEdit() const { return m_pPassword; }

protected:
    CameraPassword::Problem Check(QString* password) const override;
    QString FailureText() const override;

private:
    CMyEditCtrl2* m_pPassword;
};
