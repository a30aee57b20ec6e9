#pragma once
// Page 1, the welcome page: the wizard's purpose, the language choice and a note, with
// START. Picking a language loads it and re-reads every text of the page at once.

#include "CWizardPage.h"
#include "PageArt.h"

class CBaseStatic;
class CDirivButton;
class CDirivComboBox;

class CHomeDlg : public CWizardPage {
    Q_OBJECT

public:
    static constexpr int kBackground = Art::kWelcomeBackground;

    CHomeDlg(PageContext& context, QWidget* parent);

    CDirivComboBox* LanguageList() const { return m_pLanguage; }
    CDirivButton* StartButton() const { return m_pStart; }
    CBaseStatic2* Welcome() const { return m_pWelcome; }
    CBaseStatic2* Note() const { return m_pNote; }
    CBaseStatic* LanguageLabel() const { return m_pLanguageLabel; }

    // A note that repeats its label ("Note: ...") loses the repetition: the label is
    // drawn in front of it anyway.
    static QString NoteWithoutLabel(const QString& note, const QString& label);

protected:
    LRESULT OnMessage(unsigned msg, WPARAM wParam, LPARAM lParam) override;
    void OnBackgroundPress() override;
    void OnRetranslate() override;

private:
    void PlaceStart();

    CBaseStatic2* m_pWelcome;
    CBaseStatic* m_pLanguageLabel;
    CDirivComboBox* m_pLanguage;
    CBaseStatic2* m_pNote;
    CDirivButton* m_pStart;
};
