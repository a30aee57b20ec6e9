#pragma once
// The page sequence's classes, handed to the controller by main(): it builds the page of
// an index (1..13) and readies what the first page draws.

#include "WizardPages.h"

// The wizard's pages, to hand to RunWizard or a CInterDialog.
WizardPages WizardPageTable();
// The class name the sequence shows at an index ("CHomeDlg", ...); empty outside 1..13.
const char* WizardPageClassName(int index);
