#pragma once
// The cloud page's decisions that need no widget: the e-mail test, the password test,
// what a refused account request means for the inputs and the message, and when a bind
// answer confirms the recorder.

#include <QString>

namespace Orbnest {

// The recorder model the portal names in a confirmed bind.
inline constexpr char kModel[] = "VQR-7410";

// The e-mail test. Local part up to the first "@" outside a quoted part: a double quote
// opens a quoted part only at the start, after "." or after a closing quote; inside it a
// backslash makes the next character literal (an escaped blank included) and every other
// character must be printable ASCII; it must be closed and followed by "@" or ".". Other
// local characters must be printable ASCII and none of ( ) < > @ , ; : \ " [ ]. The
// local part is not empty and does not end with ".". The domain is not empty, holds the
// same characters as an unquoted local part, never starts with "." nor has two in a
// row, and has at least one "." (a trailing one counts).
//
// Characters outside ASCII are refused as such, whatever 8-bit code page the computer
// uses (one that cannot hold them would turn them into "?", which the test accepts).
bool IsValidEmail(const QString& email);

// The password test of the sign-up: both texts exactly equal.
bool PasswordsMatch(const QString& password, const QString& confirm);

// What the page says after a refused sign-up or sign-in.
enum class Message {
    None,
    EmailRefused,    // SIGNUPERR001
    PasswordRefused, // SIGNUPERR002, SIGNUPERR004
    PasswordsDiffer, // SIGNUPERR003
    EmailTaken,      // SIGNUPERR006
    UnknownEmail,    // SIGNINERR001
    WrongPassword,   // SIGNINERR002
    SignInRefused,   // any other SIGNINERR
    Refused,         // an answer without "success" and without a code the page knows
};

struct Refusal {
    bool email = false;    // mark the e-mail input
    bool password = false; // mark the password inputs
    Message message = Message::None;
};

// Reads the last sign-up and sign-in answers (either may be empty): the e-mail is marked
// for SIGNUPERR001 and 006, the passwords for SIGNUPERR002, 003 and 004; a refused
// sign-in marks the input it names (the e-mail for SIGNINERR001, the password for
// SIGNINERR002, both for another SIGNINERR). The message is the first code found.
Refusal ReadRefusal(const QString& signUpReply, const QString& signInReply);

// A message's language key and English text (both empty for Message::None).
struct Wording {
    QString key;
    QString english;
};
Wording MessageWording(Message message);

// A bind answer confirms the recorder when it names the recorder's portal number and
// the model and refuses nothing. An empty portal number never confirms.
bool BindConfirmed(const QString& reply, const QString& portalNumber);

} // namespace Orbnest
