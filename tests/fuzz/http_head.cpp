// The response head as the client keeps it (HttpResponseHead, fed line by line the way
// libcurl's header callback is): status, completeness, the lines with folding undone,
// and the header values, against a reference written here. Lines never hold a line end,
// never begin with a blank, and hold no more bytes than came in.

#include "FuzzCheck.h"
#include "HttpResponseHead.h"

#include <vector>

namespace {
bool Blank(char c) {
    return c == ' ' || c == '\t';
}

QByteArray Strip(QByteArray line) {
    while (!line.isEmpty() && (line.endsWith('\n') || line.endsWith('\r')))
        line.chop(1);
    return line;
}

int NaiveStatus(const QByteArray& line) {
    // "HTTP/" version SP 3DIGIT [SP ...]
    const int space = int(line.indexOf(' '));
    if (!line.startsWith("HTTP/") || space < 0 || line.size() < space + 4) return 0;
    int status = 0;
    for (int i = space + 1; i < space + 4; ++i) {
        if (line[i] < '0' || line[i] > '9') return 0;
        status = status * 10 + (line[i] - '0');
    }
    if (line.size() > space + 4 && line[space + 4] != ' ') return 0;
    return status;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = Fuzz::Bytes(data, size);
    // The callback's pieces: each line with its LF; the last one may lack it.
    std::vector<QByteArray> raw;
    for (qsizetype from = 0; from < bytes.size();) {
        qsizetype lf = bytes.indexOf('\n', from);
        const qsizetype end = lf < 0 ? bytes.size() : lf + 1;
        raw.push_back(bytes.mid(from, end - from));
        from = end;
    }
    HttpResponseHead head;
    for (const QByteArray& piece : raw)
        head.AddLine(piece);

    // The reference: the latest response starts at the last line that begins "HTTP/".
    size_t start = raw.size();
    for (size_t i = 0; i < raw.size(); ++i)
        if (raw[i].startsWith("HTTP/")) start = i;
    int status = 0;
    bool complete = false;
    QList<QByteArray> lines;
    for (size_t i = (start == raw.size() ? 0 : start); i < raw.size(); ++i) {
        const QByteArray line = Strip(raw[i]);
        if (i == start) {
            status = NaiveStatus(line);
            lines.append(line);
        } else if (line.isEmpty()) {
            complete = complete || status >= 200;
        } else if (Blank(line[0])) {
            // Joined to the header line before it; after the status line (or before
            // any line) it continues nothing and is dropped.
            const bool afterStatus = start != raw.size() && lines.size() == 1;
            if (!lines.isEmpty() && !afterStatus) lines.last() += ' ' + line.trimmed();
        } else {
            lines.append(line);
        }
    }

    FUZZ_CHECK(head.Status() == status);
    FUZZ_CHECK(head.Status() >= 0 && head.Status() <= 999);
    FUZZ_CHECK(head.Complete() == complete);
    FUZZ_CHECK_SHOW(head.Lines() == lines, bytes);
    qsizetype total = 0;
    for (qsizetype i = 0; i < head.Lines().size(); ++i) {
        const QByteArray& line = head.Lines()[i];
        total += line.size();
        FUZZ_CHECK(!line.isEmpty() && !line.contains('\n') && !line.endsWith('\r'));
        FUZZ_CHECK(!Blank(line[0]));
        FUZZ_CHECK(line.startsWith("HTTP/") == (i == 0 && start != raw.size()));
    }
    FUZZ_CHECK(total <= bytes.size());

    // Header values: by name, without case, in order, trimmed.
    QList<QByteArray> names = {"WWW-Authenticate", "set-cookie", "Content-Length", ""};
    for (const QByteArray& line : lines) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0) names.append(line.left(colon).trimmed().toUpper());
    }
    for (const QByteArray& name : names) {
        QList<QByteArray> expected;
        for (const QByteArray& line : lines) {
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0 || line.startsWith("HTTP/")) continue;
            if (line.left(colon).trimmed().toLower() == name.toLower())
                expected.append(line.mid(colon + 1).trimmed());
        }
        const QList<QByteArray> values = head.Values(name);
        FUZZ_CHECK(values == expected);
        for (const QByteArray& v : values)
            FUZZ_CHECK(v == v.trimmed() && !v.contains('\n'));
    }
    return 0;
}
