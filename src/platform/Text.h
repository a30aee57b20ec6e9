#pragma once
// The system's 8-bit ("ANSI") code page: the encoding of datagram text fields,
// HTTP credentials and recorder replies.

#include <QByteArray>
#include <QString>

namespace Text {
// Characters the code page cannot hold become '?'.
QByteArray ToAnsi(const QString& text);
QString FromAnsi(const QByteArray& bytes);
QString FromAnsi(const char* bytes, qsizetype length);
// The code page in use ("UTF-8" on most Linux desktops). Tests may force one,
// for example "windows-1252"; an empty name restores the locale's.
QByteArray CodePageName();
void OverrideCodePage(const QByteArray& name);
// Decodes code page 950 (Big5) whatever the locale.
QString FromCodePage950(const QByteArray& bytes);
} // namespace Text
