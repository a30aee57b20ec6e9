#pragma once
// The messages the skinned controls send to their page, and the page's commands.
// Every control notifies the window it belongs to (its parent unless an owner was
// set) with a posted numbered message, so a page reads all of them in its one
// OnMessage switch.

#include "WindowMessage.h"

// A control was used: wParam = the control's id, lParam = the notification code
// below. Buttons send BN_CLICKED on a completed click; edits send EN_CHANGE and
// EN_KILLFOCUS.
constexpr unsigned WM_COMMAND = 0x0111;
constexpr int BN_CLICKED = 0;
constexpr int EN_SETFOCUS = 0x0100;
constexpr int EN_KILLFOCUS = 0x0200;
constexpr int EN_CHANGE = 0x0300;

constexpr unsigned WM_PAGE_OVERLAY = WM_USER + 101;    // 1125: overlay selector / row or 0
constexpr unsigned WM_BUTTON_SELECTED = WM_USER + 103; // 1127: group value (radio) or 4 (toggle) / 0
constexpr unsigned WM_COMBO_SELECT = WM_USER + 105;    // 1129: picked item / 0
constexpr unsigned WM_LINK_CLICKED = WM_USER + 116;    // 1140: 0 / 0
constexpr unsigned WM_MENU_PICK_PLAIN = WM_USER + 118; // 1142: row / row value, for rows of kind 0
constexpr unsigned WM_MENU_PICK = WM_USER + 120;       // 1144: row / row value, for other rows
constexpr unsigned WM_MENU_CANCEL = WM_USER + 121;     // 1145: the menu closed without a pick

// The value a toggle button posts with WM_BUTTON_SELECTED.
constexpr int kToggleSelected = 4;
