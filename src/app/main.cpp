/*
 * Passes the command line to RunWizard, whose result becomes the exit code.
 */
#include "WizardApp.h"

int main(int argc, char** argv) { return RunWizard(argc, argv); }
