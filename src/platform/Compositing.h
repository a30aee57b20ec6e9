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
// Whether a program may place its own top-level window: not on Wayland, where the
// compositor alone decides where a window goes.
bool ClientPlacesWindows();
// Whether the desktop can tell when a compositing manager starts or stops (X11); the
// others either always compose or never do.
bool CanChange();
} // namespace Compositing
