#pragma once
// Window messages between the wizard's windows (WM_USER based). The controls' own
// messages (WM_COMMAND, WM_PAGE_OVERLAY, ...) are in ControlMessages.h.

#include "WindowMessage.h"

constexpr unsigned WM_WIZARD_NAV = WM_USER + 100;           // 1124: navigation code / pages to skip
constexpr unsigned WM_WIZARD_MOVE = WM_USER + 115;          // 1139: screen x / screen y
constexpr unsigned WM_WIZARD_ADMIN_CHECK = WM_USER + 122;   // 1146
constexpr unsigned WM_WIZARD_STORAGE_POLL = WM_USER + 123;  // 1147: 0 start, non-zero stop
constexpr unsigned WM_STORAGE_INFO = WM_USER + 124;         // 1148: ready / plugged (0 or 1)
constexpr unsigned WM_RECORDER_UNREACHABLE = WM_USER + 125; // 1149
// To the page on screen before the wizard closes: answered 1 when the user chose to keep
// it open (the page asks when the set-up has changed a device and is not finished).
constexpr unsigned WM_WIZARD_ASK_CLOSE = WM_USER + 126; // 1150

enum NavCode : int {
    NAV_BACK = 1,
    NAV_NEXT = 2,
    NAV_CLOSE = 3,
    NAV_FINISH = 4,
    NAV_HOME = 5,
    NAV_MINIMIZE = 6,
};

// Control identifiers every page shares.
enum CommonControlId : int {
    IDC_CLOSE = 2,
    IDC_MINIMIZE = 1000,
    IDC_START = 1001,
    IDC_NEXT = 1002,
    IDC_BACK = 1003,
};

// The page sequence.
enum WizardPage : int {
    PAGE_HOME = 1,
    PAGE_REQUIREMENTS = 2,
    PAGE_INTRO0 = 3,
    PAGE_INTRO1 = 4,
    PAGE_INTRO2 = 5,
    PAGE_INTRO3 = 6,
    PAGE_RECORDER_SEARCH = 7,
    PAGE_PASSWORD = 8,
    PAGE_TIME_ZONE = 9,
    PAGE_HARD_DRIVES = 10,
    PAGE_CAMERAS = 11,
    PAGE_CLOUD = 12,
    PAGE_SUMMARY = 13,
    PAGE_COUNT = 13,
};

// Geometry of the two top-level windows.
constexpr int kWizardWidth = 860;
constexpr int kWizardHeight = 640;
constexpr int kShadowWindowWidth = 874;
constexpr int kShadowWindowHeight = 654;
constexpr int kWizardInset = 7; // the controller sits 7 pixels inside the shadow window
