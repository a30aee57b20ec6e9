#pragma once
// The password page's decisions, without widgets: the rule a new administrator password
// must obey, and what the recorder's answer to the page's command means.

#include <QString>

#include <cstdint>

namespace RecorderPassword {

constexpr int kMinLength = 6;
constexpr int kMaxLength = 31;

// 6 to 31 characters, each an ASCII letter or digit; upper and lower case differ.
bool ObeysRule(const QString& password);

// What became of an apply.
enum class Verdict {
    Accepted,  // the password was set, or the entered one is right
    Refused,   // the recorder says the entered password is wrong
    SetFailed, // the recorder did not confirm the new password
    NoAnswer,  // the recorder could not be asked, or did not answer the entered password
};
// A command that could not be sent at all.
constexpr int32_t kNotSent = -100;
// outcome: DatagramCommand's outcome of the ChangePassword (create) or Login (enter), or
// kNotSent. Only login identifier 1, the administrator, lets the user in.
Verdict Judge(bool createMode, int32_t outcome);

} // namespace RecorderPassword
