#pragma once
// What the add/remove pass could not do: the cameras the recorder did not add and
// those it did not remove, by name and address. RETRY tries them again, CONTINUE goes on
// with the recorder as it is, the close box stays on the camera page.

#include "COverlayPage.h"

#include <QStringList>

#include <memory>

class CBaseStatic;

class CCameraReportPage : public COverlayPage {
    Q_OBJECT

public:
    enum Choice : int { kStay = 0, kRetry = 1, kGoOn = 2 };
    static constexpr int kRetryId = 3;
    static constexpr int kGoOnId = 4;

    // choice receives the user's answer.
    CCameraReportPage(QWidget* parent, const QStringList& notAdded, const QStringList& notRemoved,
                      std::shared_ptr<int> choice);

    QString MessageText() const;

protected:
    void OnCommand(int id, int code) override;

private:
    std::shared_ptr<int> m_choice;
    CBaseStatic* m_pText;
};
