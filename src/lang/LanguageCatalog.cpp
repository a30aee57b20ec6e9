/*
 * Holds the 22-row language table and answers text lookups from one parsed language file.
 * LoadLanguage pulls a language's INI resource, writes it into the temporary folder and parses the
 * same bytes into m_values. Lookup reads m_values only while m_loadedPath is set, then fills in
 * parameters and the model number. A static key recorder, guarded by a mutex, may be set from
 * another thread while lookups run. Info clamps every index, so LanguageCode and
 * RecorderLanguageCode always read a valid row.
 */
#include "LanguageCatalog.h"

#include "Folders.h"
#include "Resource.h"
#include "Text.h"
#include "WholeFile.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <mutex>

namespace {
using L = LanguageInfo;
// Row order is the language list's order, and every index in the program points into it: index 4
// is "TW.ini" with resource 3157. DecodeFile picks the encoding from the bytes' mark, not from
// eightBit.
const std::array<LanguageInfo, kLanguageCount> kTable{{
    L{"EN.ini", 3153, u"English", "en", 4, true},       L{"PT.ini", 3154, u"Português", "pt", 16, false},
    L{"RU.ini", 3155, u"Pyccкий", "ru", 19, false},     L{"ES.ini", 3156, u"Español", "es", 5, false},
    L{"TW.ini", 3157, u"繁體中文", "zh_TW", 23, true},  L{"CN.ini", 3158, u"简体中文", "zh_CN", 22, false},
    L{"DE.ini", 3159, u"Deutsch", "de", 2, false},      L{"FR.ini", 3160, u"Français", "fr", 7, false},
    L{"IT.ini", 3161, u"Italiano", "it", 10, false},    L{"NL_BE.ini", 3162, u"Nederland", "nl", 13, false},
    L{"PL.ini", 3163, u"Polski", "pl", 15, false},      L{"CZ.ini", 3164, u"Česky", "cz", 0, false},
    L{"HU.ini", 3165, u"Magyar", "hu", 9, false},       L{"NO.ini", 3166, u"Norsk", "no", 14, false},
    L{"DK.ini", 3167, u"Dansk", "dk", 0, false},        L{"FI.ini", 3168, u"Suomi", "fi", 6, false},
    L{"SE.ini", 3169, u"Svenska", "se", 0, false},      L{"GR.ini", 3170, u"Eλληνικά", "gr", 0, false},
    L{"HR.ini", 3171, u"Hrvatski", "hr", 8, false},     L{"RO.ini", 3172, u"Românâ", "ro", 18, false},
    L{"SL.ini", 3173, u"Slovenščina", "sl", 20, false}, L{"JP.ini", 3174, u"日本語", "jp", 11, false},
}};

// Put in place of every "@@" in a looked-up text, after the parameters are filled in.
const QLatin1String kModel("7410");

// Bytes starting FF FE are UTF-16LE; anything else goes to the code page 950 decoder.
QString DecodeFile(const QByteArray& bytes) {
    if (bytes.size() >= 2 && uchar(bytes[0]) == 0xFF && uchar(bytes[1]) == 0xFE) {
        // The mark said little-endian: every unit after it is read so. (QString::fromUtf16
        // would look for a mark again and read the whole file byte-swapped when the first
        // character is U+FFFE.) A second mark right after the first is dropped.
        const qsizetype units = (bytes.size() - 2) / 2;
        QString text(units, Qt::Uninitialized);
        qFromLittleEndian<char16_t>(bytes.constData() + 2, units, text.data());
        if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
        return text;
    }
    // Both 8-bit files (English and Traditional Chinese) are code page 950.
    return Text::FromCodePage950(bytes);
}
} // namespace

LanguageCatalog& LanguageCatalog::Instance() {
    static LanguageCatalog catalog;
    return catalog;
}

const std::array<LanguageInfo, kLanguageCount>& LanguageCatalog::Table() {
    return kTable;
}

const LanguageInfo& LanguageCatalog::Info(int index) {
    // An out-of-range index falls back to the English row instead of failing.
    if (index < 0 || index >= kLanguageCount) return kTable[0];
    return kTable[static_cast<size_t>(index)];
}

// Only key lines inside a "[language]" section count (any case). Lines before the first header are
// skipped because inSection starts false. Trimming also removes the '\r' of CRLF files. "  Home_02
// = Select " becomes key "home_02" with value "Select".
QHash<QString, QString> LanguageCatalog::Parse(const QByteArray& bytes) {
    QHash<QString, QString> values;
    const QString text = DecodeFile(bytes);
    bool inSection = false;
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';'))) continue;
        if (line.startsWith(QLatin1Char('['))) {
            const qsizetype close = line.indexOf(QLatin1Char(']'));
            // A header with no ']' takes the rest of the line as its name, so "[language" still
            // opens the section.
            const QStringView name = close > 0 ? line.mid(1, close - 1).trimmed() : line.mid(1);
            inSection = name.compare(QLatin1String("language"), Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSection) continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0) continue;
        const QString key = line.left(eq).trimmed().toString().toLower();
        // For duplicate keys, the first value wins.
        if (values.contains(key)) continue;
        values.insert(key, line.mid(eq + 1).trimmed().left(kLookupMaxChars).toString());
    }
    return values;
}

bool LanguageCatalog::LoadLanguage(int index) {
    const LanguageInfo& info = Info(index);
    // A missing resource returns before anything is touched, so the previous language keeps
    // answering.
    const QByteArray bytes = Resource::Bytes(QStringLiteral("INI"), info.resourceId);
    if (bytes.isEmpty()) return false;

    const QString folder = Folders::Temp();
    // Without a temporary folder, everything is cleared, and every Lookup then returns its
    // fallback.
    if (folder.isEmpty()) {
        languageFolder.clear();
        m_values.clear();
        m_loadedPath.clear();
        return false;
    }
    languageFolder = folder + QLatin1Char('/');
    const QString path = languageFolder + QLatin1String(info.fileName);
    // Values are parsed only after the write succeeds, so m_values always matches the file at
    // m_loadedPath.
    if (!WriteWholeFile(path, bytes)) {
        m_values.clear();
        m_loadedPath.clear();
        return false;
    }
    m_values = Parse(bytes);
    m_loadedPath = path;
    return true;
}

namespace {
// Shared by RecordKeys and every Lookup. Both take the lock before reading or writing the pointer.
std::mutex g_recordLock;
QSet<QString>* g_record = nullptr;
} // namespace

void LanguageCatalog::RecordKeys(QSet<QString>* into) {
    const std::lock_guard<std::mutex> lock(g_recordLock);
    g_record = into;
}

QString LanguageCatalog::Lookup(const QString& key, const QString& fallback, const QString& p0,
                                const QString& p1, const QString& p2, const QString& p3) const {
    {
        const std::lock_guard<std::mutex> lock(g_recordLock);
        // The key is normalised the same way Parse stores keys, so recorded names can be compared
        // with file keys.
        if (g_record && !fallback.isEmpty()) g_record->insert(key.trimmed().toLower());
    }
    QString result = fallback;
    // Answers come from the file of the last successful extraction, parsed once: a
    // language whose resource is missing leaves the previous one in use.
    if (!m_loadedPath.isEmpty()) {
        auto it = m_values.constFind(key.trimmed().toLower());
        if (it != m_values.constEnd()) result = *it;
    }
    const QString* params[] = {&p0, &p1, &p2, &p3};
    for (int i = 0; i < 4; ++i) {
        // Empty parameters leave their placeholder untouched. With p1 = "3", "{1} files" becomes
        // "3 files".
        if (!params[i]->isEmpty()) result.replace(QStringLiteral("{%1}").arg(i), *params[i]);
    }
    // This runs after the parameters are filled in, so an "@@" inside a parameter is replaced as
    // well.
    result.replace(QLatin1String("@@"), kModel);
    return result;
}

QString LanguageCatalog::LanguageCode() const {
    // An out-of-range currentLanguage reads as English, through Info.
    return QLatin1String(Info(currentLanguage).webCode);
}

int LanguageCatalog::RecorderLanguageCode() const {
    return Info(currentLanguage).recorderCode;
}

QString Tr(const QString& key, const QString& fallback, const QString& p0, const QString& p1,
           const QString& p2, const QString& p3) {
    return LanguageCatalog::Instance().Lookup(key, fallback, p0, p1, p2, p3);
}
