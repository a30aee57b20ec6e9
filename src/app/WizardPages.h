#pragma once
// What the controller needs from the pages' side, handed in beside main(): the controller
// builds pages through it and never includes a page itself.

#include <functional>

class PageContext;
class QWidget;

struct WizardPages {
    // The page of a sequence index (1..13) as a child of parent; null when there is none.
    std::function<QWidget*(int index, PageContext& context, QWidget* parent)> create;
    // Decodes the pictures the page of a sequence index draws into the picture cache; runs
    // on a job thread: for the first page while the main window waits to open the wizard,
    // for the next pages while the user reads the one on screen. May be empty.
    std::function<void(int index)> preloadPictures;
    // Readies the fonts the first page draws with, on the interface thread. May be empty.
    std::function<void()> preloadFonts;
    // Whether an overlay runs over the page now (in an event loop of its own); the window
    // changes its frame only between overlays. May be empty.
    std::function<bool()> overlayRunning;
};
