#pragma once
// HTTP authentication texts: reading a server's WWW-Authenticate challenges and making
// the Basic and Digest (RFC 2617, MD5) Authorization header lines. Plain functions;
// all texts are the bytes that go on the wire.

#include <QByteArray>
#include <QList>
#include <QPair>

#include <cstdint>

namespace HttpAuth {

// One challenge of a WWW-Authenticate header: the scheme and its parameters, read by
// the auth-param grammar (names lower-cased, quoted values unescaped).
struct Challenge {
    QByteArray scheme;
    QByteArray token68;
    QList<QPair<QByteArray, QByteArray>> params;

    bool Has(const QByteArray& name) const;
    QByteArray Param(const QByteArray& name) const; // empty when absent
};

// Every challenge in the given header values, in order. A header may hold several
// challenges, and a response several headers. A header value that holds a control
// character (a tab excepted) gives none: its values would go back to the server inside
// the client's Authorization header.
QList<Challenge> ParseChallenges(const QList<QByteArray>& headerValues);

// The fields of a Digest challenge that the client answers.
struct DigestChallenge {
    QByteArray realm;
    QByteArray nonce;
    QByteArray qop;       // "auth", or empty for a server that offers no qop (RFC 2069)
    QByteArray algorithm; // as the server named it; "MD5" when it named none
    QByteArray opaque;
    bool hasOpaque = false;
};

// The first Digest challenge this client can answer (MD5 with qop "auth" or no qop).
bool PickDigest(const QList<Challenge>& challenges, DigestChallenge& out);

// 32 lower-case hexadecimal digits from the system's strong random source.
QByteArray MakeCnonce();

// The nonce count as eight hexadecimal digits: 1 -> "00000001", 10 -> "0000000a".
QByteArray NonceCountText(uint32_t count);

// "Authorization: Basic " and the Base64 text of credentials ("user:" or "user:password").
QByteArray BasicHeader(const QByteArray& credentials);

// The Digest response value: lower-case hex MD5 over HA1, nonce, nc, cnonce, qop, HA2
// (or over HA1, nonce, HA2 when there is no qop).
QByteArray DigestResponse(const DigestChallenge& challenge, const QByteArray& user, const QByteArray& password,
                          const QByteArray& method, const QByteArray& uri, const QByteArray& cnonce,
                          const QByteArray& nc);

// "Authorization: Digest username=\"..\",realm=\"..\",nonce=\"..\",uri=\"..\",cnonce=\"..\",
// nc=..,algorithm=..,response=\"..\",qop=\"..\"", followed by ",opaque=\"..\"" when the
// challenge carried one. Without qop the cnonce, nc and qop fields are left out.
QByteArray DigestHeader(const DigestChallenge& challenge, const QByteArray& user, const QByteArray& password,
                        const QByteArray& method, const QByteArray& uri, const QByteArray& cnonce,
                        const QByteArray& nc);

} // namespace HttpAuth
