#pragma once
// The create-password overlay: a camera in its factory state gets a password of the
// user's choice, typed twice. The rule is checked before anything is sent; the camera
// page sets it on the camera (WM_CAM_SET_PASSWORD).

#include "CCameraPasswordOverlay.h"

class CBaseStatic2;

class CCameraPwd2Page : public CCameraPasswordOverlay {
    Q_OBJECT

public:
    static constexpr int kNewId = 5004;
    static constexpr int kConfirmId = 5005;

    CCameraPwd2Page(QWidget* parent, const QString& cameraName, CameraPasswordRequest* request,
                    QObject* cameraPage);

    CMyEditCtrl2* NewEdit() const { return m_pNew; }
    CMyEditCtrl2* ConfirmEdit() const { return m_pConfirm; }
    static QString RuleText();

protected:
    CameraPassword::Problem Check(QString* password) const override;
    QString ProblemText(CameraPassword::Problem problem) const override;
    QString FailureText() const override;

private:
    CMyEditCtrl2* m_pNew;
    CMyEditCtrl2* m_pConfirm;
};
