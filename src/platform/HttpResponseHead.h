#pragma once
// The head of an HTTP response as the client reads it: libcurl hands over the status
// line and the header lines one at a time, each with its line end; this keeps the
// status and the lines of the latest response (a 1xx or a proxy's answer is replaced
// by the response after it). Plain bytes, no I/O, so that it can be fuzzed alone.
//
// A line that begins with a blank continues the header line before it (obsolete line
// folding): it is joined to that line with one blank. One right after the status line
// continues nothing and is dropped, as RFC 9112 (section 2.2) asks of a recipient.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

class HttpResponseHead {
public:
    // Forgets everything: no status, no lines.
    void Clear();
    // One line as received, with or without its CR LF (or LF).
    void AddLine(QByteArrayView raw);

    // The status of the latest status line (its three digits), 0 before any or when the
    // line holds no three-digit status.
    int Status() const { return m_status; }
    // The empty line after the head of a final (status 200 or more) response has come.
    bool Complete() const { return m_complete; }
    // The lines of the latest response, status line first, line ends removed.
    const QList<QByteArray>& Lines() const { return m_lines; }
    // Every value of the named header (name compared without case), in order, full
    // length, with the blanks around it trimmed.
    QList<QByteArray> Values(QByteArrayView name) const;

    // The status of a status line: "HTTP/", a version, one blank, three digits, then
    // the end or a blank. 0 for anything else.
    static int ParseStatus(QByteArrayView line);

private:
    int m_status = 0;
    bool m_complete = false;
    QList<QByteArray> m_lines;
};
