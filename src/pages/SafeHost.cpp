#include "SafeHost.h"

#include <QStringList>

namespace {
bool AsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}
bool AsciiLetter(QChar c) {
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

bool IsIpv4(const QString& host) {
    const QStringList parts = host.split(QLatin1Char('.'));
    if (parts.size() != 4) return false;
    for (const QString& part : parts)
        if (part.isEmpty() || part.size() > 3 || part.toInt() > 255) return false;
    return true;
}
} // namespace

bool IsSafeHost(const QString& host) {
    if (host.isEmpty() || host.size() > 253) return false;
    bool numeric = true;
    for (const QString& label : host.split(QLatin1Char('.'))) {
        if (label.isEmpty() || label.size() > 63) return false;
        if (label.startsWith(QLatin1Char('-')) || label.endsWith(QLatin1Char('-'))) return false;
        for (const QChar c : label) {
            if (!AsciiLetter(c) && !AsciiDigit(c) && c != QLatin1Char('-')) return false;
            numeric = numeric && AsciiDigit(c);
        }
    }
    return !numeric || IsIpv4(host);
}
