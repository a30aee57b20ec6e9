/*
 * Builds the desktop's language preference from the environment, in the order gettext reads it.
 */
#include "DesktopLocale.h"

#include <QtGlobal>

namespace DesktopLocale {

QStringList Languages() {
    QString locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = qEnvironmentVariable(name);
        if (!locale.isEmpty()) break;
    }
    QStringList languages;
    // "C.UTF-8" counts as plain too. A plain locale ignores $LANGUAGE but still ends the list, so
    // LANG=C gives just "C", while LANGUAGE=de:fr with LANG=en_US gives de, fr, en_US.
    const bool plain = locale.isEmpty() || locale == QLatin1String("C") || locale.startsWith(QLatin1String("C.")) ||
                       locale == QLatin1String("POSIX");
    if (!plain) languages = qEnvironmentVariable("LANGUAGE").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (!locale.isEmpty()) languages << locale;
    return languages;
}

} // namespace DesktopLocale
