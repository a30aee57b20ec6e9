#pragma once
// The summary page's way to the recorder: the address GO TO NVR opens, and the desktop
// shortcut FINISH leaves (its name, its address, the icon it shows).
//
// The portal address, portal number and local link come from the recorder and are read
// as data: a host is used only when it passes a strict check, the portal number goes
// into the address percent-encoded and into the file name with every character but
// letters, digits, ".", "-" and "_" replaced.

#include "CloudTexts.h"

#include <QString>

#include <cstdint>

namespace DesktopShortcut {

inline constexpr char kModel[] = "VQR-7410";
// The icon the link shows: the wizard's own, by the name its launcher gives it (the
// application id); FINISH installs it into the user's icon theme as well, so that the
// link shows it when the wizard runs without being installed.
inline constexpr char kIconName[] = "com.vexaro.vqr7410.setupwizard";

struct Link {
    QString name; // also the file name, without ".desktop"
    QString url;
};

// "scheme://host[:port]/path" rebuilt from a web address the recorder reported ("host",
// "host:port/path" or a full http or https address; defaultScheme when it names none).
// Empty when its host fails IsSafeHost or the rest is not a plain address.
QString SafeWebAddress(const QString& address, const QString& defaultScheme);

// The shortcut for what the recorder said about the cloud service:
// - cloud service offered, portal address and number known: "VQR-7410(<number>)" opening
//   "https://<portal host>/device#<number>?lang=en";
// - cloud service offered otherwise: "VQR-7410(<number>)" or "VQR-7410", opening the
//   portal address, or the maker's home page when there is none;
// - no cloud service: "VQR-7410", opening the recorder's local link, or the maker's home
//   page when there is none.
Link For(const CloudTexts& cloud);

// The recorder's web interface: "http://<address>:<port>/"; port 0 means 80. Empty
// when the address fails IsSafeHost.
QString WebInterfaceUrl(const QString& address, uint16_t port);

// Installs the wizard's icon into the user's icon theme and writes the link into the
// desktop folder. Returns the link file's path, or an empty text when it could not be
// written (a missing icon alone does not stop the link). Files only: call it off the
// interface thread.
QString Place(const Link& link);

} // namespace DesktopShortcut
