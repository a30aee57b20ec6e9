// A portal's Set-Cookie headers (one value per input line) on their way back: the
// response head keeps them, HttpGet joins and decodes them, CloudRequests picks the
// account cookie, and the bind request carries it in a Cookie header line. That line
// must hold no CR, LF or other control character and must stay one line.

#include "CloudRequests.h"
#include "FuzzCheck.h"
#include "HttpResponseHead.h"
#include "Text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = Fuzz::Bytes(data, size);
    HttpResponseHead head;
    head.AddLine("HTTP/1.1 200 OK\r\n");
    for (const QByteArray& value : bytes.split('\n'))
        head.AddLine("Set-Cookie: " + value + '\n');
    head.AddLine("\r\n");
    FUZZ_CHECK(head.Complete());

    for (const char* codePage : Fuzz::kCodePages) {
        Text::OverrideCodePage(codePage);
        // HttpGet::QuerySetCookie, then what RecorderWorker keeps of it.
        const QString setCookie = Text::FromAnsi(head.Values("Set-Cookie").join("; "));
        const QString cookie = Cloud::CookieValue(setCookie);
        for (const QChar c : cookie)
            FUZZ_CHECK_SHOW(!Fuzz::IsHeaderControl(c.unicode()), cookie);

        // The reference: the value of the first item named exactly "orbnest", unless it
        // holds a control character.
        QString expected;
        for (const QString& item : setCookie.split(QStringLiteral("; "))) {
            if (!item.startsWith(QStringLiteral("orbnest="))) continue;
            expected = item.mid(8);
            bool control = false;
            for (const QChar c : expected)
                control = control || c.unicode() < 0x20 || c.unicode() == 0x7f;
            if (control) expected.clear();
            break;
        }
        FUZZ_CHECK(cookie == expected);

        // The bind's header lines, split the way HttpGet splits them before sending.
        const QString headers = Cloud::Headers(Cloud::Bind, cookie);
        const QStringList lines = headers.split(QStringLiteral("\r\n"));
        FUZZ_CHECK_SHOW(lines.size() == 3 && lines[2].isEmpty(), headers);
        FUZZ_CHECK(lines[0] == QStringLiteral("Content-Type: application/x-www-form-urlencoded"));
        FUZZ_CHECK(lines[1] == QStringLiteral("Cookie: orbnest=") + cookie + QLatin1Char(';'));
        for (const QString& line : lines)
            for (const QChar c : line)
                FUZZ_CHECK(!Fuzz::IsHeaderControl(c.unicode()));
    }
    Text::OverrideCodePage({});
    return 0;
}
