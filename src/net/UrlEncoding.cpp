/*
 * Both functions return Latin-1 percent-encoded text; the query form starts from the 8-bit code
 * page, the form body from UTF-8.
 */
#include "UrlEncoding.h"

#include "Text.h"

namespace UrlEncoding {

QString QueryValue(const QString& text) {
    return QString::fromLatin1(Text::PercentEscape(Text::ToAnsi(text), Text::kQueryEscaped));
}

QString FormValue(const QString& text) {
    return QString::fromLatin1(text.toUtf8().toPercentEncoding());
}

} // namespace UrlEncoding
