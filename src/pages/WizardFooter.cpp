/*
 * Fills and retranslates the wizard's footer menu and carries out its entries. Web pages are
 * opened through the shell. The viewer's installer and the carried PDF documents are written to
 * the application-data folder and then opened. About is handed to the page as a window message.
 * Failures that can be reported go back to the page as an error overlay, queued on the page's
 * event loop. Each handler holds the page only through a QPointer, so once the page is gone a
 * failure is not reported.
 */
#include "WizardFooter.h"

#include "CLinkMenu.h"
#include "CWizardPage.h"
#include "ControlMessages.h"
#include "Folders.h"
#include "LanguageCatalog.h"
#include "Overlays.h"
#include "PageArt.h"
#include "Resource.h"
#include "Shell.h"
#include "WebAddresses.h"
#include "WholeFile.h"

#include <QDir>
#include <QPointer>

namespace WizardFooter {

namespace {
// Holds a catalog key and an English fallback for each entry's label and tooltip.
struct FooterText {
    const char* labelKey;
    const char* label;
    const char* tipKey;
    const char* tip;
};
// Retranslate relabels entry i with row i, and Fill looks rows up by entry index, so the rows must
// keep the order in which Fill adds the entries.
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

// Tells the user over the page that something could not be opened, with its address to
// copy when there is one. Queued: a click never runs a modal loop from inside itself.
void Report(QObject* page, const QString& text, const QString& address = {}) {
    // This is null when page is not a CWizardPage or is already gone, and then nothing is
    // reported. The queued call has the page as its context object, so Qt drops it if the page is
    // destroyed first.
    QPointer<CWizardPage> target(qobject_cast<CWizardPage*>(page));
    if (!target) return;
    QMetaObject::invokeMethod(
        target.data(), [target, text, address] { target->RunOverlay(Overlays::Error(text, address)); },
        Qt::QueuedConnection);
}

void OpenWeb(const char* address, QObject* page) {
    WizardFooter::OpenWeb(QLatin1String(address), page);
}

// The viewer's installer when the program carries one, otherwise where to get it.
void OpenFleetviewInstaller(QObject* page) {
    // An empty resource, an empty folder or a failed write all fall back to the downloads page.
    const QByteArray exe = Resource::Bytes(QStringLiteral("EXE"), Art::kFleetviewInstaller);
    const QString folder = Folders::AppData();
    if (!exe.isEmpty() && !folder.isEmpty()) {
        const QString path = QDir(folder).filePath(QStringLiteral("Fleetview-Setup1.1.00.exe"));
        if (WriteWholeFile(path, exe)) {
            Shell::Open(path);
            return;
        }
    }
    OpenWeb(WebAddress::kDownloads, page);
}
} // namespace

void OpenWeb(const QString& url, QObject* page) {
    QPointer<QObject> target(page);
    // The failure action gives the user the address to copy. It reaches the page only through the
    // QPointer, and Report checks again that the page is still a CWizardPage.
    Shell::Open(url, [target, url] {
        Report(
            target,
            Tr(QStringLiteral("open_01"),
               QStringLiteral("No web browser could open this page. Copy its address to open it yourself:")),
            url);
    });
}

void Fill(CLinkMenu* footer, QObject* page) {
    QPointer<QObject> target(page);
    footer->AddLink(Label(kTroubleshooting), Tip(kTroubleshooting),
                    [target] { OpenWeb(WebAddress::kTroubleshooting, target); });
    footer->AddLink(Label(kSupport), Tip(kSupport), [target] { OpenWeb(WebAddress::kSupport, target); });
    // Menu captions and actions are parallel lists: the nth caption runs the nth action.
    footer->AddMenu(Label(kFleetview), Tip(kFleetview),
                    {QStringLiteral("Application"), QStringLiteral("NVR CMS")},
                    {[target] { OpenFleetviewInstaller(target); },
                     [target] { OpenWeb(WebAddress::kCmsDownload, target); }});
    // No CMS manual of ours: the maker's page has it.
    footer->AddMenu(Label(kManual), Tip(kManual),
                    {QStringLiteral("User Manual"), QStringLiteral("CMS Manual")},
                    {[target] { OpenCarriedDocument(Art::kUserManual, ManualFileName(), target); },
                     [target] { OpenWeb(WebAddress::kDownloads, target); }});
    footer->AddLink(Label(kQuickGuide), Tip(kQuickGuide),
                    [target] { OpenCarriedDocument(QuickGuideId(), QuickGuideFileName(), target); });
    footer->AddLink(Label(kAbout), Tip(kAbout), [target] {
        // About is not opened here. It is handed to the page as WM_PAGE_OVERLAY with argument 1,
        // and only while the page still exists.
        if (target) PostWindowMessage(target.data(), WM_PAGE_OVERLAY, 1, 0);
    });
}

void Retranslate(CLinkMenu* footer) {
    // Clamped to kMaxEntries because kFooter has only that many rows, so a further entry would
    // read past the table.
    for (int i = 0; i < std::min(footer->EntryCount(), int(CLinkMenu::kMaxEntries)); ++i)
        footer->SetEntryText(i, Label(i), Tip(i));
    // Laid out once, after every text is set, because the new labels can differ in width.
    footer->Relayout();
}

int QuickGuideId() {
    const QString code = LanguageCatalog::Instance().LanguageCode();
    // Only these two language codes have guides of their own. Any other code, such as zh_HK, gets
    // the English guide.
    if (code == QLatin1String("zh_TW")) return Art::kGuideTraditional;
    if (code == QLatin1String("zh_CN")) return Art::kGuideSimplified;
    return Art::kGuideEnglish;
}

QString QuickGuideFileName() {
    // Switching on QuickGuideId keeps the file name matched to the guide that is written.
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

bool OpenCarriedDocument(int id, const QString& fileName, QObject* page) {
    const QByteArray bytes = Resource::Bytes(QStringLiteral("PDF"), id);
    if (bytes.isEmpty()) return false; // not carried: the entry does nothing
    const QString folder = Folders::AppData();
    // Rewritten on every request, whole or not at all, so a viewer never reads half a file.
    const QString path = folder.isEmpty() ? QString() : QDir(folder).filePath(fileName);
    // Example: with no application-data folder, path stays empty and the user sees the
    // could-not-save overlay instead of a viewer.
    if (path.isEmpty() || !WriteWholeFile(path, bytes)) {
        Report(page, Tr(QStringLiteral("open_03"),
                        QStringLiteral("The document could not be saved on this computer.")));
        return false;
    }
    QPointer<QObject> target(page);
    // The result is what Shell::Open returns. Its failure action shows where the file was saved,
    // so the user can open it by hand.
    return Shell::Open(path, [target, path] {
        Report(target,
               Tr(QStringLiteral("open_02"),
                  QStringLiteral("No program could open this document; a PDF reader is "
                                 "needed. Copy where it is saved to open it yourself:")),
               path);
    });
}

} // namespace WizardFooter
