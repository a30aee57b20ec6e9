/*
 * Reads WWW-Authenticate header values into challenges and builds the Basic and Digest
 * Authorization lines that answer them. ParseChallenges runs a small cursor, Reader, over each
 * value: a token with no "=" after it opens a new challenge, a name=value pair joins the last
 * challenge, and a token68 right after a scheme is stored on that challenge. PickDigest copies the
 * parameters of the first answerable MD5 Digest challenge into a DigestChallenge. DigestResponse
 * and DigestHeader then hash and format it with the cnonce and nc that MakeCnonce and
 * NonceCountText give the caller.
 */
#include "HttpAuth.h"

#include "Base64.h"
#include "Md5.h"

#include <QRandomGenerator>

namespace HttpAuth {

namespace {
// The tchar set of the token grammar: letters, digits and fifteen marks. Separators such as '=',
// ',', '"' and blanks end a token.
bool IsTokenChar(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    switch (c) {
    case '!': case '#': case '$': case '%': case '&': case '\'': case '*': case '+':
    case '-': case '.': case '^': case '_': case '`': case '|': case '~': return true;
    default: return false;
    }
}

// The token68 body characters. The trailing '=' padding is left to Token68, which accepts it only
// at the end.
bool IsToken68Char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~' || c == '+' || c == '/';
}

// Holds a reference to the text, so the QByteArray must outlive the Reader. In ParseChallenges it
// is the loop's header value.
class Reader {
public:
    explicit Reader(const QByteArray& text) : m_text(text) {}

    bool AtEnd() const { return m_pos >= m_text.size(); }
    // At the end it gives '\0', so callers compare against ',', '=' or '"' without checking AtEnd
    // first.
    char Peek() const { return AtEnd() ? '\0' : m_text.at(m_pos); }
    void Skip() { ++m_pos; }
    void SkipBlanks() {
        while (!AtEnd() && (Peek() == ' ' || Peek() == '\t')) ++m_pos;
    }

    // Empty, with the position unchanged, when the current byte is not a tchar. ParseChallenges
    // relies on this to skip stray bytes.
    QByteArray Token() {
        const qsizetype start = m_pos;
        while (!AtEnd() && IsTokenChar(Peek())) ++m_pos;
        return m_text.mid(start, m_pos - start);
    }

    // An unquoted value: a token by the grammar, but devices also send bare values
    // such as Base64 nonces, so it runs to the next comma or blank.
    QByteArray BareValue() {
        const qsizetype start = m_pos;
        while (!AtEnd() && Peek() != ',' && Peek() != ' ' && Peek() != '\t') ++m_pos;
        return m_text.mid(start, m_pos - start);
    }

    // A token68 stands alone after the scheme: its characters, "=" padding, then the
    // end of the challenge. Anything else leaves the position untouched.
    bool Token68(QByteArray& out) {
        // A local cursor does the scanning, so a failed attempt leaves m_pos where it was and the
        // same bytes can be read again as a token.
        qsizetype p = m_pos;
        while (p < m_text.size() && IsToken68Char(m_text.at(p))) ++p;
        if (p == m_pos) return false;
        while (p < m_text.size() && m_text.at(p) == '=') ++p;
        qsizetype q = p;
        while (q < m_text.size() && (m_text.at(q) == ' ' || m_text.at(q) == '\t')) ++q;
        // Only blanks, then a comma or the end, may follow. "Negotiate abc==" gives "abc==". In
        // "Digest realm=x", "realm=" is followed by 'x', so this fails and realm is read as a
        // parameter instead.
        if (q < m_text.size() && m_text.at(q) != ',') return false;
        out = m_text.mid(m_pos, p - m_pos);
        // The cursor stops on the comma, not past it. The caller's loop consumes the comma and
        // clears afterScheme.
        m_pos = q;
        return true;
    }

    // A quoted string, with backslash escapes undone; an unterminated one runs to the end.
    QByteArray Quoted() {
        QByteArray out;
        // Called only when Peek is '"'.
        ++m_pos; // the opening quote
        while (!AtEnd()) {
            const char c = m_text.at(m_pos++);
            if (c == '"') break;
            // A backslash that is the last byte has nothing to escape. It falls through and is
            // kept as itself.
            if (c == '\\' && !AtEnd()) {
                out += m_text.at(m_pos++);
                continue;
            }
            out += c;
        }
        return out;
    }

private:
    const QByteArray& m_text;
    qsizetype m_pos = 0;
};

// A control byte other than the tab: no header value holds one (RFC 9110, 5.5).
bool HasControl(const QByteArray& value) {
    for (const char c : value)
        if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7f) return true;
    return false;
}

// Escapes '"' and '\\' so that the value fits inside a quoted-string: a"b becomes a\"b. The caller
// adds the enclosing quotes.
QByteArray Quote(const QByteArray& value) {
    QByteArray out;
    out.reserve(value.size());
    for (const char c : value) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}
} // namespace

// Names match exactly. Keys are stored lower-cased, so callers pass lower-case names.
bool Challenge::Has(const QByteArray& name) const {
    for (const auto& p : params)
        if (p.first == name) return true;
    return false;
}

QByteArray Challenge::Param(const QByteArray& name) const {
    for (const auto& p : params)
        if (p.first == name) return p.second;
    return QByteArray();
}

QList<Challenge> ParseChallenges(const QList<QByteArray>& headerValues) {
    QList<Challenge> challenges;
    for (const QByteArray& value : headerValues) {
        if (HasControl(value)) continue; // malformed: its values would reach our request
        Reader in(value);
        bool afterScheme = false; // the next item may be the scheme's token68
        for (;;) {
            in.SkipBlanks();
            if (in.AtEnd()) break;
            if (in.Peek() == ',') {
                in.Skip();
                // A comma ends the place where a token68 may stand for the current scheme.
                afterScheme = false;
                continue;
            }
            QByteArray token68;
            // The token68 is tried before the token because a bare token68 such as "abc" would
            // also read as a token and open a bogus challenge.
            if (afterScheme && in.Token68(token68)) {
                challenges.last().token68 = token68;
                afterScheme = false;
                continue;
            }
            afterScheme = false;
            const QByteArray name = in.Token();
            if (name.isEmpty()) { // not a token: skip the stray byte
                in.Skip();
                continue;
            }
            in.SkipBlanks();
            // A name followed by '=' is a parameter only once a challenge exists. Before that it
            // falls through and becomes a scheme, and the '=' is then skipped as a stray byte.
            if (in.Peek() == '=' && !challenges.isEmpty()) {
                in.Skip();
                in.SkipBlanks();
                const QByteArray v = in.Peek() == '"' ? in.Quoted() : in.BareValue();
                Challenge& c = challenges.last();
                const QByteArray key = name.toLower();
                // The first occurrence wins: "realm=a, realm=b" keeps a.
                if (!c.Has(key)) c.params.append({key, v});
                continue;
            }
            // In "Basic realm=x, Digest nonce=y", Digest starts the second challenge. A bare word
            // after a comma, such as "qop", likewise opens one.
            challenges.append(Challenge{name, {}, {}});
            afterScheme = true;
        }
    }
    return challenges;
}

// Challenges are tried in order. One is skipped when its algorithm is anything other than absent
// or MD5 (so "MD5-sess" is skipped), when it lists qop without "auth", or when it has no nonce.
bool PickDigest(const QList<Challenge>& challenges, DigestChallenge& out) {
    for (const Challenge& c : challenges) {
        if (c.scheme.compare("Digest", Qt::CaseInsensitive) != 0) continue;
        const QByteArray algorithm = c.Param("algorithm");
        if (!algorithm.isEmpty() && algorithm.compare("MD5", Qt::CaseInsensitive) != 0) continue;
        QByteArray qop;
        if (c.Has("qop")) {
            // In "auth-int, auth" the options are trimmed, and "auth" is chosen.
            for (const QByteArray& option : c.Param("qop").split(','))
                if (option.trimmed().compare("auth", Qt::CaseInsensitive) == 0) qop = "auth";
            if (qop.isEmpty()) continue; // only auth-int: a body digest this client does not make
        }
        if (c.Param("nonce").isEmpty()) continue;
        out.realm = c.Param("realm");
        out.nonce = c.Param("nonce");
        out.qop = qop;
        // The server's spelling, such as "md5", is kept and echoed in the header.
        out.algorithm = algorithm.isEmpty() ? QByteArray("MD5") : algorithm;
        out.hasOpaque = c.Has("opaque");
        out.opaque = c.Param("opaque");
        return true;
    }
    return false;
}

QByteArray MakeCnonce() {
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    return QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex();
}

QByteArray NonceCountText(uint32_t count) { return QByteArray::number(count, 16).rightJustified(8, '0'); }

QByteArray BasicHeader(const QByteArray& credentials) {
    return "Authorization: Basic " + Base64::Encode(credentials);
}

QByteArray DigestResponse(const DigestChallenge& challenge, const QByteArray& user, const QByteArray& password,
                          const QByteArray& method, const QByteArray& uri, const QByteArray& cnonce,
                          const QByteArray& nc) {
    // HA1 = MD5(user:realm:password) and HA2 = MD5(method:uri), both as lower-case hex text.
    const QByteArray ha1 = Md5::Hex(user + ':' + challenge.realm + ':' + password);
    const QByteArray ha2 = Md5::Hex(method + ':' + uri);
    if (challenge.qop.isEmpty()) return Md5::Hex(ha1 + ':' + challenge.nonce + ':' + ha2);
    return Md5::Hex(ha1 + ':' + challenge.nonce + ':' + nc + ':' + cnonce + ':' + challenge.qop + ':' + ha2);
}

QByteArray DigestHeader(const DigestChallenge& challenge, const QByteArray& user, const QByteArray& password,
                        const QByteArray& method, const QByteArray& uri, const QByteArray& cnonce,
                        const QByteArray& nc) {
    const QByteArray response = DigestResponse(challenge, user, password, method, uri, cnonce, nc);
    // The user, realm, nonce and opaque pass through Quote. The uri, cnonce, nc, algorithm, qop
    // and response go in as given.
    QByteArray h = "Authorization: Digest username=\"" + Quote(user) + "\",realm=\"" + Quote(challenge.realm) +
                   "\",nonce=\"" + Quote(challenge.nonce) + "\",uri=\"" + uri + '"';
    if (!challenge.qop.isEmpty()) h += ",cnonce=\"" + cnonce + "\",nc=" + nc;
    h += ",algorithm=" + challenge.algorithm + ",response=\"" + response + '"';
    if (!challenge.qop.isEmpty()) h += ",qop=\"" + challenge.qop + '"';
    if (challenge.hasOpaque) h += ",opaque=\"" + Quote(challenge.opaque) + '"';
    return h;
}

} // namespace HttpAuth
