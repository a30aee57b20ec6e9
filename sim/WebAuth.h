#pragma once
// The devices' side of HTTP authentication: a Basic or a Digest (RFC 2617, MD5, qop
// "auth") challenge, and the check of an Authorization header against the device's user
// and password. Digest nonces are made once per server; any nonce count is accepted.

#include "SimConfig.h"

#include <QByteArray>
#include <QMap>

class WebAuth {
public:
    WebAuth(SimAuth mode, const QByteArray& realm);

    // The WWW-Authenticate value of a 401.
    QByteArray Challenge() const;
    // Whether authorization (the header's value) proves user and password (8-bit texts)
    // for this method and request target.
    bool Check(const QByteArray& method, const QByteArray& target, const QByteArray& authorization,
               const QByteArray& user, const QByteArray& password) const;

    // "Digest a=\"x, y\", b=2" -> {a: "x, y", b: "2"}; values unquoted.
    static QMap<QByteArray, QByteArray> DigestParameters(const QByteArray& authorization);

private:
    SimAuth m_mode;
    QByteArray m_realm;
    QByteArray m_nonce;
};
