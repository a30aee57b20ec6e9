/*
 * Splits a reply into key and value views over the bytes the reply holds, looks keys up by a
 * linear scan so the first match wins, and converts a value to text or an integer only when it is
 * asked for. The static helpers read the same bytes as whole lines or separator-delimited items
 * instead.
 */
#include "RecorderReply.h"

#include "Text.h"

#include <climits>
#include <cstring>

namespace {
// Calls line(begin, length) for every line of bytes, without its CR LF (or LF).
template <class F> void ForEachLine(QByteArrayView bytes, F&& line) {
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    while (p < end) {
        const auto* lf = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
        const char* stop = lf ? lf : end;
        const char* last = stop;
        // Only one CR right before the LF is dropped; a last line without an LF still counts, so
        // "a=1\r\nb=2" gives the lines "a=1" and "b=2".
        if (last > p && last[-1] == '\r') --last;
        line(p, qsizetype(last - p));
        p = lf ? lf + 1 : end;
    }
}
} // namespace

void RecorderReply::Parse(const QByteArray& bytes) {
    // Stored first, so the views made below point into m_bytes' data, which lives as long as this
    // reply or its next Parse.
    m_bytes = bytes;
    m_pairs.clear();
    ForEachLine(m_bytes, [this](const char* p, qsizetype n) {
        const auto* eq = static_cast<const char*>(std::memchr(p, '=', size_t(n)));
        if (!eq) return;
        const qsizetype k = qsizetype(eq - p);
        // Split at the first "=" only: "a=b=c" gives key "a" and value "b=c", and "=x" gives an
        // empty key.
        m_pairs.push_back({QByteArrayView(p, k), QByteArrayView(eq + 1, n - k - 1)});
    });
}

const RecorderReply::Pair* RecorderReply::Find(QByteArrayView key) const {
    for (const Pair& pair : m_pairs)
        if (pair.key == key) return &pair;
    return nullptr;
}

QByteArrayView RecorderReply::RawValue(QByteArrayView key) const {
    const Pair* pair = Find(key);
    return pair ? pair->value : QByteArrayView();
}

bool RecorderReply::Has(QByteArrayView key) const {
    return Find(key) != nullptr;
}

QString RecorderReply::Value(QByteArrayView key) const {
    const Pair* pair = Find(key);
    const QString value = pair ? Text::FromAnsi(pair->value.toByteArray()) : QString();
    return value.isNull() ? QStringLiteral("") : value; // empty, never null: null means failure
}

int RecorderReply::IntValue(QByteArrayView key) const {
    return ToInt(RawValue(key));
}

std::vector<QByteArrayView> RecorderReply::Lines(QByteArrayView bytes) {
    std::vector<QByteArrayView> lines;
    ForEachLine(bytes, [&lines](const char* p, qsizetype n) {
        if (n > 0) lines.emplace_back(p, n);
    });
    return lines;
}

QStringList RecorderReply::Items(const QString& text, const QString& separator) {
    return text.split(separator);
}

QString RecorderReply::Item(const QString& text, const QString& separator, int index) {
    // A negative index gives empty text, the same as an index past the last item; never a null
    // string.
    if (index < 0) return QStringLiteral("");
    qsizetype from = 0;
    // Steps past index separators: in "a,b,c" with ",", index 2 starts after the second comma, at
    // "c".
    for (int i = 0; i < index; ++i) {
        const qsizetype at = text.indexOf(separator, from);
        if (at < 0) return QStringLiteral("");
        from = at + separator.size();
    }
    const qsizetype to = text.indexOf(separator, from);
    // With no further separator, -1 takes the rest of the text, so the last item needs no trailing
    // separator.
    const QString item = text.mid(from, to < 0 ? -1 : to - from);
    return item.isNull() ? QStringLiteral("") : item;
}

int RecorderReply::ToInt(QByteArrayView text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    // Skips the blanks the C locale's isspace knows: space and tab through carriage return.
    while (i < n && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Stops at the first overflow: "99999999999" gives INT_MAX, and "-99999999999" caps the
        // magnitude at 2147483648, which the negation turns into INT_MIN.
        if (value > INT_MAX) {
            value = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
            break;
        }
    }
    return int(negative ? -value : value);
}
