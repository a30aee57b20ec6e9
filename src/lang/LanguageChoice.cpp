/*
 * Turns command-line codes, remembered choices and desktop locale names into an index into the
 * language table. Normalised strips the encoding and modifier and unifies separator and case.
 * ForLocale maps the language part through the ISO table, and splits Chinese by region or script.
 * ForOption tries the table's own codes first, and Start tries its sources in order.
 */
#include "LanguageChoice.h"

#include "LanguageCatalog.h"

#include <QHash>
#include <QRegularExpression>

namespace {
// ISO 639 language codes of the 22 languages, to their index in the language list.
const QHash<QString, int>& IsoLanguages() {
    // Indexes follow the catalog's row order. Chinese (4 and 5) is decided by ForLocale instead.
    // "nb", "nn" and "no" all map to 13.
    static const QHash<QString, int> table{
        {"en", 0},  {"pt", 1},  {"ru", 2},  {"es", 3},  {"de", 6},  {"fr", 7},  {"it", 8},
        {"nl", 9},  {"pl", 10}, {"cs", 11}, {"hu", 12}, {"nb", 13}, {"nn", 13}, {"no", 13},
        {"da", 14}, {"fi", 15}, {"sv", 16}, {"el", 17}, {"hr", 18}, {"ro", 19}, {"sl", 20},
        {"ja", 21},
    };
    return table;
}

// "de_DE.UTF-8@euro" -> "de_de"; "pt-BR" -> "pt_br".
QString Normalised(QString name) {
    name = name.trimmed();
    // The cut is made at the first '.' or '@': "nb_NO@euro" becomes "nb_NO".
    const qsizetype cut = name.indexOf(QRegularExpression(QStringLiteral("[.@]")));
    if (cut >= 0) name.truncate(cut);
    return name.replace(QLatin1Char('-'), QLatin1Char('_')).toLower();
}
} // namespace

namespace LanguageChoice {

int ForLocale(const QString& locale) {
    const QString name = Normalised(locale);
    const QString language = name.section(QLatin1Char('_'), 0, 0);
    if (language == QLatin1String("zh")) {
        // Traditional script where it is written so; Simplified elsewhere.
        const QString rest = name.section(QLatin1Char('_'), 1);
        static const QStringList traditional{"tw", "hk", "mo", "hant"};
        for (const QString& part : rest.split(QLatin1Char('_')))
            if (traditional.contains(part)) return 4;
        return 5;
    }
    // "C" normalises to "c", which is not in the table, so the result is -1.
    return IsoLanguages().value(language, -1);
}

int ForOption(const QString& code) {
    const QString name = Normalised(code);
    if (name.isEmpty()) return -1;
    for (int i = 0; i < kLanguageCount; ++i)
        if (name == QString::fromLatin1(LanguageCatalog::Info(i).webCode).toLower()) return i;
    return ForLocale(name);
}

int Start(const QString& option, const QString& remembered, const QStringList& desktop) {
    // An empty or unknown option gives -1, so the next source is tried.
    if (const int asked = ForOption(option); asked >= 0) return asked;
    if (const int kept = ForOption(remembered); kept >= 0) return kept;
    for (const QString& locale : desktop)
        if (const int found = ForLocale(locale); found >= 0) return found;
    return 0;
}

QStringList Codes() {
    QStringList codes;
    for (const LanguageInfo& info : LanguageCatalog::Table())
        codes << QString::fromLatin1(info.webCode);
    return codes;
}

} // namespace LanguageChoice
