#pragma once
// The three requests to the orbnest cloud portal (sign-up, sign-in, bind) as plain
// functions: their paths, header lines and form bodies, the account cookie read from an
// answer, and the error counter that follows the answers. RecorderWorker sends them.
//
// Form values are form-encoded (UTF-8, percent-encoded) so that "&", "=", "+" and
// non-ASCII characters in a password or a name reach the portal as typed; the field
// names, their order and the two CR LF pairs that end a body stay as the portal knows them.

#include <QString>

#include <cstdint>

namespace Cloud {

enum Command : int32_t { SignUp = 1000, SignIn = 1001, Bind = 1002 };

struct Fields {
    QString client;        // "wizard"
    QString wizardVersion; // "VQR-7410_2.01.00"
    QString lang;          // the web code of the current language
    QString email;
    QString password; // the account password, or the device password for a bind
    QString passwordVerify;
    QString nameFirst;
    QString nameLast;
    QString hubidNo; // the recorder's portal number
    QString dfp;     // the recorder's device fingerprint
};

QString Path(Command command);
// Extra header lines, CR LF separated; the bind carries the account cookie.
QString Headers(Command command, const QString& cookie);
QString Body(Command command, const Fields& fields, int32_t errCount);

// The value of the cookie named exactly "orbnest" in a Set-Cookie text ("a=1; b=2");
// empty when there is none, and when its value holds a control character.
QString CookieValue(const QString& setCookie);

// err_count after an answer: a refusal marker counts one more failure ("SIGNINERR001"
// excepted), "success" resets it, anything else leaves it.
int32_t NextErrCount(Command command, const QString& body, int32_t errCount);

// The host of a portal address as the recorder reports it ("https://host:port/path",
// "host/path" or "host"); empty when there is none.
QString PortalHost(const QString& portalUrl);

} // namespace Cloud
