// The 8-bit code page conversions, in the code pages a wizard may run with. The input is
// both: bytes for FromAnsi, and UTF-16 code units for ToAnsi.
//
// FromAnsi decodes each text whole: bytes never decode to nothing, never to more UTF-16
// units than there are bytes, and decoding the lines of a text one by one gives the same
// as decoding it at once (no decoder state leaks from one text into the next).
// ToAnsi turns each character the code page cannot hold into one "?" and loses nothing
// after it: converting two pieces (cut between characters) gives the two conversions one
// after the other; in a single-byte code page every character is one byte; in UTF-8 the
// text comes back with only its lone surrogates turned into "?".

#include "Text.h"
#include "FuzzCheck.h"

#include <QList>
#include <QStringList>

namespace {
bool LoneSurrogateAt(const QString& t, qsizetype i) {
    const QChar c = t.at(i);
    if (c.isHighSurrogate()) return i + 1 >= t.size() || !t.at(i + 1).isLowSurrogate();
    if (c.isLowSurrogate()) return i == 0 || !t.at(i - 1).isHighSurrogate();
    return false;
}

// Characters: code points, a lone surrogate counting as one.
qsizetype Characters(const QString& t) {
    qsizetype n = 0;
    for (qsizetype i = 0; i < t.size(); ++i)
        if (!(t.at(i).isLowSurrogate() && !LoneSurrogateAt(t, i))) ++n;
    return n;
}

// Moves a cut off the middle of a surrogate pair.
qsizetype Boundary(const QString& t, qsizetype at) {
    if (at > 0 && at < t.size() && t.at(at).isLowSurrogate() && t.at(at - 1).isHighSurrogate()) return at - 1;
    return at;
}

void CheckFromAnsi(const QByteArray& bytes) {
    const QString text = Text::FromAnsi(bytes);
    FUZZ_CHECK(!text.isNull());
    FUZZ_CHECK_SHOW(text.isEmpty() == bytes.isEmpty(), bytes);
    FUZZ_CHECK_SHOW(text.size() <= bytes.size(), bytes);
    // Line by line: LF continues no multi-byte sequence, so the pieces decode alike.
    QStringList pieces;
    for (const QByteArray& line : bytes.split('\n'))
        pieces.append(Text::FromAnsi(line));
    FUZZ_CHECK_SHOW(pieces.join(QLatin1Char('\n')) == text, bytes);
}

void CheckToAnsi(const QString& text, const QByteArray& codePage) {
    const QByteArray bytes = Text::ToAnsi(text);
    FUZZ_CHECK(bytes.size() >= Characters(text)); // each character one byte at least
    for (const qsizetype cut : {qsizetype(1), text.size() / 2, text.size() - 1}) {
        if (cut <= 0 || cut >= text.size()) continue;
        const qsizetype at = Boundary(text, cut);
        FUZZ_CHECK_SHOW(Text::ToAnsi(text.left(at)) + Text::ToAnsi(text.mid(at)) == bytes, text);
    }
    if (codePage == "windows-1252") FUZZ_CHECK_SHOW(bytes.size() == Characters(text), text);
    if (codePage == "UTF-8") {
        QString expected = text;
        for (qsizetype i = 0; i < text.size(); ++i)
            if (LoneSurrogateAt(text, i)) expected[i] = QLatin1Char('?');
        FUZZ_CHECK_SHOW(Text::FromAnsi(bytes) == expected, text);
        FUZZ_CHECK(bytes == expected.toUtf8());
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = Fuzz::Bytes(data, size);
    const QString text = Fuzz::Utf16(data, size);
    for (const char* codePage : Fuzz::kCodePages) {
        Text::OverrideCodePage(codePage);
        CheckFromAnsi(bytes);
        CheckToAnsi(text, codePage);
    }
    FUZZ_CHECK(Text::FromCodePage950(bytes).isEmpty() == bytes.isEmpty());
    Text::OverrideCodePage({});
    return 0;
}
