#pragma once
// Builds the page of a sequence index (1..13) as a child of the controller.

class CInterDialog;
class QWidget;

QWidget* CreateWizardPage(int index, CInterDialog* controller);
// The class name the sequence shows at an index ("CHomeDlg", ...); empty outside 1..13.
const char* WizardPageClassName(int index);
