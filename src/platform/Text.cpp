#include "Text.h"

#include <QHash>
#include <QStringDecoder>
#include <QStringEncoder>

#include <langinfo.h>

#include <cstring>
#include <mutex>

namespace {
std::mutex g_lock;
QByteArray g_override;

QByteArray LocaleCodePage() {
    const char* name = nl_langinfo(CODESET);
    if (!name || !*name || QByteArray(name) == "ANSI_X3.4-1968") return QByteArrayLiteral("UTF-8");
    return QByteArray(name);
}

QStringDecoder WholeDecoder(const char* codePage) {
    return QStringDecoder(codePage,
                          QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
}

// The bytes a code page reads as U+001A (SUB) of their own: 0x1A, and in some tables
// 0x7F. Found once per code page by decoding each byte alone.
QByteArray SubBytes(const QByteArray& codePage) {
    static std::mutex lock;
    static QHash<QByteArray, QByteArray> known;
    std::lock_guard guard(lock);
    const auto it = known.constFind(codePage);
    if (it != known.constEnd()) return *it;
    QByteArray bytes;
    for (int b = 0; b < 256; ++b) {
        QStringDecoder decoder = WholeDecoder(codePage.constData());
        const QString text = decoder.decode(QByteArray(1, char(b)) + '\n');
        if (!decoder.hasError() && text == QStringLiteral("\x1a\n")) bytes += char(b);
    }
    known.insert(codePage, bytes);
    return bytes;
}

// Decodes one whole text: nothing is held back for a continuation that never comes.
// A byte-order mark is a character like any other (as the Windows conversion keeps it),
// and what the code page cannot read becomes U+FFFD. Some decoders keep a cut multi-byte
// sequence at the end of their input waiting for more, whatever the flags say; a line
// feed, which continues no multi-byte sequence of any 8-bit code page, ends the input
// and makes them give it up, and is taken off again. Some decoders mark what they cannot
// read with SUB (U+001A) instead of U+FFFD: the text is decoded in pieces between the
// bytes that are SUB of their own (they continue no sequence either), so that every
// other U+001A is such a mark.
QString DecodeWhole(const QByteArray& codePage, const QByteArray& bytes, bool* valid) {
    *valid = QStringDecoder(codePage.constData()).isValid();
    if (!*valid) return QString();
    const QByteArray sub = SubBytes(codePage);
    QString text;
    text.reserve(bytes.size());
    for (qsizetype from = 0;;) {
        qsizetype end = from;
        while (end < bytes.size() && !sub.contains(bytes[end])) ++end;
        QStringDecoder decoder = WholeDecoder(codePage.constData());
        QString part = decoder.decode(bytes.mid(from, end - from) + '\n');
        if (part.endsWith(QLatin1Char('\n'))) part.chop(1);
        if (decoder.hasError()) part.replace(QChar(0x1A), QChar::ReplacementCharacter);
        text += part;
        if (end == bytes.size()) break;
        text += QChar(0x1A);
        from = end + 1;
    }
    return text;
}

bool IsLoneSurrogate(const QString& text, qsizetype i) {
    const QChar c = text.at(i);
    if (c.isHighSurrogate()) return i + 1 >= text.size() || !text.at(i + 1).isLowSurrogate();
    if (c.isLowSurrogate()) return i == 0 || !text.at(i - 1).isHighSurrogate();
    return false;
}
} // namespace

namespace Text {

QByteArray CodePageName() {
    std::lock_guard lock(g_lock);
    return g_override.isEmpty() ? LocaleCodePage() : g_override;
}

void OverrideCodePage(const QByteArray& name) {
    std::lock_guard lock(g_lock);
    g_override = name;
}

QByteArray ToAnsi(const QString& text) {
    const QByteArray codePage = CodePageName();
    QStringEncoder encoder(codePage.constData());
    if (!encoder.isValid()) return text.toUtf8();
    QByteArray out;
    out.reserve(text.size());
    // Encode one character at a time so that each one the code page cannot hold becomes
    // a single '?', as the Windows conversion does: a surrogate pair is one character; a
    // lone surrogate is one unit that no code page holds, and the unit after it is a
    // character of its own.
    for (qsizetype i = 0; i < text.size();) {
        if (IsLoneSurrogate(text, i)) {
            out += '?';
            ++i;
            continue;
        }
        const qsizetype n = text.at(i).isHighSurrogate() ? 2 : 1;
        QStringEncoder one(codePage.constData(), QStringConverter::Flag::Stateless);
        const QByteArray bytes = one.encode(QStringView(text).mid(i, n));
        out += one.hasError() || bytes.isEmpty() ? QByteArray("?") : bytes;
        i += n;
    }
    return out;
}

QString FromAnsi(const QByteArray& bytes) {
    bool valid = false;
    const QString text = DecodeWhole(CodePageName(), bytes, &valid);
    return valid ? text : QString::fromUtf8(bytes);
}

QString FromAnsi(const char* bytes, qsizetype length) { return FromAnsi(QByteArray(bytes, length)); }

QString FromCodePage950(const QByteArray& bytes) {
    bool valid = false;
    return DecodeWhole(QByteArrayLiteral("CP950"), bytes, &valid);
}

QByteArray PercentEscape(const QByteArray& bytes, const char* alsoEscaped) {
    static const char hex[] = "0123456789ABCDEF";
    QByteArray escaped;
    escaped.reserve(bytes.size());
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7f || std::strchr(alsoEscaped, c)) {
            escaped += '%';
            escaped += hex[u >> 4];
            escaped += hex[u & 15];
        } else {
            escaped += c;
        }
    }
    return escaped;
}

} // namespace Text
