/*
 * Holds the password page's two decisions as plain functions: ObeysRule checks a new password's
 * length and characters, and Judge turns the recorder's command outcome into a verdict for the
 * page.
 */
#include "RecorderPassword.h"

#include "DatagramCommand.h"

namespace RecorderPassword {

bool ObeysRule(const QString& password) {
    if (password.size() < kMinLength || password.size() > kMaxLength) return false;
    for (const QChar c : password) {
        const char16_t u = c.unicode();
        // Compares UTF-16 code units with ASCII ranges, so accented or full-width letters fail the
        // rule.
        const bool ok = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9');
        if (!ok) return false;
    }
    return true;
}

Verdict Judge(bool createMode, int32_t outcome) {
    if (createMode) return outcome == 1 ? Verdict::Accepted : Verdict::SetFailed;
    if (outcome == 1) return Verdict::Accepted;
    // "Incorrect password" only when the recorder said so; silence is not a refusal.
    if (outcome == kNotSent || outcome == DatagramCommand::kTimedOut || outcome == DatagramCommand::kWaiting)
        return Verdict::NoAnswer;
    return Verdict::Refused;
}

} // namespace RecorderPassword
