/*
 * Answers whether top-level windows can be see-through. An answer set by Override wins. On X11 the
 * program asks the display server whether the _NET_WM_CM_S<screen> selection has an owner, and
 * other platforms are judged by their Qt platform name alone. The X11 query exists only when xcb
 * support is compiled in; otherwise X11 reports no compositing. Available keeps no cache, so each
 * call on X11 makes up to two blocking round trips to the server, and its answer follows a
 * compositing manager that starts or stops while the program runs.
 */
#include "Compositing.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QString>

#if defined(VQR_HAVE_XCB) && QT_CONFIG(xcb)
#include <xcb/xcb.h>

#include <cstdlib>
#endif

namespace {
// Empty until Override sets it; while set it replaces every answer of Available, and std::nullopt
// clears it again.
std::optional<bool> g_override;

#if defined(VQR_HAVE_XCB) && QT_CONFIG(xcb)
// The screen number of the display name (":0.1" is screen 1 of display 0).
int ScreenNumber() {
    const QByteArray display = qgetenv("DISPLAY");
    const int colon = display.lastIndexOf(':');
    const int dot = display.indexOf('.', colon + 1);
    // ":0.1" gives colon 0, dot 2 and screen 1. ":0" has no dot after the colon and gives 0, and
    // "host.name:0" gives 0 as well, because the dot is searched only after the colon. An unset
    // DISPLAY also gives 0.
    return colon >= 0 && dot > colon ? display.mid(dot + 1).toInt() : 0;
}

// A compositing manager owns the selection _NET_WM_CM_S<screen> while it runs.
bool X11CompositorRuns() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return false;
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(ScreenNumber());
    // only_if_exists is 1, so an atom that no client ever created comes back as XCB_ATOM_NONE
    // rather than being made here.
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, uint16_t(name.size()), name.constData()), nullptr);
    if (!atom) return false;
    const xcb_atom_t selection = atom->atom;
    std::free(atom);
    if (selection == XCB_ATOM_NONE) return false; // no one ever claimed it
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr);
    if (!owner) return false;
    const bool owned = owner->owner != XCB_NONE;
    std::free(owner);
    return owned;
}
#else
bool X11CompositorRuns() {
    return false;
}
#endif
} // namespace

namespace Compositing {

bool Available() {
    if (g_override) return *g_override;
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb")) return X11CompositorRuns();
    return platform.startsWith(QLatin1String("wayland")) || platform == QLatin1String("windows") ||
           platform == QLatin1String("cocoa") || platform == QLatin1String("offscreen");
}

void Override(std::optional<bool> answer) {
    g_override = answer;
}

bool ClientPlacesWindows() {
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

bool CanChange() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

} // namespace Compositing
