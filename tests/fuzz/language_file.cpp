// The language files (UTF-16LE with a byte-order mark, or code page 950 without) as the
// catalog reads them, and the emphasis mark-up of their texts. Properties: keys are
// lower-case and trimmed, values trimmed and at most 4095 characters, the first of equal
// keys kept (against a reference written here); written out again as a file the table
// reads back the same; the mark-up's plain runs hold no opening tag, and runs and words
// are never empty, words never hold a blank.

#include "EmphasisMarkup.h"
#include "FuzzCheck.h"
#include "LanguageCatalog.h"
#include "Text.h"

#include <QHash>

namespace {
QString Decode(const QByteArray& bytes) {
    if (bytes.size() >= 2 && uint8_t(bytes[0]) == 0xFF && uint8_t(bytes[1]) == 0xFE) {
        QString text;
        for (qsizetype i = 2; i + 1 < bytes.size(); i += 2)
            text += QChar(char16_t(uint8_t(bytes[i]) | uint8_t(bytes[i + 1]) << 8));
        if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1); // a doubled mark
        return text;
    }
    return Text::FromCodePage950(bytes);
}

// The reference: sections by name, "key=value" lines of the [language] section.
QHash<QString, QString> NaiveParse(const QString& text) {
    QHash<QString, QString> values;
    bool inSection = false;
    for (const QString& raw : text.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line[0] == QLatin1Char(';')) continue;
        if (line[0] == QLatin1Char('[')) {
            const qsizetype close = line.indexOf(QLatin1Char(']'));
            const QString name = (close > 0 ? line.mid(1, close - 1) : line.mid(1)).trimmed();
            inSection = name.toLower() == QLatin1String("language");
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (!inSection || eq < 0) continue;
        const QString key = line.left(eq).trimmed().toLower();
        if (!values.contains(key)) values.insert(key, line.mid(eq + 1).trimmed().left(kLookupMaxChars));
    }
    return values;
}

QByteArray Utf16File(const QHash<QString, QString>& values) {
    QString text = QStringLiteral("[language]\r\n");
    for (auto it = values.begin(); it != values.end(); ++it)
        text += it.key() + '=' + it.value() + "\r\n";
    QByteArray out("\xFF\xFE");
    for (const QChar c : text) {
        out += char(c.unicode() & 0xFF);
        out += char(c.unicode() >> 8);
    }
    return out;
}

void CheckMarkup(const QString& text) {
    const QList<TextRun> runs = ParseEmphasis(text);
    qsizetype total = 0;
    for (const TextRun& run : runs) {
        FUZZ_CHECK(!run.text.isEmpty() && (run.emphasis == 0 || run.emphasis == 1));
        // An opening tag always opens: no plain run holds one. (Inside an emphasised run a
        // second "<br>" stays as text, as a "</br>" without an opening tag does.)
        if (run.emphasis == 0) FUZZ_CHECK(!run.text.contains(QLatin1String("<br>")));
        total += run.text.size();
    }
    FUZZ_CHECK(total <= text.size());
    if (!text.contains(QLatin1String("<br>"))) {
        // No tag: the text is one plain run (unless empty or one blank).
        FUZZ_CHECK(runs.size() == (text.isEmpty() ? 0 : 1));
        if (!runs.isEmpty()) FUZZ_CHECK(runs[0].text == text && runs[0].emphasis == 0);
    }
    for (const TextWord& word : SplitWords(runs))
        FUZZ_CHECK(!word.text.isEmpty() && !word.text.contains(' '));
    FUZZ_CHECK(MarkupWords(text) == SplitWords(runs));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = Fuzz::Bytes(data, size);
    const QHash<QString, QString> values = LanguageCatalog::Parse(bytes);
    FUZZ_CHECK(values == NaiveParse(Decode(bytes)));

    int checked = 0;
    for (auto it = values.begin(); it != values.end(); ++it) {
        const QString& key = it.key();
        const QString& value = it.value();
        FUZZ_CHECK(key == key.trimmed() && key == key.toLower() && !key.contains(QLatin1Char('\n')));
        FUZZ_CHECK(value.size() <= kLookupMaxChars && !value.contains(QLatin1Char('\n')));
        FUZZ_CHECK(value.startsWith(value.trimmed()));
        if (checked++ < 16) CheckMarkup(value);
    }
    // Written out and read again (a value cut at 4095 may end in a blank that the second
    // reading trims: those are left out).
    QHash<QString, QString> whole;
    for (auto it = values.begin(); it != values.end(); ++it)
        if (it.value().size() < kLookupMaxChars) whole.insert(it.key(), it.value());
    FUZZ_CHECK(LanguageCatalog::Parse(Utf16File(whole)) == whole);
    CheckMarkup(Decode(bytes.left(2000)));
    return 0;
}
