/*
 * Builds the pieces of the three portal requests and reads their answers, using only pure
 * functions. Path, Headers and Body give what the sender writes for a command. CookieValue takes
 * the account cookie from an answer's Set-Cookie text so that Headers can send it back with a
 * bind. NextErrCount carries err_count from one answer into the next Body. No state is kept here:
 * the caller holds the cookie and the counter between calls.
 */
#include "CloudRequests.h"

#include "UrlEncoding.h"

#include <QUrl>

namespace Cloud {

namespace {
// Every value placed in a body goes through here, so an "&" or "=" in a password cannot start or
// split a field, while the field names around it stay literal.
QString F(const QString& text) {
    return UrlEncoding::FormValue(text);
}
} // namespace

QString Path(Command command) {
    switch (command) {
    case SignUp:
        return QStringLiteral("/signin");
    case SignIn:
        return QStringLiteral("/account/?signin");
    case Bind:
        return QStringLiteral("/account/?add");
    }
    // Reached only for a value outside the three enumerators, which gets an empty path.
    return QString();
}

QString Headers(Command command, const QString& cookie) {
    switch (command) {
    case SignUp:
        return QStringLiteral("Content-Type: application/x-www-form-urlencoded; charset=utf-8");
    case SignIn:
        return QStringLiteral("Content-Type: application/x-www-form-urlencoded");
    case Bind: {
        // The cookie came from a header line; a line break in it would start another.
        QString value = cookie;
        value.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
        // Unlike the other two commands, this text ends in CR LF. Example: cookie "ab\r\nX"
        // becomes "abX", giving exactly two header lines.
        return QStringLiteral("Content-Type: application/x-www-form-urlencoded\r\nCookie: orbnest=%1;\r\n")
            .arg(value);
    }
    }
    return QString();
}

QString Body(Command command, const Fields& f, int32_t errCount) {
    const QString head =
        QStringLiteral("client=%1&wizard_version=%2&lang=%3").arg(F(f.client), F(f.wizardVersion), F(f.lang));
    QString rest;
    switch (command) {
    case SignUp:
        rest = QStringLiteral("&action=sign-up&accept=accept&email=%1&password=%2&password_verify=%3"
                              "&name_first=%4&name_last=%5")
                   .arg(F(f.email), F(f.password), F(f.passwordVerify), F(f.nameFirst), F(f.nameLast));
        break;
    case SignIn:
        rest = QStringLiteral("&email=%1&password=%2").arg(F(f.email), F(f.password));
        break;
    case Bind:
        rest = QStringLiteral("&hubid_no=%1&device_password=%2&dfp=%3")
                   .arg(F(f.hubidNo), F(f.password), F(f.dfp));
        break;
    }
    // err_count always comes last. A sign-in with errCount 2 ends
    // "&email=…&password=…&err_count=2" followed by two CR LF pairs.
    return head + rest + QStringLiteral("&err_count=%1\r\n\r\n").arg(errCount);
}

QString CookieValue(const QString& setCookie) {
    // Items are split at "; " exactly. In "a=1; orbnest=k7; path=/" the second item matches and
    // "k7" is returned. "orbnest=" with no value gives the same empty result as no cookie.
    for (const QString& item : setCookie.split(QStringLiteral("; "))) {
        const qsizetype eq = item.indexOf(QLatin1Char('='));
        if (eq < 0 || QStringView(item).left(eq) != QLatin1String("orbnest")) continue;
        // The value goes back in the bind's Cookie header: one with a control
        // character is refused, as if the portal had set none.
        for (const QChar c : QStringView(item).mid(eq + 1))
            if (c.unicode() < 0x20 || c.unicode() == 0x7f) return QString();
        return item.mid(eq + 1);
    }
    return QString();
}

int32_t NextErrCount(Command command, const QString& body, int32_t errCount) {
    const auto has = [&body](const char* marker) { return body.contains(QLatin1String(marker)); };
    switch (command) {
    case SignUp:
        if (has("SIGNUPERR")) return errCount + 1;
        break;
    case SignIn:
        // SIGNINERR001 is tested first because it also contains SIGNINERR, and this one answer
        // leaves the count unchanged. Example: count 2 with body "SIGNINERR003" gives 3.
        if (has("SIGNINERR001")) return errCount;
        if (has("SIGNINERR")) return errCount + 1;
        break;
    case Bind:
        if (has("BINDERR")) return errCount + 1;
        break;
    }
    // A body with no marker for its command is judged by "success" alone: a count of 4 becomes 0
    // with it and stays 4 without.
    return has("success") ? 0 : errCount;
}

QString PortalHost(const QString& portalUrl) {
    QString text = portalUrl.trimmed();
    if (!text.contains(QStringLiteral("://"))) text.prepend(QStringLiteral("https://"));
    return QUrl(text).host();
}

} // namespace Cloud
