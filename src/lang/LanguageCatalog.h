#pragma once
// Every text the wizard shows comes from the current language's file, looked up by
// key with the English text of the call site as fallback.

#include <QHash>
#include <QSet>
#include <QString>

#include <array>

struct LanguageInfo {
    const char* fileName;   // "EN.ini"
    int resourceId;         // "INI" resource number, 3153 + index
    const char16_t* name;   // as the language list shows it
    const char* webCode;    // "en", "zh_TW", ...
    int recorderCode;       // the recorder's numeric language code
    bool eightBit;          // stored in code page 950 rather than UTF-16LE
};

constexpr int kLanguageCount = 22;
constexpr int kLookupMaxChars = 4095;

class LanguageCatalog {
public:
    static LanguageCatalog& Instance();

    // The language table; any index outside 0..21 reads as English.
    static const LanguageInfo& Info(int index);
    static const std::array<LanguageInfo, kLanguageCount>& Table();

    int currentLanguage = 0;

    // Writes the language file of index into the private language folder and reads it
    // for lookups. False when the resource is missing (the previous file stays in use)
    // or the folder cannot be written (lookups then answer with their fallbacks).
    bool LoadLanguage(int index);

    // The value of key in the current language's file, with "{0}".."{3}" replaced by the
    // non-empty parameters and "@@" by the model number; fallback when the key is missing.
    QString Lookup(const QString& key, const QString& fallback, const QString& p0 = {}, const QString& p1 = {},
                   const QString& p2 = {}, const QString& p3 = {}) const;

    QString LanguageCode() const;
    int RecorderLanguageCode() const;

    // While set, every key looked up with a text to fall back on (lower-cased, as the files
    // are read) is added to into: how a check learns which texts the program asks for. A
    // lookup without a fallback asks whether an optional text is there, and is left out.
    // Null stops it.
    static void RecordKeys(QSet<QString>* into);

    // The folder of the last extraction (with a trailing separator), empty before.
    QString languageFolder;

    // Parses a language file's bytes as the lookups read it: keys lower-cased and
    // trimmed, values trimmed and cut at 4095 characters, the first of equal keys kept.
    static QHash<QString, QString> Parse(const QByteArray& bytes);

private:
    LanguageCatalog() = default;
    QHash<QString, QString> m_values; // parsed from the file at m_loadedPath
    QString m_loadedPath;             // the file of the last successful extraction
};

// Shorthand for the page code: Tr("home_02", u"Select your Language:").
QString Tr(const QString& key, const QString& fallback, const QString& p0 = {}, const QString& p1 = {},
           const QString& p2 = {}, const QString& p3 = {});
