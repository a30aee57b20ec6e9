/*
 * Checks passwords for the camera overlays in a fixed order and returns the first Problem found.
 */
#include "CameraPassword.h"

#include "Text.h"

namespace CameraPassword {

bool MeetsRule(const QString& password) {
    for (const QChar c : password)
        if (c == QLatin1Char('/') || c == QLatin1Char(':') || c == QLatin1Char('&') || c == QLatin1Char(' '))
            return false;
    // Lengths count the UTF-16 units of the QString, not bytes.
    return password.size() >= kMinLength && password.size() <= kMaxLength;
}

Problem CheckEntered(const QString& password, bool datagramPath) {
    const QByteArray bytes = Text::ToAnsi(password);
    // If a round trip through the 8-bit code page changes the text, some character could not be
    // sent as typed.
    if (Text::FromAnsi(bytes) != password) return Problem::NotSendable;
    if (datagramPath && bytes.size() > kDatagramFieldBytes) return Problem::TooLongForField;
    return Problem::None;
}

Problem CheckNew(const QString& password, const QString& confirm, bool datagramPath) {
    if (password != confirm) return Problem::Mismatch;
    if (!MeetsRule(password)) return Problem::Rule;
    return CheckEntered(password, datagramPath);
}

} // namespace CameraPassword
