#include "SafeHost.h"

#include <QStringList>

#include <algorithm>

namespace {
bool AsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}
bool AsciiLetter(QChar c) {
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

bool AsciiHexDigit(QChar c) {
    return AsciiDigit(c) || (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

bool AsciiBinaryDigit(QChar c) {
    return c == QLatin1Char('0') || c == QLatin1Char('1');
}

// A label that address parsers (libcurl, QUrl, browsers) read as a number: decimal digits,
// "0x" and hexadecimal digits, or (QUrl) "0b" and binary digits. A host ending in one is
// taken for an IPv4 address.
bool NumberLabel(const QString& label) {
    if (label.size() >= 2 && label[0] == QLatin1Char('0')) {
        const QChar prefix = label[1].toLower();
        if (prefix == QLatin1Char('x')) return std::all_of(label.begin() + 2, label.end(), AsciiHexDigit);
        if (prefix == QLatin1Char('b')) return std::all_of(label.begin() + 2, label.end(), AsciiBinaryDigit);
    }
    return std::all_of(label.begin(), label.end(), AsciiDigit);
}

// Four decimal parts of 0..255 without leading zeros: a part such as "010" is octal to
// some parsers and decimal to others, so that the address would not be the one shown.
bool IsIpv4(const QStringList& parts) {
    if (parts.size() != 4) return false;
    for (const QString& part : parts) {
        if (part.isEmpty() || part.size() > 3 || !std::all_of(part.begin(), part.end(), AsciiDigit))
            return false;
        if (part.size() > 1 && part[0] == QLatin1Char('0')) return false;
        if (part.toInt() > 255) return false;
    }
    return true;
}
} // namespace

bool IsSafeHost(const QString& host) {
    if (host.isEmpty() || host.size() > 253) return false;
    const QStringList labels = host.split(QLatin1Char('.'));
    for (const QString& label : labels) {
        if (label.isEmpty() || label.size() > 63) return false;
        if (label.startsWith(QLatin1Char('-')) || label.endsWith(QLatin1Char('-'))) return false;
        for (const QChar c : label)
            if (!AsciiLetter(c) && !AsciiDigit(c) && c != QLatin1Char('-')) return false;
    }
    return !NumberLabel(labels.last()) || IsIpv4(labels);
}
