#pragma once
// The wizard's footer entries: troubleshooting and support pages on the web, the viewer
// application, the manuals the program carries, the quick guide of the current language,
// and About. They fill the generic link row (CLinkMenu) at the foot of every page.

#include <QString>

class CLinkMenu;
class QObject;

namespace WizardFooter {

// The entries' positions in the row.
enum Slot : int { kTroubleshooting = 0, kSupport, kFleetview, kManual, kQuickGuide, kAbout };

// Adds the six entries in the current language. About asks page for the About overlay
// (WM_PAGE_OVERLAY, 1). When the desktop cannot open a web page or a document, the
// page's error overlay says so and offers its address to copy.
void Fill(CLinkMenu* footer, QObject* page);
// Opens a web address with the desktop's browser; when none can be started, now or once
// the desktop answers, the page's error overlay says so and offers the address to copy.
void OpenWeb(const QString& url, QObject* page);
// Re-reads the labels and tips after a language change.
void Retranslate(CLinkMenu* footer);

// Writes the carried PDF document id into the application-data folder under fileName and
// hands it to the desktop's viewer. False when the resource, the folder or the write
// fails (nothing is opened then), or when no viewer could be started. A failure to save
// or to open the document, now or once the desktop answers, is told over page when one
// is given.
bool OpenCarriedDocument(int id, const QString& fileName, QObject* page = nullptr);
// The quick guide of the current language and its file name.
int QuickGuideId();
QString QuickGuideFileName();
QString ManualFileName();

} // namespace WizardFooter
