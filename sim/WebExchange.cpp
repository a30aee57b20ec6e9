/*
 * Splits a query or form body into key and value pairs, keeping repeated keys.
 */
#include "WebExchange.h"

#include <QList>

std::multimap<QByteArray, QByteArray> ParseForm(const QByteArray& text, bool literal) {
    std::multimap<QByteArray, QByteArray> pairs;
    for (const QByteArray& item : text.split('&')) {
        // Skips empty items from "a=1&&b=2" or a trailing '&'; an item with no '=' becomes a key
        // with an empty value.
        if (item.isEmpty()) continue;
        const qsizetype eq = item.indexOf('=');
        QByteArray key = eq < 0 ? item : item.left(eq);
        QByteArray value = eq < 0 ? QByteArray() : item.mid(eq + 1);
        if (literal) {
            pairs.emplace(key, value);
            continue;
        }
        // '+' becomes a blank before decoding, so "%2B" still yields a plus.
        pairs.emplace(QByteArray::fromPercentEncoding(key.replace('+', ' ')),
                      QByteArray::fromPercentEncoding(value.replace('+', ' ')));
    }
    return pairs;
}
