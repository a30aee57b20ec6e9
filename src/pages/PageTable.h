#pragma once
// Builds the page of a sequence index (1..13) as a child of the controller.

class CInterDialog;
class QWidget;

QWidget* CreateWizardPage(int index, CInterDialog* controller);
// The class name the sequence shows at an index ("CHomeDlg", ...); empty outside 1..13.
const char* WizardPageClassName(int index);
// What the first page draws, made ready ahead of time while the main window waits to
// open the wizard, so that the page comes up at once. The pictures may be decoded on any
// thread; the fonts are readied on the interface thread.
void PreloadFirstPagePictures();
void PreloadFirstPageFonts();
