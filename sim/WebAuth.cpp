/*
 * Answers HTTP authentication for one device in Basic or Digest mode. The constructor draws a
 * random 16-byte nonce, kept as 32 hex characters for the object's life; Challenge offers it and
 * Check expects it back. Check splits a Digest header with DigestParameters and recomputes the MD5
 * response from the stored realm and nonce and the given user and password.
 */
#include "WebAuth.h"

#include "Base64.h"
#include "Md5.h"

#include <QRandomGenerator>

WebAuth::WebAuth(SimAuth mode, const QByteArray& realm) : m_mode(mode), m_realm(realm) {
    QByteArray random(16, '\0');
    for (char& c : random)
        c = char(QRandomGenerator::global()->bounded(256));
    m_nonce = random.toHex();
}

QByteArray WebAuth::Challenge() const {
    if (m_mode == SimAuth::Basic) return "Basic realm=\"" + m_realm + "\"";
    return "Digest realm=\"" + m_realm + "\", nonce=\"" + m_nonce + "\", qop=\"auth\", algorithm=MD5";
}

QMap<QByteArray, QByteArray> WebAuth::DigestParameters(const QByteArray& authorization) {
    QMap<QByteArray, QByteArray> params;
    const qsizetype blank = authorization.indexOf(' ');
    if (blank < 0) return params;
    const QByteArray text = authorization.mid(blank + 1);
    qsizetype i = 0;
    while (i < text.size()) {
        // Skips separators, so both "a=1, b=2" and "a=1,b=2" parse.
        while (i < text.size() && (text[i] == ' ' || text[i] == ','))
            ++i;
        const qsizetype eq = text.indexOf('=', i);
        // Trailing text with no '=' is ignored.
        if (eq < 0) break;
        const QByteArray key = text.mid(i, eq - i).trimmed();
        i = eq + 1;
        QByteArray value;
        if (i < text.size() && text[i] == '"') {
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                // A backslash escapes the next character, so \" inside quotes stays in the value.
                if (text[i] == '\\' && i + 1 < text.size()) ++i;
                value += text[i];
            }
            // When the closing quote is missing this steps past the end, and the outer loop stops.
            ++i; // the closing quote
        } else {
            while (i < text.size() && text[i] != ',')
                value += text[i++];
            value = value.trimmed();
        }
        params.insert(key, value);
    }
    return params;
}

bool WebAuth::Check(const QByteArray& method, const QByteArray& target, const QByteArray& authorization,
                    const QByteArray& user, const QByteArray& password) const {
    // Compared as whole strings, so a different scheme case or extra blanks fail.
    if (m_mode == SimAuth::Basic) return authorization == "Basic " + Base64::Encode(user + ':' + password);
    if (!authorization.startsWith("Digest ")) return false;
    const QMap<QByteArray, QByteArray> p = DigestParameters(authorization);
    // The HTTP library hands header values over percent-decoded; the uri is compared in
    // that form, and the hash is made over the request target as it came.
    if (p.value("username") != user || p.value("realm") != m_realm || p.value("nonce") != m_nonce ||
        (p.value("uri") != target && p.value("uri") != QByteArray::fromPercentEncoding(target)))
        return false;
    const QByteArray ha1 = Md5::Hex(user + ':' + m_realm + ':' + password);
    // HA2 uses the target as received, still percent-encoded, even when the uri matched only in
    // its decoded form.
    const QByteArray ha2 = Md5::Hex(method + ':' + target);
    const QByteArray qop = p.value("qop");
    // Without qop this is the older form with only nonce and HA2; with qop, nc and cnonce enter
    // the hash, and nc is not compared with earlier requests.
    const QByteArray expected = qop.isEmpty() ? Md5::Hex(ha1 + ':' + m_nonce + ':' + ha2)
                                              : Md5::Hex(ha1 + ':' + m_nonce + ':' + p.value("nc") + ':' +
                                                         p.value("cnonce") + ':' + qop + ':' + ha2);
    return p.value("response") == expected;
}
