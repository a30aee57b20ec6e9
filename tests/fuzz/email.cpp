// The cloud page's e-mail test (Orbnest::IsValidEmail) over any text: the bytes read as
// Latin-1 (every byte a character, so the fuzzer reaches each ASCII case at once) and as
// UTF-16 (lone surrogates and characters beyond Latin-1 too). Properties: the test
// agrees with a reference written here in another shape (the local part as dot-separated
// segments, each a run of plain characters or one quoted string; the domain as labels);
// it answers the same twice; an accepted address is ASCII, holds an "@" with a non-empty
// domain that has a dot, and stays accepted when written in another case.

#include "FuzzCheck.h"
#include "OrbnestRules.h"

#include <QList>

namespace {
bool Plain(char16_t c) { // printable ASCII and none of ( ) < > @ , ; : \ " [ ]
    return c > 0x20 && c < 0x7F && !QStringView(u"()<>@,;:\\\"[]").contains(QChar(c));
}

bool ReferenceEmail(QStringView s) {
    for (const QChar c : s)
        if (c.unicode() > 0x7E) return false;
    const qsizetype n = s.size();
    qsizetype p = 0;
    // The local part: segments separated by ".".
    for (;;) {
        bool segmentHolds = false;
        if (p < n && s[p] == u'"') {
            for (++p;; ++p) {
                if (p == n) return false; // never closed
                const char16_t c = s[p].unicode();
                if (c == u'"') break;
                if (c == u'\\') {
                    if (p + 1 == n) return false;
                    const char16_t e = s[p + 1].unicode();
                    if (e < 0x20 || e > 0x7E) return false;
                    ++p;
                } else if (c <= 0x20 || c >= 0x7F) {
                    return false;
                }
            }
            ++p;
            segmentHolds = true;
        } else {
            const qsizetype start = p;
            while (p < n && s[p] != u'.' && Plain(s[p].unicode()))
                ++p;
            segmentHolds = p > start;
        }
        if (p == n) return false;
        if (s[p] == u'.') {
            ++p;
            continue;
        }
        if (s[p] != u'@' || !segmentHolds) return false; // the last segment may not be empty
        ++p;
        break;
    }
    // The domain: labels separated by "."; only the last may be empty, and there are two
    // labels at least.
    const QList<QStringView> labels = s.mid(p).split(u'.');
    if (labels.size() < 2) return false;
    for (qsizetype i = 0; i < labels.size(); ++i) {
        if (labels[i].isEmpty() && i + 1 < labels.size()) return false;
        for (const QChar c : labels[i])
            if (!Plain(c.unicode())) return false;
    }
    return true;
}

void Check(const QString& email) {
    const bool valid = Orbnest::IsValidEmail(email);
    FUZZ_CHECK_SHOW(valid == ReferenceEmail(email), email);
    FUZZ_CHECK(valid == Orbnest::IsValidEmail(email));
    if (!valid) return;
    for (const QChar c : email)
        FUZZ_CHECK_SHOW(c.unicode() >= 0x20 && c.unicode() < 0x7F, email);
    const qsizetype at = email.lastIndexOf(u'@');
    FUZZ_CHECK_SHOW(at > 0 && at + 1 < email.size(), email);
    FUZZ_CHECK_SHOW(email.indexOf(u'.', at + 1) > at + 1, email);
    // Case never matters to the test.
    FUZZ_CHECK_SHOW(Orbnest::IsValidEmail(email.toUpper()) && Orbnest::IsValidEmail(email.toLower()), email);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    Check(QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size)));
    Check(Fuzz::Utf16(data, size));
    return 0;
}
