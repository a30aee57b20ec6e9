#pragma once
// The system's 8-bit ("ANSI") code page: the encoding of datagram text fields,
// HTTP credentials and recorder replies.

#include <QByteArray>
#include <QString>

namespace Text {
// Each character the code page cannot hold becomes one '?': a code point (a surrogate
// pair counts as one), or a lone surrogate code unit. Nothing after it is lost.
QByteArray ToAnsi(const QString& text);
// Decodes the whole text at once: a cut or invalid sequence becomes U+FFFD (never
// nothing, so bytes never decode to an empty text), and a byte-order mark stays U+FEFF.
QString FromAnsi(const QByteArray& bytes);
QString FromAnsi(const char* bytes, qsizetype length);
// The code page in use ("UTF-8" on most Linux desktops). Tests may force one,
// for example "windows-1252"; an empty name restores the locale's.
QByteArray CodePageName();
void OverrideCodePage(const QByteArray& name);
// The bytes with blanks, control bytes, bytes above 0x7F and the characters of
// alsoEscaped written as %XX (upper-case hex); the rest as they are.
QByteArray PercentEscape(const QByteArray& bytes, const char* alsoEscaped);
// What a value in a request's query escapes besides those: what would end the value or
// break the request line. The rest (":" of a MAC text or "ip:port", "@" of an e-mail
// address) goes as written, since a recorder may compare it with its own text undecoded.
inline constexpr const char* kQueryEscaped = "&=+#%?\"<>\\^`{|}";
// Decodes code page 950 (Big5) whatever the locale, whole as FromAnsi does.
QString FromCodePage950(const QByteArray& bytes);
} // namespace Text
