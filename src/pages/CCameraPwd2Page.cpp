/*
 * Asks for a new camera password twice and states the rule before the user types. It lays out two
 * input rows and the rule line, then calls Finish, so Apply and the window height follow the
 * rule's wrapped height. Check passes both texts and the request's datagram flag to
 * CameraPassword::CheckNew. ProblemText handles mismatch and rule problems and passes any other to
 * the base overlay.
 */
#include "CCameraPwd2Page.h"

#include "CBaseStatic2.h"
#include "CMyEditCtrl2.h"
#include "CameraMessages.h"
#include "LanguageCatalog.h"
#include "Skin.h"

CCameraPwd2Page::CCameraPwd2Page(QWidget* parent, const QString& cameraName, CameraPasswordRequest* request,
                                 QObject* cameraPage)
    : CCameraPasswordOverlay(
          parent, "CCameraPwd2Page",
          TitleWithName("camsearch_06", "Please create a password for the camera [Camera Name]", cameraName),
          request, cameraPage, WM_CAM_SET_PASSWORD) {
    // The two rows are 42 px apart, which leaves 12 px between 30 px fields.
    m_pNew = AddInput(kNewId, 84, Tr(QStringLiteral("New Password"), QStringLiteral("New Password")), 12);
    m_pNew->setObjectName(QStringLiteral("newPassword"));
    m_pConfirm = AddInput(kConfirmId, 126,
                          Tr(QStringLiteral("Confirm Password"), QStringLiteral("Confirm New Password")), 12);
    m_pConfirm->setObjectName(QStringLiteral("confirmPassword"));
    // The rule, told before the user types rather than only after a refusal.
    CBaseStatic2* rule = AddText(QRect(50, 168, kWidth - 100, 20), RuleText(), 12, Skin::kGrey.rgba());
    rule->setObjectName(QStringLiteral("rule"));
    const int ruleHeight = std::max(20, rule->TextHeight());
    rule->resize(rule->width(), ruleHeight);
    // For a one-line rule of 20 px, the status line starts at 168 + 20 + 10 = 198.
    Finish(168 + ruleHeight + 10,
           Tr(QStringLiteral("campwd_x_setting"), QStringLiteral("Setting the password on the camera…")));
}

QString CCameraPwd2Page::RuleText() {
    return Tr(QStringLiteral("camsearch_09"),
              QStringLiteral("The password must be between 6-30 characters; not contain special characters: "
                             "(/), (:), (&),(space)."));
}

CameraPassword::Problem CCameraPwd2Page::Check(QString* password) const {
    *password = m_pNew->text();
    return CameraPassword::CheckNew(*password, m_pConfirm->text(), DatagramPath());
}

QString CCameraPwd2Page::ProblemText(CameraPassword::Problem problem) const {
    switch (problem) {
    case CameraPassword::Problem::Mismatch:
        return Tr(QStringLiteral("nvrpwd_03"),
                  QStringLiteral("The passwords don't match. Please try again."));
    case CameraPassword::Problem::Rule:
        // A rule refusal repeats the rule already shown on the page.
        return RuleText();
    default:
        return CCameraPasswordOverlay::ProblemText(problem);
    }
}

// Shown by the base overlay for any finished result other than success or no answer.
QString CCameraPwd2Page::FailureText() const {
    return Tr(QStringLiteral("campwd_x_set_failed"),
              QStringLiteral("The camera did not accept the new password. Please try again."));
}
