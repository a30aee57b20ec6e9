#pragma once
// Base64 (RFC 4648, section 4): the standard alphabet, "=" padding, no line breaks.
// Used for the Basic authorisation header.

#include <QByteArray>

namespace Base64 {
QByteArray Encode(const QByteArray& data);
} // namespace Base64
