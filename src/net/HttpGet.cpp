/*
 * An HTTP client for one host at a time that sends GET and POST requests through m_transport and
 * answers authentication challenges. Connect stores the target and the code-page credentials and
 * resets all authentication state. Each request then goes Request, then Exchange: a 401 is read by
 * ReadChallenge, and the request is repeated at most once with Digest or Basic credentials that
 * AddAuthorization chooses. The Digest challenge, cnonce, nonce count and m_basicAnswered outlive
 * a request, so later requests send credentials up front. After a request, the body is read with
 * GetToBuffer or ReadAvailable, and the status and headers with the Query methods.
 */
#include "HttpGet.h"

#include "Job.h"
#include "Log.h"
#include "Text.h"
#include "TraceLog.h"

#include <QElapsedTimer>
#include <QFile>

#include <thread>

namespace {
constexpr char kUserAgent[] = "InetURL/1.0";
// Largest multipart body PostFile sends.
constexpr qsizetype kMaxUploadBody = 64000;
// Largest 401 body read and dropped so that the repeated request can use the same connection.
constexpr int64_t kMaxChallengeBody = 64 * 1024;

// Rejects whitespace, controls and URL or quoting delimiters. "user@host", "host/path" and a
// bracketed IPv6 literal all fail.
bool IsHostText(const QString& host) {
    if (host.isEmpty()) return false;
    for (const QChar c : host)
        if (c.isSpace() || QStringLiteral("/?#@[]\\\"'<>%").contains(c) || c.unicode() < 0x20) return false;
    return true;
}

// Splits the caller's text at '\n'. Trimming also drops a '\r' left by CRLF line ends. Empty lines
// are dropped, and the rest is sent as UTF-8.
QList<QByteArray> HeaderLines(const QString& text) {
    QList<QByteArray> lines;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QByteArray bytes = line.trimmed().toUtf8();
        if (!bytes.isEmpty()) lines.append(bytes);
    }
    return lines;
}
} // namespace

// Used in both the multipart body and the Content-Type header; the two must agree.
const char HttpGet::kBoundary[] = "-----------------------------7db8c2d40636";

// The transport gets the same run flag.
HttpGet::HttpGet(const std::atomic<int32_t>* run) : m_run(run) { m_transport.SetRunFlag(run); }

// CloseAll runs only while connected; it also applies the pause.
HttpGet::~HttpGet() {
    if (m_connected) CloseAll();
}

void HttpGet::SetRunFlag(const std::atomic<int32_t>* run) {
    m_run = run;
    m_transport.SetRunFlag(run);
}

void HttpGet::Pause() {
    // A pause of zero or less skips waiting entirely.
    if (m_pauseMs <= 0) return;
    if (m_run)
        SleepWhile(*m_run, m_pauseMs);
    else {
        std::this_thread::sleep_for(std::chrono::milliseconds(m_pauseMs));
        TraceLog::CountWait(m_pauseMs);
    }
}

// The authentication state is reset first so that a Digest challenge or Basic success from an
// earlier host is not reused. The secrets are registered before any early return.
bool HttpGet::Connect(const QString& host, const QString& user, const QString& password, int timeoutMs,
                      bool secure, Peer peer, uint16_t port) {
    m_authMode = AuthBasic;
    m_basicAnswered = false;
    m_digest = HttpAuth::DigestChallenge();
    m_nonceCount = 0;
    m_host = host;
    m_user = Text::ToAnsi(user);
    m_password = Text::ToAnsi(password);
    // Whatever the log is handed later, this password does not show in it.
    Log::AddSecret(password);
    if (!password.isEmpty()) Log::AddSecret(user + QLatin1Char(':') + password);
    // Port 0 means the scheme default: 443 when secure, else 80.
    m_port = port ? port : secure ? 443 : 80;
    m_timeoutMs = timeoutMs;
    m_secure = secure;
    Pause();
    m_transport.CloseAll();
    m_connected = false;
    // A bad host still leaves the transport closed and m_connected false, so Request refuses until
    // a later Connect succeeds.
    if (!IsHostText(host)) return false;
    m_transport.SetTarget(host.toUtf8(), m_port, secure, peer);
    m_transport.SetTimeout(timeoutMs);
    m_transport.SetUserAgent(kUserAgent);
    m_connected = true;
    return true;
}

QByteArray HttpGet::RequestTarget(const QString& path) {
    QByteArray raw = Text::ToAnsi(path);
    // "index.htm" becomes "/index.htm".
    if (!raw.startsWith('/')) raw.prepend('/');
    return Text::PercentEscape(raw, "\"#<>\\^`{|}");
}

// Digest is used whenever the mode is set. Otherwise a POST always carries Basic up front, even
// with an empty password. A GET carries "user:" when only the password is empty, and user:password
// only after a Basic challenge (answerBasic). In any other case no header is added.
void HttpGet::AddAuthorization(const QByteArray& method, const QByteArray& target, bool isPost,
                               bool answerBasic) {
    if (m_authMode == AuthDigest) {
        // Incremented before use, so the first request after ReadChallenge reset the count sends
        // nc=00000001.
        ++m_nonceCount;
        m_transport.AddHeader(HttpAuth::DigestHeader(m_digest, m_user, m_password, method, target, m_cnonce,
                                                     HttpAuth::NonceCountText(m_nonceCount)));
    } else if (isPost) {
        m_transport.AddHeader(HttpAuth::BasicHeader(m_user + ':' + m_password));
    } else if (!m_user.isEmpty() && m_password.isEmpty()) {
        m_transport.AddHeader(HttpAuth::BasicHeader(m_user + ':'));
    } else if (answerBasic && !m_password.isEmpty()) {
        m_transport.AddHeader(HttpAuth::BasicHeader(m_user + ':' + m_password));
    }
}

// Reads the 401's challenges: Digest when one can be answered (a fresh cnonce and a
// count from 1), else Basic. Returns whether the server offers Basic.
bool HttpGet::ReadChallenge() {
    // Gives false when Digest was chosen even if Basic was offered too. Exchange tests m_authMode
    // first.
    const QList<HttpAuth::Challenge> challenges =
        HttpAuth::ParseChallenges(m_transport.HeaderValues("WWW-Authenticate"));
    HttpAuth::DigestChallenge digest;
    if (HttpAuth::PickDigest(challenges, digest)) {
        m_authMode = AuthDigest;
        m_digest = digest;
        m_cnonce = HttpAuth::MakeCnonce();
        m_nonceCount = 0;
        return false;
    }
    // Also leaves Digest mode when a later 401 carries no answerable Digest challenge.
    m_authMode = AuthBasic;
    for (const HttpAuth::Challenge& c : challenges)
        if (c.scheme.compare("Basic", Qt::CaseInsensitive) == 0) return true;
    return false;
}

bool HttpGet::Request(const QByteArray& method, const QString& path, const QByteArray& body,
                      const QList<QByteArray>& extraHeaders, bool isPost, bool& repeated) {
    repeated = false;
    if (!m_connected) return false;
    Pause();
    // Ends any earlier request on the transport before this one opens.
    m_transport.CloseRequest();
    const QByteArray target = RequestTarget(path);
    QElapsedTimer clock;
    clock.start();
    const bool answered = Exchange(method, target, body, extraHeaders, isPost, repeated);
    // The log names the request, never its credentials: the path's secret fields are
    // masked by the log itself, and no header or body is written.
    const QString where = QStringLiteral("%1 %2://%3:%4%5")
                              .arg(QString::fromLatin1(method), m_secure ? QStringLiteral("https") : QStringLiteral("http"),
                                   m_host)
                              .arg(m_port)
                              .arg(QString::fromLatin1(target));
    if (answered) {
        qCInfo(lcHttp).noquote() << where << "->" << m_transport.Status() << (repeated ? "(repeated with credentials)" : "")
                                 << clock.elapsed() << "ms";
    } else {
        qCWarning(lcHttp).noquote() << where << "failed after" << clock.elapsed() << "ms:" << m_transport.ErrorText();
    }
    return answered;
}

bool HttpGet::Exchange(const QByteArray& method, const QByteArray& target, const QByteArray& body,
                       const QList<QByteArray>& extraHeaders, bool isPost, bool& repeated) {
    // Starts from m_basicAnswered, so once Basic got past a 401 every later GET sends it at once.
    bool answerBasic = m_basicAnswered;
    for (;;) {
        if (!m_transport.Open(method, target)) return false;
        AddAuthorization(method, target, isPost, answerBasic);
        for (const QByteArray& line : extraHeaders) m_transport.AddHeader(line);
        if (!m_transport.Send(body)) return false;
        const int status = m_transport.Status();
        if (repeated) {
            // Only a repeat that got past 401 marks Basic as answered.
            if (answerBasic && status != 401) m_basicAnswered = true;
            return true;
        }
        if (status != 401) return true;
        const bool basicOffered = ReadChallenge();
        if (m_authMode == AuthDigest) {
            repeated = true;
        } else if (basicOffered && !isPost && !answerBasic && !m_password.isEmpty()) {
            answerBasic = true; // the connection's credentials answer a Basic challenge
            repeated = true;
        } else {
            return true;
        }
        // Read the small 401 page so that the connection serves the repeat.
        m_transport.Discard(kMaxChallengeBody);
    }
}

// A 401 or 409 counts as failure even though the server answered.
bool HttpGet::Get(const QString& path) {
    bool repeated = false;
    if (!Request("GET", path, QByteArray(), {}, false, repeated)) return false;
    const int status = m_transport.Status();
    return status != 401 && status != 409;
}

// capacity goes in as the buffer size and comes out as the bytes read. Reading stops when the
// buffer is full or Read reports 0. With capacity 100 and a 100-byte body, the buffer fills and
// WaitForBody then says whether the body had ended, giving cut false.
bool HttpGet::GetToBuffer(const QString& path, char* buffer, int64_t& capacity, bool* cut) {
    const int64_t size = capacity;
    capacity = 0;
    if (cut) *cut = false;
    if (!Get(path)) return false;
    int64_t total = 0;
    while (total < size) {
        int64_t count = 0;
        if (!m_transport.Read(buffer + total, size - total, count)) return false;
        if (count == 0) break;
        total += count;
    }
    capacity = total;
    if (total == size) { // full: tell whether more was coming
        bool ended = false;
        if (!m_transport.WaitForBody(ended)) return false;
        if (cut) *cut = !ended;
    }
    return true;
}

// Continues reading the current response's body; it needs a connection and an open request.
bool HttpGet::ReadAvailable(char* buffer, int64_t capacity, int64_t& count) {
    count = 0;
    if (!m_connected || !m_transport.HasRequest()) return false;
    return m_transport.Read(buffer, capacity, count);
}

bool HttpGet::PostForm(const QString& path, const QString& extraHeaders, const QString& body) {
    bool repeated = false;
    if (!Request("POST", path, body.toUtf8(), HeaderLines(extraHeaders), true, repeated)) return false;
    // Only a 401 after a repeat fails. A 401 that was not repeated, such as a Basic-only challenge
    // to a POST, returns true, and QueryStatus shows it.
    return !(repeated && m_transport.Status() == 401);
}

QByteArray HttpGet::MultipartBody(const QByteArray& fileName, const QByteArray& content) {
    // A quote or line break would end the file name early; the form encoding escapes them.
    QByteArray name = fileName;
    name.replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A");
    const QByteArray delimiter = QByteArray("--") + kBoundary;
    // One form part named "upfile", closed by the delimiter with "--" added.
    return delimiter + "\r\nContent-Disposition: form-data; name=\"upfile\"; filename=\"" + name +
           "\"\r\nContent-Type: text/plain\r\n\r\n" + content + "\r\n" + delimiter + "--\r\n";
}

bool HttpGet::PostFile(const QString& path, const QString& localFile) {
    QFile file(localFile);
    if (!file.open(QIODevice::ReadOnly)) return false;
    // Reading one byte past the limit means an oversized file still exceeds it once wrapped,
    // rather than being silently cut.
    const QByteArray content = file.read(kMaxUploadBody + 1);
    if (file.error() != QFileDevice::NoError) return false;
    // The file name sent is the local path as given, in the 8-bit code page.
    const QByteArray body = MultipartBody(Text::ToAnsi(localFile), content);
    if (body.size() > kMaxUploadBody) return false; // never send a file cut short
    const QList<QByteArray> headers = {"Accept: */*",
                                       QByteArray("Content-Type: multipart/form-data; boundary=") + kBoundary};
    bool repeated = false;
    if (!Request("POST", path, body, headers, true, repeated)) return false;
    return !(repeated && m_transport.Status() == 401);
}

bool HttpGet::QueryStatus(int& status) const {
    status = m_transport.Status();
    // A status of 0 means no response status is known.
    return status != 0;
}

QString HttpGet::QuerySetCookie() const {
    // Several Set-Cookie headers are joined with "; ".
    return Text::FromAnsi(m_transport.HeaderValues("Set-Cookie").join("; "));
}

QList<QByteArray> HttpGet::QueryHeader(const QByteArray& name) const { return m_transport.HeaderValues(name); }

// Always returns true, whether or not a connection was open.
bool HttpGet::CloseAll() {
    Pause();
    m_transport.CloseAll();
    m_connected = false;
    return true;
}
