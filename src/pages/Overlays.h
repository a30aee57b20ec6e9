#pragma once
// How the overlays are made. Running an overlay takes a factory that builds the overlay
// page with its own arguments; the overlay host calls it 50 ms after the veil is up.
// Controls ask their page for an overlay by number (WM_PAGE_OVERLAY with a selector);
// ForSelector maps those numbers to factories.
//
//   RunOverlay(Overlays::Error(Tr("hddformat_09", "Failed to format HDD!")));
//   RunOverlay([mac](QWidget* host) { return new CMacDisplayPage(host, mac); });

#include <QString>

#include <functional>

class COverlayPage;
class QDialog;
class QObject;
class QWidget;

namespace Overlays {

enum Selector : int {
    kAbout = 1,
    kLedRed = 2,
    kReset = 3,
    kMacDisplay = 4,
    kAlarm = 5,
    kInstallCam = 6,
    kCameraPassword = 7,
    kPreview = 8,
    kTerms = 9,
    kNetAlarm = 12,
    kNoDevice = 13,
    kError = 14,
};

// Builds the overlay page as a child of the host; null for none.
using Factory = std::function<COverlayPage*(QWidget* host)>;

// The overlay a selector names, with its default arguments (an empty MAC, the format
// warning, "Check Network Failed!"); null for the numbers no overlay answers to,
// including those whose overlays need a page's arguments (camera password, preview).
Factory ForSelector(int selector);

Factory Mac(const QString& mac);
Factory Alarm(int alarmMode, int driveFlag = 0);
// An empty text shows "Check Network Failed!". With an address, the overlay shows it
// and offers to copy it (what the desktop could not open).
Factory Error(const QString& text, const QString& address = {});

// The answer of a modal run that never happened, or whose owner went away.
constexpr int kNotRun = 0;
// Runs dialog modally in a nested event loop, deletes it afterwards and stores its answer;
// the keyboard focus then returns to the control that had it.
// owner is the window whose end takes the dialog with it (a page, the host): when it is
// destroyed during the run, the result is false, and nothing of it is touched again.
//
// A dialog with a parent is a part of the wizard's window, not a window of its own: while
// it runs, a clear shield over the whole of its parent takes every press meant for what
// lies beneath, and the keyboard focus stays inside the dialog (a control beneath that
// takes the focus, by a click or from code, hands it back). veiled: the shield also dims
// what lies beneath, as the overlay host's veil does (for a dialog that runs without it).
bool RunModal(QDialog* dialog, QObject* owner, int* answer, bool veiled = false);
// The innermost dialog running through RunModal now (an overlay, its host, the waiting
// overlay); null when none runs.
QDialog* Current();

} // namespace Overlays
