#pragma once
// The languages the user's desktop asks programs to speak.

#include <QStringList>

namespace DesktopLocale {
// Locale names in the user's order of preference, as the C library's message catalogs
// read them: the list in $LANGUAGE (unless the locale is "C" or "POSIX"), then
// $LC_ALL, else $LC_MESSAGES, else $LANG. Empty when none is set.
QStringList Languages();
} // namespace DesktopLocale
