#pragma once
// The rules of the camera password overlays, as plain functions.
//
// A new password must match its confirmation, be 6 to 30 characters long and hold no
// "/", ":", "&" or blank. Every password, new or entered, must also survive the trip to
// the camera: it goes out in the system's 8-bit code page, so a character that code page
// cannot hold would arrive as "?" (a different password); and a camera reached over the
// datagram protocol takes at most 64 bytes in its password field.

#include <QString>

namespace CameraPassword {

constexpr int kMinLength = 6;
constexpr int kMaxLength = 30;
constexpr int kDatagramFieldBytes = 64;

enum class Problem {
    None,
    Mismatch,       // new and confirmation differ
    Rule,           // length or a forbidden character
    NotSendable,    // a character the 8-bit code page cannot hold
    TooLongForField // more than 64 bytes once converted, for a datagram camera
};

// The create overlay: mismatch first, then the rule, then the trip to the camera.
Problem CheckNew(const QString& password, const QString& confirm, bool datagramPath);
// The enter overlay: only the trip to the camera.
Problem CheckEntered(const QString& password, bool datagramPath);

bool MeetsRule(const QString& password);

} // namespace CameraPassword
