#pragma once
// Whether the desktop shows see-through top-level windows. Only a compositing desktop
// blends a window's transparent pixels with what lies beneath; a plain X server (no
// compositing manager) and Qt's framebuffer and VNC platforms show them black. Windows
// that rely on transparency (the shadow window, rounded pop-up corners) ask first.

#include <optional>

namespace Compositing {
// True on Wayland, Windows and macOS, on X11 while a compositing manager runs, and on
// the offscreen platform (tests and screenshots, which compose their own pictures);
// false on every other platform.
bool Available();
// Tests force an answer; std::nullopt asks the display again.
void Override(std::optional<bool> answer);
} // namespace Compositing
