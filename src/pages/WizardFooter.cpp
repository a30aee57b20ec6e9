#include "WizardFooter.h"

#include "CLinkMenu.h"
#include "ControlMessages.h"
#include "Folders.h"
#include "LanguageCatalog.h"
#include "PageArt.h"
#include "Resource.h"
#include "Shell.h"
#include "WebAddresses.h"
#include "WholeFile.h"

#include <QDir>
#include <QPointer>

namespace WizardFooter {

namespace {
struct FooterText {
    const char* labelKey;
    const char* label;
    const char* tipKey;
    const char* tip;
};
const FooterText kFooter[CLinkMenu::kMaxEntries] = {
    {"footer_01", "Troubleshooting", "footer_07", "Click here to view troubleshooting tips for your device."},
    {"footer_02", "Support", "footer_08",
     "Click here to go to the Vexaro support website to find the latest information and updates for your "
     "device."},
    {"footer_03", "Fleetview", "footer_09",
     "Click here to install the Fleet-view software, which allows you to manage and monitor multiple NVRs on "
     "your "
     "network."},
    {"footer_04", "Manual", "footer_10",
     "Click here to view the User Manual for your device. You will need a PDF reader installed on your PC to "
     "view "
     "this document."},
    {"footer_05", "Quick Guide", "footer_11",
     "Click here to view the Quick Installation Guide for your device. You will need a PDF reader installed "
     "on your "
     "PC to view this document."},
    {"footer_06", "About", "footer_12", "Click here for more information about the Setup Wizard."},
};

QString Label(int i) {
    return Tr(QLatin1String(kFooter[i].labelKey), QLatin1String(kFooter[i].label));
}
QString Tip(int i) {
    return Tr(QLatin1String(kFooter[i].tipKey), QLatin1String(kFooter[i].tip));
}

void OpenWeb(const char* address) {
    Shell::Open(QLatin1String(address));
}

// The viewer's installer when the program carries one, otherwise where to get it.
void OpenFleetviewInstaller() {
    const QByteArray exe = Resource::Bytes(QStringLiteral("EXE"), Art::kFleetviewInstaller);
    const QString folder = Folders::AppData();
    if (!exe.isEmpty() && !folder.isEmpty()) {
        const QString path = QDir(folder).filePath(QStringLiteral("Fleetview-Setup1.1.00.exe"));
        if (WriteWholeFile(path, exe)) {
            Shell::Open(path);
            return;
        }
    }
    OpenWeb(WebAddress::kDownloads);
}
} // namespace

void Fill(CLinkMenu* footer, QObject* page) {
    QPointer<QObject> target(page);
    footer->AddLink(Label(kTroubleshooting), Tip(kTroubleshooting),
                    [] { OpenWeb(WebAddress::kTroubleshooting); });
    footer->AddLink(Label(kSupport), Tip(kSupport), [] { OpenWeb(WebAddress::kSupport); });
    footer->AddMenu(Label(kFleetview), Tip(kFleetview),
                    {QStringLiteral("Application"), QStringLiteral("NVR CMS")},
                    {OpenFleetviewInstaller, [] { OpenWeb(WebAddress::kCmsDownload); }});
    // No CMS manual of ours: the maker's page has it.
    footer->AddMenu(Label(kManual), Tip(kManual),
                    {QStringLiteral("User Manual"), QStringLiteral("CMS Manual")},
                    {[] { OpenCarriedDocument(Art::kUserManual, ManualFileName()); },
                     [] { OpenWeb(WebAddress::kDownloads); }});
    footer->AddLink(Label(kQuickGuide), Tip(kQuickGuide),
                    [] { OpenCarriedDocument(QuickGuideId(), QuickGuideFileName()); });
    footer->AddLink(Label(kAbout), Tip(kAbout), [target] {
        if (target) PostWindowMessage(target.data(), WM_PAGE_OVERLAY, 1, 0);
    });
}

void Retranslate(CLinkMenu* footer) {
    for (int i = 0; i < std::min(footer->EntryCount(), int(CLinkMenu::kMaxEntries)); ++i)
        footer->SetEntryText(i, Label(i), Tip(i));
    footer->Relayout();
}

int QuickGuideId() {
    const QString code = LanguageCatalog::Instance().LanguageCode();
    if (code == QLatin1String("zh_TW")) return Art::kGuideTraditional;
    if (code == QLatin1String("zh_CN")) return Art::kGuideSimplified;
    return Art::kGuideEnglish;
}

QString QuickGuideFileName() {
    switch (QuickGuideId()) {
    case Art::kGuideTraditional:
        return QStringLiteral("VQR-7410 快速安裝指南.pdf");
    case Art::kGuideSimplified:
        return QStringLiteral("VQR-7410 快速安装指南.pdf");
    default:
        return QStringLiteral("VQR-7410 Quick Installation Guide.pdf");
    }
}

QString ManualFileName() {
    return QStringLiteral("VQR-7410 User Manual.pdf");
}

bool OpenCarriedDocument(int id, const QString& fileName) {
    const QByteArray bytes = Resource::Bytes(QStringLiteral("PDF"), id);
    const QString folder = Folders::AppData();
    if (bytes.isEmpty() || folder.isEmpty()) return false;
    // Rewritten on every request, whole or not at all, so a viewer never reads half a file.
    const QString path = QDir(folder).filePath(fileName);
    return WriteWholeFile(path, bytes) && Shell::Open(path);
}

} // namespace WizardFooter
