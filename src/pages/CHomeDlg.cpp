/*
 * Builds the welcome page: a welcome text, a language list filled from the language catalogue with
 * the current language selected, a note and the START button. Each text is bound through BindText,
 * so RetranslateTexts rewrites it, and OnRetranslate resizes START to its new caption. A
 * WM_COMBO_SELECT from the list stores the chosen index as the current language, loads that
 * language, saves its web code for the next start and re-reads the bound texts. Pressing the page
 * background closes the open list.
 */
#include "CHomeDlg.h"
#include "PageArt.h"

#include "CBaseStatic.h"
#include "CBaseStatic2.h"
#include "CDirivButton.h"
#include "CDirivComboBox.h"
#include "LanguageCatalog.h"
#include "Skin.h"
#include "UserSettings.h"

CHomeDlg::CHomeDlg(PageContext& context, QWidget* parent)
    : CWizardPage(context, parent, "CHomeDlg", kBackground) {
    m_pWelcome = new CBaseStatic2(this);
    m_pWelcome->setObjectName(QStringLiteral("welcome"));
    m_pWelcome->SetFont(17, Skin::kText.rgba());
    m_pWelcome->setGeometry(362, 160, 428, 90);
    BindText("home_01",
             "Welcome to the Vexaro NVR (VQR-@@) Setup Wizard. This wizard will guide you through the setup "
             "of your "
             "Vexaro NVR device.",
             [this](const QString& t) { m_pWelcome->SetText(t); });

    m_pLanguageLabel = new CBaseStatic(this);
    m_pLanguageLabel->setObjectName(QStringLiteral("languageLabel"));
    m_pLanguageLabel->SetFont(14, Skin::kText.rgba());
    m_pLanguageLabel->SetAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pLanguageLabel->setGeometry(364, 296, 186, 22);
    BindText("home_02", "Select your Language:", [this](const QString& t) { m_pLanguageLabel->SetText(t); });

    m_pLanguage = new CDirivComboBox(this);
    m_pLanguage->setObjectName(QStringLiteral("language"));
    m_pLanguage->setGeometry(552, 290, 188, 32);
    m_pLanguage->SetLabel(m_pLanguageLabel);
    QStringList names;
    for (const LanguageInfo& info : LanguageCatalog::Table())
        names << QString::fromUtf16(info.name);
    // Items go in in table order, so a selected row's index is the catalogue index that OnMessage
    // later stores as currentLanguage.
    m_pLanguage->SetItems(names);
    const int current = LanguageCatalog::Instance().currentLanguage;
    // An out-of-range current language, such as -1 or kLanguageCount, falls back to entry 0.
    m_pLanguage->SetSelected(current >= 0 && current < kLanguageCount ? current : 0);

    m_pNote = new CBaseStatic2(this);
    m_pNote->setObjectName(QStringLiteral("note"));
    m_pNote->SetFont(13, Skin::kGrey.rgba());
    m_pNote->setGeometry(366, 444, 416, 80);
    BindText(
        "home_03",
        "Note: Ensure that cameras have been installed on the network before initiating the VQR-@@ Setup "
        "wizard.",
        [this](const QString& t) {
            const QString label = Tr(QStringLiteral("home_06"), QStringLiteral("Note:"));
            m_pNote->SetLeadingLabel(label);
            m_pNote->SetText(NoteWithoutLabel(t, label));
        });

    m_pStart = new CDirivButton(this, IDC_START);
    m_pStart->setObjectName(QStringLiteral("start"));
    m_pStart->LoadImages(Art::kStartButton);
    BindText("START", "START", [this](const QString& t) { m_pStart->SetCaption(t); });
    PlaceStart();
}

QString CHomeDlg::NoteWithoutLabel(const QString& note, const QString& label) {
    const QString trimmedLabel = label.trimmed();
    // The label is trimmed and compared without case. With label "Note: " and note "note: Ensure
    // cameras...", the five characters of "Note:" are cut and the rest is trimmed, giving "Ensure
    // cameras...". An empty label, or a note that starts otherwise, comes back unchanged.
    if (trimmedLabel.isEmpty() || !note.startsWith(trimmedLabel, Qt::CaseInsensitive)) return note;
    return note.mid(trimmedLabel.size()).trimmed();
}

void CHomeDlg::PlaceStart() {
    // As wide as the picture, wider for a long caption.
    const int w = std::max(160, m_pStart->CaptionWidth() + 40);
    // A caption 100 pixels wide keeps the 160-pixel picture width; one 150 wide gives 190.
    m_pStart->setGeometry(366, kButtonTop, w, kButtonHeight);
}

void CHomeDlg::OnRetranslate() {
    PlaceStart();
}

void CHomeDlg::OnBackgroundPress() {
    m_pLanguage->CloseList();
}

LRESULT CHomeDlg::OnMessage(unsigned msg, WPARAM wParam, LPARAM lParam) {
    if (msg != WM_COMBO_SELECT) return CWizardPage::OnMessage(msg, wParam, lParam);
    if (wParam < 0) return 0;
    LanguageCatalog& catalog = LanguageCatalog::Instance();
    // The same index picks the file to load and the web code kept in the user settings.
    catalog.currentLanguage = int(wParam);
    // A failed extraction keeps the previous file; the texts are re-read either way.
    catalog.LoadLanguage(int(wParam));
    // The next start opens in the language picked here.
    UserSettings::SetLanguage(QString::fromLatin1(LanguageCatalog::Info(int(wParam)).webCode));
    // Re-reads the page's bound texts in the newly loaded language.
    RetranslateTexts();
    return 0;
}
