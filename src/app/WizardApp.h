#pragma once
// Start-up: the application object, the main window, the event loop.

#include "WizardPages.h"

#include <functional>

class QApplication;
class COrvaleDlg;

// Runs the wizard until the user closes or finishes it. started, when given, is
// called once the main window exists, before the event loop runs (used by the
// start-up benchmark to watch for the first painted page).
int RunWizard(int argc, char** argv, const WizardPages& pages,
              const std::function<void(QApplication&, COrvaleDlg&)>& started = {});
