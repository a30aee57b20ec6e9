#pragma once
// The recorder's reply format: 8-bit text (the system code page) of lines "key=value",
// split at the first "=". Lines end in CR LF; a bare LF is taken as a line end too and
// a CR before it is dropped. Lines without "=" are ignored. A lookup takes the first line
// whose key matches exactly (case-sensitive); a missing key reads as empty text.
//
// The reply shares the caller's QByteArray (no copy; for a buffer of its own a caller
// passes QByteArray::fromRawData and keeps the buffer while it reads). Values become
// QStrings only when they are looked up.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <vector>

class RecorderReply {
public:
    struct Pair {
        QByteArrayView key;
        QByteArrayView value;
    };

    RecorderReply() = default;
    explicit RecorderReply(const QByteArray& bytes) { Parse(bytes); }
    // Reads bytes anew (the table of a previous parse is replaced).
    void Parse(const QByteArray& bytes);

    // The value of the first line with this key, converted from the 8-bit code page;
    // empty when there is none.
    QString Value(QByteArrayView key) const;
    // The same as raw bytes; Has tells a missing key from an empty value.
    QByteArrayView RawValue(QByteArrayView key) const;
    bool Has(QByteArrayView key) const;
    // The value read with the C library's decimal rule: optional blanks and sign, then
    // the leading digits; 0 when there are none. Values beyond int's range saturate.
    int IntValue(QByteArrayView key) const;

    const std::vector<Pair>& Pairs() const { return m_pairs; }

    // The reply's lines: every line between line ends, CR dropped, empty lines skipped,
    // kept whole ("=" signs inside are not interpreted).
    static std::vector<QByteArrayView> Lines(QByteArrayView bytes);

    // The second reading: text split at separator ("," or "\r\n") into items kept
    // whole; Item gives empty text for an index beyond the end.
    static QStringList Items(const QString& text, const QString& separator);
    static QString Item(const QString& text, const QString& separator, int index);

    // The C library's decimal text-to-integer rule on bytes.
    static int ToInt(QByteArrayView text);

private:
    const Pair* Find(QByteArrayView key) const;

    QByteArray m_bytes; // what the pairs point into
    std::vector<Pair> m_pairs;
};
