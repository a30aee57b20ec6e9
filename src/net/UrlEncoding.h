#pragma once
// Values put into a request's query or a form body, percent-encoded so that "&", "=",
// "#", "+", "%", blanks and non-ASCII characters arrive as typed instead of ending the
// value or starting another parameter.
//
// A query value keeps every other printable ASCII character as it is: recorders compare
// a camera's MAC text ("00:1b:7e:c0:02:29"), an "ip:port" host or an e-mail address with
// the text they hold, and not every recorder undoes "%3A" or "%40" before comparing. A
// form body (the cloud portal) keeps only the unreserved characters A-Z a-z 0-9 - . _ ~.

#include <QString>

namespace UrlEncoding {
// For a query: the text in the system's 8-bit code page (what it cannot hold becomes
// "?"); blanks, control characters, bytes above 0x7F and & = + # % ? " < > \ ^ ` { | }
// percent-encoded, the rest as it is.
QString QueryValue(const QString& text);
// For an application/x-www-form-urlencoded body: the text in UTF-8, percent-encoded.
QString FormValue(const QString& text);
} // namespace UrlEncoding
