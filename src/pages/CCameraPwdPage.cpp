/*
 * Builds the enter-password overlay on the shared password overlay base: one password input under
 * a title naming the camera, a local check of the typed text, and the text shown when the camera
 * refuses it. The base posts WM_CAM_VERIFY_PASSWORD to the camera page.
 */
#include "CCameraPwdPage.h"

#include "CMyEditCtrl2.h"
#include "CameraMessages.h"
#include "LanguageCatalog.h"

CCameraPwdPage::CCameraPwdPage(QWidget* parent, const QString& cameraName, CameraPasswordRequest* request,
                               QObject* cameraPage)
    : CCameraPasswordOverlay(
          parent, "CCameraPwdPage",
          TitleWithName("camsearch_05", "Please enter the password for the camera [Camera Name]", cameraName),
          request, cameraPage, WM_CAM_VERIFY_PASSWORD) {
    m_pPassword = AddInput(kPasswordId, 84, Tr(QStringLiteral("Password"), QStringLiteral("Password")), 14);
    m_pPassword->setObjectName(QStringLiteral("password"));
    Finish(128,
           Tr(QStringLiteral("campwd_x_checking"), QStringLiteral("Checking the password with the camera…")));
}

// The typed text is handed out before it is judged, so the caller gets it whatever the outcome.
CameraPassword::Problem CCameraPwdPage::Check(QString* password) const {
    *password = m_pPassword->text();
    return CameraPassword::CheckEntered(*password, DatagramPath());
}

QString CCameraPwdPage::FailureText() const {
    return Tr(QStringLiteral("nvrpwd_05"), QStringLiteral("Incorrect password. Please try again."));
}
