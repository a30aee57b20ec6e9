#pragma once
// What every fuzz target shares: a property check that reports and aborts (so that
// libFuzzer keeps the input as a finding), and small helpers over bytes and texts.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition)                                                                                \
    do {                                                                                                     \
        if (!(condition)) ::Fuzz::Fail(#condition, __FILE__, __LINE__, nullptr);                             \
    } while (0)

// The same, with a text that shows the values involved.
#define FUZZ_CHECK_SHOW(condition, shown)                                                                    \
    do {                                                                                                     \
        if (!(condition)) ::Fuzz::Fail(#condition, __FILE__, __LINE__, ::Fuzz::Show(shown).constData());     \
    } while (0)

namespace Fuzz {

[[noreturn]] inline void Fail(const char* what, const char* file, int line, const char* shown) {
    std::fprintf(stderr, "\n== property failed: %s\n   at %s:%d\n", what, file, line);
    if (shown) std::fprintf(stderr, "   %s\n", shown);
    std::fflush(stderr);
    std::abort();
}

// Bytes as C-escaped text, cut at 400 characters.
inline QByteArray Show(const QByteArray& bytes) {
    QByteArray out;
    for (const char c : bytes.left(400)) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7f && c != '\\') {
            out += c;
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", u);
            out += hex;
        }
    }
    if (bytes.size() > 400) out += "...";
    return out;
}

// A text as its UTF-16 code units, in hexadecimal, cut at 200 units.
inline QByteArray Show(const QString& text) {
    QByteArray out = "u\"";
    for (qsizetype i = 0; i < text.size() && i < 200; ++i) {
        const char16_t u = text.at(i).unicode();
        if (u >= 0x20 && u < 0x7f && u != '\\') {
            out += char(u);
        } else {
            char hex[12];
            std::snprintf(hex, sizeof hex, "\\u%04x", unsigned(u));
            out += hex;
        }
    }
    return out + '"';
}

inline QByteArray Bytes(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// The bytes read as UTF-16LE code units (an odd last byte is left out), so that any text
// can be reached, lone surrogates included.
inline QString Utf16(const uint8_t* data, size_t size) {
    QString text;
    text.reserve(qsizetype(size / 2));
    for (size_t i = 0; i + 1 < size; i += 2)
        text += QChar(char16_t(data[i] | (data[i + 1] << 8)));
    return text;
}

// A control character as no header value may hold one: below 0x20 (the tab excepted) or DEL.
inline bool IsHeaderControl(char16_t c) {
    return (c < 0x20 && c != '\t') || c == 0x7f;
}

// The 8-bit code pages the targets try in turn: the Linux default, a single-byte one and
// the double-byte one of the Traditional Chinese language file.
inline const char* const kCodePages[] = {"UTF-8", "windows-1252", "CP950"};

} // namespace Fuzz
