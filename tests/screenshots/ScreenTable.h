#pragma once
// The screens of the wizard that the review pictures show and the layout tests walk:
// each page in each of its states, and each overlay over the page it opens from, built
// from made-up results, never from the network.

#include <QList>

#include <functional>
#include <memory>

class CInterDialog;
class COverlayPage;
class QWidget;

namespace ScreenTable {
struct Screen {
    const char* name;
    bool dense;
    int page;                               // the page shown (beneath an overlay)
    std::function<COverlayPage*()> overlay; // null for a page alone
    // Puts the page into the state shown (null: as it opens).
    std::function<void(QWidget* page)> prepare = {};
    // The overlay places itself (beside what it belongs to) instead of in the middle.
    bool placed = false;
    // The state the page is built from (null: as the earlier screens left it).
    std::function<void(CInterDialog&)> setup = {};
};

// Every screen, in the order of a run.
QList<const Screen*> All();
const Screen* Find(const QString& name);

// Puts the wizard into a screen: sets up its state, shows its page and prepares it; makes
// and shows its overlay (null when the screen has none).
std::unique_ptr<COverlayPage> Show(CInterDialog& wizard, const Screen& screen);
} // namespace ScreenTable
