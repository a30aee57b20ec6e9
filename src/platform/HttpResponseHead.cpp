/*
 * Collects a response head line by line as libcurl delivers it, and keeps only the lines of the
 * latest response. AddLine strips line ends, starts over at each status line, joins folded lines,
 * and marks the head complete at the blank line after a final status. Values then searches the
 * kept lines by header name.
 */
#include "HttpResponseHead.h"

namespace {
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
} // namespace

void HttpResponseHead::Clear() {
    m_status = 0;
    m_complete = false;
    m_lines.clear();
}

int HttpResponseHead::ParseStatus(QByteArrayView line) {
    if (!line.startsWith("HTTP/")) return 0;
    qsizetype space = line.indexOf(' ');
    // Requires room for the blank and three digits: for "HTTP/1.1 200" the space is at 8, 8 + 4 =
    // 12 equals the size, and the status is 200. "HTTP/1.1 2000" passes this check but fails the
    // one after the digits.
    if (space < 0 || space + 4 > line.size()) return 0;
    const QByteArrayView code = line.sliced(space + 1, 3);
    if (!IsDigit(code[0]) || !IsDigit(code[1]) || !IsDigit(code[2])) return 0;
    if (space + 4 < line.size() && line[space + 4] != ' ') return 0;
    return (code[0] - '0') * 100 + (code[1] - '0') * 10 + (code[2] - '0');
}

void HttpResponseHead::AddLine(QByteArrayView raw) {
    QByteArrayView line = raw;
    while (!line.isEmpty() && (line.back() == '\n' || line.back() == '\r'))
        line.chop(1);
    if (line.startsWith("HTTP/")) { // a new response (after 1xx or a proxy's answer)
        Clear();
        m_status = ParseStatus(line);
        m_lines.append(line.toByteArray());
        return;
    }
    if (line.isEmpty()) {
        // A blank line after a 1xx status leaves the head incomplete, so the next status line
        // starts a new response.
        if (m_status >= 200) m_complete = true;
        return;
    }
    if (IsBlank(line.front())) {
        // A folded continuation: joined to the header line before it. Right after the
        // status line (or before any) it continues nothing and is dropped.
        if (!m_lines.isEmpty() && !m_lines.last().startsWith("HTTP/"))
            m_lines.last() += ' ' + line.trimmed().toByteArray();
        return;
    }
    m_lines.append(line.toByteArray());
}

QList<QByteArray> HttpResponseHead::Values(QByteArrayView name) const {
    QList<QByteArray> values;
    for (const QByteArray& line : m_lines) {
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0 || line.startsWith("HTTP/")) continue;
        if (QByteArrayView(line).first(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            values.append(line.mid(colon + 1).trimmed());
    }
    return values;
}
