#pragma once
// The camera page's own messages (WM_USER based).

#include "WindowMessage.h"

constexpr unsigned WM_CAM_SEARCH_DONE = WM_USER + 102;     // 1126
constexpr unsigned WM_CAM_CHECK_CLICK = WM_USER + 107;     // 1131: row / 0, an unticked box was clicked
constexpr unsigned WM_CAM_VERIFY_PASSWORD = WM_USER + 108; // 1132: from the enter-password overlay
constexpr unsigned WM_CAM_SET_PASSWORD = WM_USER + 109;    // 1133: from the create-password overlay
constexpr unsigned WM_CAM_PASSWORD_OK = WM_USER + 110;     // 1134
constexpr unsigned WM_CAM_UNCHECK_CLICK = WM_USER + 111;   // 1135: row / 0, a ticked box was clicked
constexpr unsigned WM_CAM_START_SEARCH = WM_USER + 112;    // 1136: the start timer, Rescan
