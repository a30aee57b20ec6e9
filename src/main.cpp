// The wizard: its frame (src/app) with the pages (src/pages) wired in.

#include "PageTable.h"
#include "WizardApp.h"

int main(int argc, char** argv) {
    return RunWizard(argc, argv, WizardPageTable());
}
