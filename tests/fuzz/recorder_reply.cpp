// The recorder's key=value replies: the table of pairs, the lookups, the lines, the
// integer rule and the second reading of comma lists, each against a plain reference
// written here, and every view inside the bytes it was given.

#include "FuzzCheck.h"
#include "RecorderReply.h"
#include "Text.h"

#include <climits>
#include <string>
#include <vector>

namespace {
struct NaivePair {
    std::string key, value;
};

// Lines split at LF, one CR before the LF dropped.
std::vector<std::string> NaiveLines(const std::string& s, bool keepEmpty) {
    std::vector<std::string> lines;
    size_t from = 0;
    while (from < s.size()) {
        size_t lf = s.find('\n', from);
        std::string line = s.substr(from, lf == std::string::npos ? std::string::npos : lf - from);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (keepEmpty || !line.empty()) lines.push_back(line);
        if (lf == std::string::npos) break;
        from = lf + 1;
    }
    return lines;
}

long long NaiveToInt(const std::string& s) {
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || (s[i] >= '\t' && s[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    long long value = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
        value = std::min<long long>(value * 10 + (s[i] - '0'), 1LL << 40);
    value = negative ? -value : value;
    return std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, value));
}

bool Inside(QByteArrayView view, const QByteArray& bytes) {
    if (view.isEmpty()) return true;
    return view.data() >= bytes.constData() && view.data() + view.size() <= bytes.constData() + bytes.size();
}

void CheckItems(const QString& text) {
    for (const QString& separator : {QStringLiteral(","), QStringLiteral("\r\n")}) {
        const QStringList items = RecorderReply::Items(text, separator);
        FUZZ_CHECK(items.join(separator) == text);
        for (int i = -1; i <= int(items.size()) + 1; ++i) {
            const QString item = RecorderReply::Item(text, separator, i);
            FUZZ_CHECK(!item.isNull());
            FUZZ_CHECK(item == (i >= 0 && i < items.size() ? items[i] : QString()));
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // No copy: every view must point into exactly these bytes.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::string s(reinterpret_cast<const char*>(data), size);
    const RecorderReply reply(bytes);

    std::vector<NaivePair> pairs;
    for (const std::string& line : NaiveLines(s, true)) {
        const size_t eq = line.find('=');
        if (eq != std::string::npos) pairs.push_back({line.substr(0, eq), line.substr(eq + 1)});
    }
    FUZZ_CHECK(reply.Pairs().size() == pairs.size());
    for (size_t i = 0; i < pairs.size(); ++i) {
        const RecorderReply::Pair& p = reply.Pairs()[i];
        FUZZ_CHECK(Inside(p.key, bytes) && Inside(p.value, bytes));
        FUZZ_CHECK(p.key.toByteArray().toStdString() == pairs[i].key);
        FUZZ_CHECK(p.value.toByteArray().toStdString() == pairs[i].value);
    }

    // Lookups: the first pair with the key, exactly; keys the reply has, and others.
    std::vector<std::string> keys = {"status", "portal_url", "", "=", "user1"};
    for (size_t i = 0; i < pairs.size() && i < 8; ++i) {
        keys.push_back(pairs[i].key);
        if (!pairs[i].key.empty()) keys.push_back(pairs[i].key.substr(1));
    }
    for (const std::string& key : keys) {
        const NaivePair* first = nullptr;
        for (const NaivePair& p : pairs)
            if (p.key == key) {
                first = &p;
                break;
            }
        const QByteArrayView k(key.data(), qsizetype(key.size()));
        FUZZ_CHECK(reply.Has(k) == (first != nullptr));
        const QByteArrayView raw = reply.RawValue(k);
        FUZZ_CHECK(Inside(raw, bytes));
        FUZZ_CHECK(raw.toByteArray().toStdString() == (first ? first->value : std::string()));
        const QString value = reply.Value(k);
        FUZZ_CHECK(!value.isNull());
        FUZZ_CHECK(value == Text::FromAnsi(raw.toByteArray()));
        FUZZ_CHECK(reply.IntValue(k) == NaiveToInt(first ? first->value : std::string()));
        CheckItems(value);
    }

    // The lines: every non-empty one, CR dropped, "=" not interpreted.
    const std::vector<QByteArrayView> lines = RecorderReply::Lines(bytes);
    const std::vector<std::string> naive = NaiveLines(s, false);
    FUZZ_CHECK(lines.size() == naive.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        FUZZ_CHECK(Inside(lines[i], bytes));
        FUZZ_CHECK(lines[i].toByteArray().toStdString() == naive[i]);
    }

    // The integer rule on the whole input as well.
    FUZZ_CHECK(RecorderReply::ToInt(bytes) == NaiveToInt(s));
    CheckItems(Text::FromAnsi(bytes.left(512)));
    return 0;
}
