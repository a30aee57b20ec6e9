// WWW-Authenticate challenges (one header value per input line) and the Authorization
// line the client builds from them. Properties: the parse reads back from its own
// printing; no value holds a control character; the Digest line built from a fuzzed
// challenge holds no CR, LF or unescaped quote, and read as auth-params it gives back
// exactly the fields it was made of.

#include "FuzzCheck.h"
#include "HttpAuth.h"

using namespace HttpAuth;

namespace {
bool IsToken(const QByteArray& s) {
    if (s.isEmpty()) return false;
    for (const char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || QByteArray("!#$%&'*+-.^_`|~").contains(c)))
            return false;
    return true;
}

bool HasControl(const QByteArray& s) {
    for (const char c : s)
        if (Fuzz::IsHeaderControl(static_cast<unsigned char>(c))) return true;
    return false;
}

QByteArray Quoted(const QByteArray& value) {
    QByteArray out = "\"";
    for (const char c : value) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + '"';
}

QByteArray Print(const Challenge& c) {
    QByteArray out = c.scheme;
    if (!c.token68.isEmpty()) out += ' ' + c.token68;
    bool first = c.token68.isEmpty();
    for (const auto& [name, value] : c.params) {
        out += first ? " " : ", ";
        first = false;
        out += name + '=' + Quoted(value);
    }
    return out;
}

bool Same(const Challenge& a, const Challenge& b) {
    return a.scheme == b.scheme && a.token68 == b.token68 && a.params == b.params;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = Fuzz::Bytes(data, size);
    const QList<QByteArray> values = bytes.split('\n');
    const QList<Challenge> challenges = ParseChallenges(values);

    for (const Challenge& c : challenges) {
        FUZZ_CHECK_SHOW(IsToken(c.scheme), c.scheme);
        FUZZ_CHECK(!HasControl(c.token68));
        FUZZ_CHECK(c.token68.size() <= bytes.size());
        for (qsizetype i = 0; i < c.params.size(); ++i) {
            const auto& [name, value] = c.params[i];
            FUZZ_CHECK_SHOW(IsToken(name) && name == name.toLower(), name);
            FUZZ_CHECK_SHOW(!HasControl(value), value);
            FUZZ_CHECK(value.size() <= bytes.size());
            for (qsizetype j = 0; j < i; ++j)
                FUZZ_CHECK(c.params[j].first != name); // the first of equal names is kept
        }
        // Printed back as a header value, the challenge reads the same.
        const QByteArray printed = Print(c);
        const QList<Challenge> again = ParseChallenges({printed});
        FUZZ_CHECK_SHOW(again.size() == 1 && Same(again[0], c), printed);
    }

    DigestChallenge digest;
    if (!PickDigest(challenges, digest)) return 0;
    FUZZ_CHECK(!digest.nonce.isEmpty());
    FUZZ_CHECK(digest.qop.isEmpty() || digest.qop == "auth");
    FUZZ_CHECK(digest.algorithm.compare("MD5", Qt::CaseInsensitive) == 0);

    const QByteArray user = "ad\"m\\in", password = "p:w";
    const QByteArray uri = "/config/x?a=1", cnonce = "0123456789abcdef0123456789abcdef";
    const QByteArray nc = NonceCountText(7);
    const QByteArray line = DigestHeader(digest, user, password, "GET", uri, cnonce, nc);
    FUZZ_CHECK_SHOW(!HasControl(line), line);
    FUZZ_CHECK(line.startsWith("Authorization: Digest "));

    // Read as auth-params, the line gives back exactly its fields: no quote of a value
    // ended early, no field was added.
    const QList<Challenge> read = ParseChallenges({line.mid(int(sizeof "Authorization: ") - 1)});
    FUZZ_CHECK_SHOW(read.size() == 1, line);
    const Challenge& r = read[0];
    FUZZ_CHECK(r.scheme == "Digest" && r.token68.isEmpty());
    const qsizetype fields = 6 + (digest.qop.isEmpty() ? 0 : 3) + (digest.hasOpaque ? 1 : 0);
    FUZZ_CHECK_SHOW(r.params.size() == fields, line);
    FUZZ_CHECK(r.Param("username") == user && r.Param("realm") == digest.realm);
    FUZZ_CHECK(r.Param("nonce") == digest.nonce && r.Param("uri") == uri);
    FUZZ_CHECK(r.Param("response") == DigestResponse(digest, user, password, "GET", uri, cnonce, nc));
    if (digest.hasOpaque) FUZZ_CHECK(r.Param("opaque") == digest.opaque);
    if (!digest.qop.isEmpty()) FUZZ_CHECK(r.Param("qop") == "auth" && r.Param("nc") == nc);
    return 0;
}
