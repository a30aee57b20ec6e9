#pragma once
// What the controller needs from the pages' side, handed in beside main(): the controller
// builds pages through it and never includes a page itself.

#include <functional>

class PageContext;
class QWidget;

struct WizardPages {
    // The page of a sequence index (1..13) as a child of parent; null when there is none.
    std::function<QWidget*(int index, PageContext& context, QWidget* parent)> create;
    // What the first page draws, readied while the main window waits to open the wizard:
    // the pictures on any thread, the fonts on the interface thread. Either may be empty.
    std::function<void()> preloadPictures;
    std::function<void()> preloadFonts;
};
