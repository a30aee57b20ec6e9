// Query and form encoding, and the request target made of a path: encoded, a form value
// holds only unreserved characters and %XX escapes, a query value only printable ASCII
// that neither ends a value nor breaks the request line, and decoded each gives back
// exactly the bytes it was made of (the 8-bit code page for queries, UTF-8 for forms).
// The input is read as UTF-16 code units, so that every text can be reached.

#include "FuzzCheck.h"
#include "HttpGet.h"
#include "Text.h"
#include "UrlEncoding.h"

namespace {
int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1; // lower case is not what the encoders write
}

enum class Kept { Unreserved, QueryText };

bool IsKept(char16_t c, Kept kept) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~')
        return true;
    return kept == Kept::QueryText && c > 0x20 && c < 0x7f &&
           !QByteArray(Text::kQueryEscaped).contains(char(c));
}

// Decodes %XX; false on any character the encoding may not leave as it is.
bool Decode(const QString& encoded, QByteArray* out, Kept kept) {
    out->clear();
    for (qsizetype i = 0; i < encoded.size(); ++i) {
        const char16_t c = encoded.at(i).unicode();
        if (IsKept(c, kept)) {
            *out += char(c);
        } else if (c == '%' && i + 2 < encoded.size() && Hex(char(encoded.at(i + 1).unicode())) >= 0 &&
                   Hex(char(encoded.at(i + 2).unicode())) >= 0 && encoded.at(i + 1).unicode() < 0x80 &&
                   encoded.at(i + 2).unicode() < 0x80) {
            *out +=
                char(Hex(char(encoded.at(i + 1).unicode())) * 16 + Hex(char(encoded.at(i + 2).unicode())));
            i += 2;
        } else {
            return false;
        }
    }
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = Fuzz::Utf16(data, size);
    QByteArray decoded;

    const QString form = UrlEncoding::FormValue(text);
    FUZZ_CHECK_SHOW(Decode(form, &decoded, Kept::Unreserved), form);
    FUZZ_CHECK(decoded == text.toUtf8());

    for (const char* codePage : Fuzz::kCodePages) {
        Text::OverrideCodePage(codePage);
        const QByteArray ansi = Text::ToAnsi(text);
        const QString query = UrlEncoding::QueryValue(text);
        FUZZ_CHECK_SHOW(Decode(query, &decoded, Kept::QueryText), query);
        FUZZ_CHECK(decoded == ansi);

        // A request target: "/" first, nothing a request line may not hold, and with the
        // escapes undone (when the path held no "%" of its own) the path's bytes.
        const QByteArray target = HttpGet::RequestTarget(text);
        FUZZ_CHECK(target.startsWith('/'));
        for (const char c : target) {
            const auto u = static_cast<unsigned char>(c);
            FUZZ_CHECK_SHOW(u > 0x20 && u < 0x7f && !QByteArray("\"#<>\\^`{|}").contains(c), target);
        }
        if (!ansi.contains('%')) {
            const QByteArray path = ansi.startsWith('/') ? ansi : '/' + ansi;
            FUZZ_CHECK(QByteArray::fromPercentEncoding(target) == path);
        }
    }
    Text::OverrideCodePage({});
    return 0;
}
