#pragma once
// Which of the 22 languages the wizard starts in: the one asked for on the command line,
// else the one the user last picked on the welcome page, else the desktop's, else English.

#include <QString>
#include <QStringList>

namespace LanguageChoice {
// The language a --language value names: a language's own code ("de", "zh_TW", "cz") or
// a locale name ("de_DE", "pt-BR", "cs"); -1 when it names none of the 22.
int ForOption(const QString& code);
// The language of a locale name as the desktop gives it ("de_DE.UTF-8", "zh_HK",
// "nb_NO@euro", "ja"); -1 for "C", "POSIX" and languages the wizard does not speak.
int ForLocale(const QString& locale);
// The language to start in. option and remembered are codes as ForOption reads them
// (either may be empty or stale); desktop is the locale names in the user's order of
// preference.
int Start(const QString& option, const QString& remembered, const QStringList& desktop);
// The codes --language takes, in the order of the language list.
QStringList Codes();
} // namespace LanguageChoice
