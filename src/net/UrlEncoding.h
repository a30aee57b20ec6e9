#pragma once
// Values put into a request's query or a form body. Each is percent-encoded, so that
// "&", "=", "#", "+", "%", blanks and non-ASCII characters arrive as typed instead of
// ending the value or starting another parameter. Only the unreserved characters
// A-Z a-z 0-9 - . _ ~ stay as they are.

#include <QString>

namespace UrlEncoding {
// For a query: the text in the system's 8-bit code page (what it cannot hold becomes
// "?"), then percent-encoded.
QString QueryValue(const QString& text);
// For an application/x-www-form-urlencoded body: the text in UTF-8, percent-encoded.
QString FormValue(const QString& text);
} // namespace UrlEncoding
