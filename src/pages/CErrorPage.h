#pragma once
// An error message with a Close button; without a text of its own it says that the
// network check failed. With an address (a web page or a document the desktop could
// not open) the address stands below the message, and a Copy button puts it on the
// clipboard so that the user can open it by other means. "Save a report" writes the
// support report for whoever helps the user.

#include "COverlayPage.h"

class CBaseStatic;
class CBaseStatic2;
class CDirivButton2;

class CErrorPage : public COverlayPage {
    Q_OBJECT

public:
    static constexpr int IDC_COPY = 3;
    static constexpr int IDC_REPORT = 4;

    // offerReport: whether "Save a report" is there (not on the overlay that tells where
    // a report went).
    CErrorPage(QWidget* parent, const QString& text, const QString& address = {}, bool offerReport = true);
    QString MessageText() const;
    QString Address() const { return m_strAddress; }

protected:
    void OnCommand(int id, int code) override;
    void showEvent(QShowEvent* event) override;
    // An error opens on its close button.
    QWidget* InitialFocus() const override;

private:
    CBaseStatic2* m_pText;
    QString m_strAddress;
    CDirivButton2* m_pCopy = nullptr;
};
