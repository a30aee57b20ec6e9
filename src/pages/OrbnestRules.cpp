/*
 * Implements the cloud page's rules that need no widget, each as a free function over plain
 * strings with no state shared between them. The e-mail test walks the text once, character by
 * character, with a nested loop for quoted local parts. Refusal reading looks for code substrings
 * in the portal's replies. Wording is a linear lookup in a static table, and the bind check
 * combines four substring tests.
 */
#include "OrbnestRules.h"

namespace Orbnest {

namespace {
bool Printable(char16_t c) {
    return c > 0x20 && c < 0x7F;
}

bool Special(char16_t c) {
    switch (c) {
    case u'(':
    case u')':
    case u'<':
    case u'>':
    case u'@':
    case u',':
    case u';':
    case u':':
    case u'\\':
    case u'"':
    case u'[':
    case u']':
        return true;
    default:
        return false;
    }
}

bool Has(const QString& text, const char* code) {
    return text.contains(QLatin1String(code));
}
} // namespace

bool IsValidEmail(const QString& email) {
    const qsizetype n = email.size();
    const auto at = [&email](qsizetype i) { return email.at(i).unicode(); };
    if (n == 0) return false;

    qsizetype i = 0;
    for (; i < n; ++i) {
        const char16_t c = at(i);
        // A quote opens a quoted part only at index 0, after a ".", or right after a closing
        // quote; in a"b"@x.y the quote fails the Special test instead.
        if (c == u'"' && (i == 0 || at(i - 1) == u'.' || at(i - 1) == u'"')) {
            bool closed = false;
            for (++i; i < n; ++i) {
                char16_t q = at(i);
                if (q == u'"') {
                    closed = true;
                    break;
                }
                if (q == u'\\') {
                    // A trailing backslash leaves nothing to escape, so the address fails.
                    if (++i == n) return false;
                    q = at(i);
                    // The escaped blank is the only character allowed here that Printable refuses.
                    if (q == u' ') continue;
                }
                if (!Printable(q)) return false;
            }
            if (!closed) return false;
            // i now indexes the character after the quote; an "@" there leaves i on it, so the
            // checks after the loop see the end of the local part.
            ++i; // past the closing quote
            if (i < n && at(i) == u'@') break;
            if (i == n || at(i) != u'.') return false;
            continue;
        }
        if (c == u'@') break;
        if (!Printable(c) || Special(c)) return false;
    }
    // The loop only breaks at the first unquoted "@", so reaching n means there was none.
    if (i == n) return false; // no at sign
    // i == 0 is an empty local part, as in "@x.y".
    if (i == 0 || at(i - 1) == u'.') return false;

    const qsizetype domain = i + 1;
    if (domain == n) return false;
    int dots = 0;
    for (qsizetype j = domain; j < n; ++j) {
        const char16_t c = at(j);
        if (c == u'.') {
            if (j == domain || at(j - 1) == u'.') return false;
            ++dots;
        }
        // "@" is Special, so a second at sign in the domain fails here.
        if (!Printable(c) || Special(c)) return false;
    }
    // For example, "a@b." counts one dot and passes, while "a@b" counts none and fails.
    return dots >= 1;
}

bool PasswordsMatch(const QString& password, const QString& confirm) {
    return password == confirm;
}

Refusal ReadRefusal(const QString& signUpReply, const QString& signInReply) {
    Refusal r;
    // Flags are ORed across both replies, but only the first code found sets the message. Sign-up
    // codes are checked first, so they win.
    const auto mark = [&r](bool email, bool password, Message m) {
        r.email = r.email || email;
        r.password = r.password || password;
        if (r.message == Message::None) r.message = m;
    };
    for (const QString* reply : {&signUpReply, &signInReply}) {
        if (Has(*reply, "SIGNUPERR001")) mark(true, false, Message::EmailRefused);
        if (Has(*reply, "SIGNUPERR006")) mark(true, false, Message::EmailTaken);
        if (Has(*reply, "SIGNUPERR002") || Has(*reply, "SIGNUPERR004"))
            mark(false, true, Message::PasswordRefused);
        if (Has(*reply, "SIGNUPERR003")) mark(false, true, Message::PasswordsDiffer);
        // The else chain matters because "SIGNINERR" is a prefix of both specific codes; without
        // it, every sign-in code would also mark both inputs.
        if (Has(*reply, "SIGNINERR001"))
            mark(true, false, Message::UnknownEmail);
        else if (Has(*reply, "SIGNINERR002"))
            mark(false, true, Message::WrongPassword);
        else if (Has(*reply, "SIGNINERR"))
            mark(true, true, Message::SignInRefused);
    }
    // Two empty replies leave Message::None; any other answer with no known code becomes Refused.
    if (r.message == Message::None && (!signUpReply.isEmpty() || !signInReply.isEmpty()))
        r.message = Message::Refused;
    return r;
}

Wording MessageWording(Message message) {
    struct Entry {
        Message message;
        const char* key;
        const char* english;
    };
    static const Entry kEntries[] = {
        {Message::EmailRefused, "orbnest_x_email_refused",
         "The orbnest service does not accept this e-mail address."},
        {Message::PasswordRefused, "orbnest_x_password_refused",
         "The orbnest service does not accept this password. Please choose another one."},
        {Message::PasswordsDiffer, "vexar_08", "The passwords don't match!"},
        {Message::EmailTaken, "orbnest_x_email_taken",
         "An orbnest account with this e-mail address already exists. Please sign in with it instead."},
        {Message::UnknownEmail, "orbnest_x_unknown_email",
         "There is no orbnest account with this e-mail address."},
        {Message::WrongPassword, "orbnest_x_wrong_password", "The password is incorrect. Please try again."},
        {Message::SignInRefused, "orbnest_x_signin_refused",
         "The orbnest service refused the sign-in. Please check your e-mail address and password."},
        {Message::Refused, "orbnest_x_refused",
         "The orbnest service did not accept the request. Please try again later."},
    };
    for (const Entry& e : kEntries)
        if (e.message == message) return {QLatin1String(e.key), QString::fromUtf8(e.english)};
    // Message::None, or any value not in the table, gives an empty key and text.
    return {};
}

bool BindConfirmed(const QString& reply, const QString& portalNumber) {
    // The substring test alone would match an empty portal number against any reply, so emptiness
    // is refused first.
    return !portalNumber.isEmpty() && !Has(reply, "BINDERR") && reply.contains(portalNumber) &&
           Has(reply, kModel);
}

} // namespace Orbnest
