#pragma once
// The resource numbers of the pictures and documents the pages and overlays show, named
// in one place. res/README.md describes each picture.

#include "PictureSet.h"

namespace Art {

// The application icon (128 x 128, with a 2x rendering), also the desktop shortcut's.
inline constexpr int kAppIcon = 128;

// Page backgrounds (860 x 640).
inline constexpr int kWelcomeBackground = 3000;
inline constexpr int kCommonBackground = 3001;
inline constexpr int kHardwareBackground = 3002;
inline constexpr int kPowerBackground = 3003;
inline constexpr int kNetworkBackground = 3004;
inline constexpr int kLedBackground = 3005;
inline constexpr int kHardDriveBackground = 3006;
inline constexpr int kRecorderSearchBackground = 3007;
inline constexpr int kCloudBackground = 3008;
inline constexpr int kSummaryBackground = 3009;
inline constexpr int kRequirementsBackground = 3010;

// Buttons.
inline constexpr PictureSet kStartButton{3033, 3030, 3032, 3031};
inline constexpr PictureSet kBackButton{3037, 3034, 3036, 3035};
inline constexpr PictureSet kNextButton{3041, 3038, 3040, 3039};
inline constexpr PictureSet kPushButton{3045, 3042, 3044, 3043};
inline constexpr PictureSet kResetButton{3046, 3046, 3046, 3046};
inline constexpr PictureSet kMinimiseButton{3047, 3048, 3049, 0};
inline constexpr PictureSet kCloseButton{3050, 3051, 3052, 0};
// The overlays' close box, and the reset help's own.
inline constexpr PictureSet kCloseBox{3060, 3060, 3060, 3060};
inline constexpr PictureSet kResetCloseBox{3061, 3060, 3062, 3061};

// The live preview's bubble.
inline constexpr int kPreviewBubble = 3054;
// Option buttons (a ring, a ring with a dot when chosen) and the small check box.
inline constexpr PictureSet kOptionButton{4013, 4013, 4082, 0};
inline constexpr PictureSet kCheckBox{4014, 4014, 4015, 0};

// Marks and icons.
inline constexpr int kWarningIcon = 3059;
inline constexpr int kErrorMark = 3055;
inline constexpr int kStepNumbers[] = {3056, 3057, 3058};
inline constexpr int kHelpLinkIcon = 4012;
// The recorder list's choice ring, not chosen and chosen.
inline constexpr int kRowRing = 4013;
inline constexpr int kRowRingChosen = 4082;
// The camera list: tick boxes, the camera icon (the preview), the scroll bar's track (both lists).
inline constexpr int kTickBoxOff = 4009;
inline constexpr int kTickBoxOn = 4010;
inline constexpr int kCameraIcon = 4011;
inline constexpr int kScrollTrack = 3063;

// Help pictures.
inline constexpr int kRecorderLabel = 4019;
inline constexpr int kResetButtonPicture = 4020;
inline constexpr int kInstallCamera = 4069;
inline constexpr int kNoDevice = 4071;
// The hard-drive ports: empty, HD1, HD2, both; four pictures from here on.
inline constexpr int kDrivesFirst = 4051;
// The waiting animation: eight frames from here on.
inline constexpr int kWaitingFirstFrame = 4060;

// Documents and the viewer's installer the footer offers.
inline constexpr int kUserManual = 3183;
inline constexpr int kGuideSimplified = 3150;
inline constexpr int kGuideEnglish = 3151;
inline constexpr int kGuideTraditional = 3152;
inline constexpr int kFleetviewInstaller = 3101;

} // namespace Art
