// Every language file the program carries, against the English one: stored encoding,
// layout, the same keys in the same order, no empty value, and the same mark-up and
// placeholders in every value.

#include "LanguageCatalog.h"
#include "Resource.h"
#include "Text.h"

#include <QRegularExpression>
#include <QTest>

namespace {
struct Entry {
    QString key, value;
};

// Splits a file into its lines as stored: first line, then key/value pairs.
bool ReadLines(const QByteArray& bytes, bool utf16, QString* firstLine, QList<Entry>* entries,
               QString* error) {
    QString text;
    if (utf16) {
        if (bytes.size() < 2 || uchar(bytes[0]) != 0xFF || uchar(bytes[1]) != 0xFE || bytes.size() % 2) {
            *error = "no UTF-16LE byte-order mark";
            return false;
        }
        text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                                  (bytes.size() - 2) / 2);
    } else {
        if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xEF\xBB\xBF")) {
            *error = "8-bit file with a byte-order mark";
            return false;
        }
        text = Text::FromCodePage950(bytes);
        if (Text::FromCodePage950(bytes).contains(QChar(0xFFFD))) {
            *error = "bytes that are not code page 950";
            return false;
        }
    }
    if (!text.endsWith("\r\n")) {
        *error = "last line without CR LF";
        return false;
    }
    const QStringList lines = text.left(text.size() - 2).split("\r\n");
    for (const QString& line : lines) {
        if (line.contains('\n') || line.contains('\r')) {
            *error = "a line end that is not CR LF";
            return false;
        }
    }
    *firstLine = lines.value(0);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype eq = lines[i].indexOf('=');
        if (eq <= 0) {
            *error = QString("line %1 is not key=value: %2").arg(i + 1).arg(lines[i]);
            return false;
        }
        entries->append({lines[i].left(eq), lines[i].mid(eq + 1)});
    }
    return true;
}

QMap<QString, int> Tokens(const QString& value) {
    static const QRegularExpression tokens(R"(@@|\{[0-3]\}|</?br>|\[Camera Name\])");
    QMap<QString, int> counts;
    for (auto it = tokens.globalMatch(value); it.hasNext();)
        ++counts[it.next().captured()];
    return counts;
}
} // namespace

class TestLanguageFiles : public QObject {
    Q_OBJECT
    QList<Entry> m_english;

private slots:
    void initTestCase() {
        QString first, error;
        QVERIFY2(ReadLines(Resource::Bytes("INI", 3153), false, &first, &m_english, &error), qPrintable(error));
        QCOMPARE(m_english.size(), 247);
    }

    void file_data() {
        QTest::addColumn<int>("index");
        for (int i = 0; i < kLanguageCount; ++i)
            QTest::newRow(LanguageCatalog::Info(i).fileName) << i;
    }
    void file() {
        QFETCH(int, index);
        const LanguageInfo& info = LanguageCatalog::Info(index);
        const QByteArray bytes = Resource::Bytes("INI", info.resourceId);
        QVERIFY2(!bytes.isEmpty(), "the program does not carry this file");

        QString first, error;
        QList<Entry> entries;
        QVERIFY2(ReadLines(bytes, !info.eightBit, &first, &entries, &error), qPrintable(error));
        QCOMPARE(first, QString("[language]"));

        // The same keys in the same order; the files after Simplified Chinese leave out
        // the two keys their pages never show in those languages.
        QStringList expected;
        for (const Entry& e : m_english)
            if (index < 6 || (e.key != "nvrpwd_05" && e.key != "nvrpwd_07")) expected << e.key;
        QStringList keys;
        for (const Entry& e : entries)
            keys << e.key;
        QCOMPARE(keys, expected);

        QHash<QString, QString> english;
        for (const Entry& e : m_english)
            english.insert(e.key, e.value);
        for (const Entry& e : entries) {
            QVERIFY2(!e.value.trimmed().isEmpty(), qPrintable("empty value: " + e.key));
            QVERIFY2(
                Tokens(e.value) == Tokens(english[e.key]),
                qPrintable(
                    QString("mark-up or placeholders differ from English in %1: %2").arg(e.key, e.value)));
        }
        // The Next button reads the first of "NEXT" and "Next" (keys ignore case).
        QHash<QString, QString> values;
        for (const Entry& e : entries)
            values.insert(e.key, e.value);
        QCOMPARE(values["NEXT"], values["Next"]);
    }

    // Each file loads in the catalog and changes the texts.
    void loadsAndTranslates() {
        auto& c = LanguageCatalog::Instance();
        for (int i = 0; i < kLanguageCount; ++i) {
            c.currentLanguage = i;
            QVERIFY(c.LoadLanguage(i));
            const QString title = c.Lookup("nvrsearch_01", "fallback");
            QVERIFY(title != "fallback");
            if (i != 0) QVERIFY2(title != "Select your NVR device", LanguageCatalog::Info(i).fileName);
        }
        c.currentLanguage = 0;
        c.LoadLanguage(0);
    }
};

QTEST_GUILESS_MAIN(TestLanguageFiles)
#include "tst_languagefiles.moc"
