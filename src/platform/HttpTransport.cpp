#include "HttpTransport.h"

#include "HttpResponseHead.h"

#include "CurlLibrary.h"

#include <algorithm>
#include <chrono>

namespace {
// How long one wait for socket activity may last before the run flag is looked at
// again; well inside the 100 ms in which a stop must end a transfer.
constexpr int kSliceMs = 10;

using Clock = std::chrono::steady_clock;

HttpTransport::Error ErrorOf(CURLcode code) {
    switch (code) {
    case CURLE_OK: return HttpTransport::Error::None;
    case CURLE_OPERATION_TIMEDOUT: return HttpTransport::Error::Timeout;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS: return HttpTransport::Error::Tls;
    default: return HttpTransport::Error::Failed;
    }
}
} // namespace

struct HttpTransport::Impl {
    // Target and settings.
    QByteArray host;
    uint16_t port = 80;
    bool secure = false;
    Peer peer = Peer::LanDevice;
    int timeoutMs = 0;
    const std::atomic<int32_t>* run = nullptr;
    QByteArray agent;
    QByteArray caFile;

    const CurlApi* curl = nullptr; // set by the first Open
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    bool open = false;  // a request exists (Open called, not closed)
    bool added = false; // the easy handle is in the multi handle
    QByteArray method;
    QByteArray sendBody;
    QList<QByteArray> extraHeaders;

    // Response.
    HttpResponseHead head;
    QByteArray body;
    qsizetype bodyPos = 0;
    bool done = false;
    CURLcode result = CURLE_OK;
    curl_off_t lastBytes = -1;
    Clock::time_point lastProgress;

    Error error = Error::None;
    QString errorText;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    ~Impl() { DropHandles(); }

    void DropHandles() {
        DropEasy();
        if (multi) curl->multi_cleanup(multi);
        multi = nullptr;
    }

    // The easy handle serves one request only. libcurl 7.88 (Debian 12) reads freed
    // memory when a handle that already made a request gets a response whose first
    // header line is folded (fixed upstream in 8.1.0); a Digest request is always a
    // repeat, so every request takes a fresh handle. Connections are kept by the multi
    // handle, not the easy one, and are still reused.
    void DropEasy() {
        Detach();
        if (easy) curl->easy_cleanup(easy);
        easy = nullptr;
    }

    void Detach() {
        if (added) curl->multi_remove_handle(multi, easy);
        added = false;
        if (headers) curl->slist_free_all(headers);
        headers = nullptr;
    }

    void ResetResponse() {
        head.Clear();
        body.resize(0); // keeps the allocation for the next body
        bodyPos = 0;
        done = false;
        result = CURLE_OK;
        lastBytes = -1;
        error = Error::None;
        errorText.clear();
        errorBuffer[0] = 0;
    }

    bool Stopped() const { return run && run->load(std::memory_order_acquire) == 0; }
    void Touch() { lastProgress = Clock::now(); }

    void Fail(Error e, const QString& text) {
        Detach();
        done = true;
        if (result == CURLE_OK) result = CURLE_ABORTED_BY_CALLBACK;
        error = e;
        errorText = text;
    }

    void CollectDone() {
        int queued = 0;
        while (CURLMsg* msg = curl->multi_info_read(multi, &queued)) {
            if (msg->msg != CURLMSG_DONE || msg->easy_handle != easy) continue;
            done = true;
            result = msg->data.result;
            if (result != CURLE_OK) {
                error = ErrorOf(result);
                errorText = QString::fromUtf8(errorBuffer[0] ? errorBuffer : curl->easy_strerror(result));
            }
        }
    }

    // Drives the transfer on this thread until ready() holds, the transfer ends, the
    // owner stops it or no byte moved for the time-out.
    template <typename Ready> bool Pump(Ready ready) {
        for (;;) {
            if (ready()) return true;
            if (done) return false;
            if (Stopped()) {
                Fail(Error::Stopped, QStringLiteral("stopped"));
                return false;
            }
            int running = 0;
            const CURLMcode code = curl->multi_perform(multi, &running);
            if (code != CURLM_OK) {
                Fail(Error::Failed, QString::fromUtf8(curl->multi_strerror(code)));
                return false;
            }
            CollectDone();
            if (ready()) return true;
            if (done) return false;
            const auto idle = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - lastProgress);
            if (timeoutMs > 0 && idle.count() >= timeoutMs) {
                Fail(Error::Timeout, QStringLiteral("no data for %1 ms").arg(timeoutMs));
                return false;
            }
            curl->multi_poll(multi, nullptr, 0, kSliceMs, nullptr);
        }
    }

    static size_t OnBody(char* data, size_t size, size_t count, void* self) {
        auto* d = static_cast<Impl*>(self);
        if (d->bodyPos == d->body.size()) { // everything read so far: start over
            d->body.resize(0);
            d->bodyPos = 0;
        }
        d->body.append(data, qsizetype(size * count));
        d->Touch();
        return size * count;
    }

    static size_t OnHeader(char* data, size_t size, size_t count, void* self) {
        auto* d = static_cast<Impl*>(self);
        d->Touch();
        d->head.AddLine(QByteArrayView(data, qsizetype(size * count)));
        return size * count;
    }

    static int OnProgress(void* self, curl_off_t, curl_off_t down, curl_off_t, curl_off_t up) {
        auto* d = static_cast<Impl*>(self);
        if (down + up != d->lastBytes) {
            d->lastBytes = down + up;
            d->Touch();
        }
        return 0;
    }
};

HttpTransport::HttpTransport() : d(std::make_unique<Impl>()) {}

HttpTransport::~HttpTransport() = default;

void HttpTransport::SetTarget(const QByteArray& host, uint16_t port, bool secure, Peer peer) {
    if (host != d->host || port != d->port || secure != d->secure || peer != d->peer) CloseAll();
    d->host = host;
    d->port = port;
    d->secure = secure;
    d->peer = peer;
}

void HttpTransport::SetTimeout(int ms) { d->timeoutMs = std::max(ms, 0); }
void HttpTransport::SetRunFlag(const std::atomic<int32_t>* run) { d->run = run; }
void HttpTransport::SetUserAgent(const QByteArray& agent) { d->agent = agent; }

void HttpTransport::SetCaFile(const QString& path) {
    const QByteArray file = path.toLocal8Bit();
    if (file != d->caFile) CloseAll();
    d->caFile = file;
}

bool HttpTransport::Open(const QByteArray& method, const QByteArray& target) {
    CloseRequest();
    d->ResetResponse();
    if (d->host.isEmpty() || method.isEmpty() || !target.startsWith('/')) return false;
    for (const char c : target)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    if (!d->curl) {
        QString why;
        d->curl = Curl(&why);
        if (!d->curl) {
            d->error = Error::Failed;
            d->errorText = why;
            return false;
        }
    }
    const CurlApi& api = *d->curl;
    if (!d->multi) d->multi = api.multi_init();
    d->DropEasy();
    d->easy = api.easy_init();
    if (!d->multi || !d->easy) return false;

    CURL* e = d->easy;
    const QByteArray hostPart = d->host.contains(':') ? '[' + d->host + ']' : d->host;
    const QByteArray url =
        (d->secure ? "https://" : "http://") + hostPart + ':' + QByteArray::number(d->port) + target;
    api.easy_setopt(e, CURLOPT_URL, url.constData());
    api.easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    api.easy_setopt(e, CURLOPT_PATH_AS_IS, 1L); // the target goes out exactly as given
    api.easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    api.easy_setopt(e, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
    api.easy_setopt(e, CURLOPT_ERRORBUFFER, d->errorBuffer);
    if (!d->agent.isEmpty()) api.easy_setopt(e, CURLOPT_USERAGENT, d->agent.constData());
    api.easy_setopt(e, CURLOPT_WRITEFUNCTION, &Impl::OnBody);
    api.easy_setopt(e, CURLOPT_WRITEDATA, d.get());
    api.easy_setopt(e, CURLOPT_HEADERFUNCTION, &Impl::OnHeader);
    api.easy_setopt(e, CURLOPT_HEADERDATA, d.get());
    api.easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &Impl::OnProgress);
    api.easy_setopt(e, CURLOPT_XFERINFODATA, d.get());
    api.easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    api.easy_setopt(e, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    if (d->timeoutMs > 0) api.easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, long(d->timeoutMs));

    if (d->peer == Peer::LanDevice) {
        // Devices on the LAN are reached directly, never through a proxy, and their
        // self-signed certificates (often with old keys and protocol versions) are taken.
        api.easy_setopt(e, CURLOPT_PROXY, "");
        api.easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 0L);
        api.easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 0L);
        api.easy_setopt(e, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_0));
        api.easy_setopt(e, CURLOPT_SSL_CIPHER_LIST, "DEFAULT:@SECLEVEL=0");
    } else {
        api.easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        api.easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!d->caFile.isEmpty()) {
            api.easy_setopt(e, CURLOPT_CAINFO, d->caFile.constData());
            api.easy_setopt(e, CURLOPT_CAPATH, nullptr);
        }
    }
    d->method = method;
    d->extraHeaders.clear();
    d->open = true;
    return true;
}

bool HttpTransport::AddHeader(const QByteArray& line) {
    // A line break would start a header (or the body) of the text's choosing; a zero
    // byte would cut the line.
    if (!d->open || line.contains('\r') || line.contains('\n') || line.contains('\0')) return false;
    d->extraHeaders.append(line);
    return true;
}

bool HttpTransport::Send(const QByteArray& body) {
    if (!d->open || d->added) {
        d->error = Error::NoRequest;
        return false;
    }
    CURL* e = d->easy;
    const CurlApi& api = *d->curl;
    if (d->method == "POST") {
        d->sendBody = body;
        api.easy_setopt(e, CURLOPT_POST, 1L);
        api.easy_setopt(e, CURLOPT_POSTFIELDS, d->sendBody.constData());
        api.easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(d->sendBody.size()));
    } else if (d->method != "GET") {
        api.easy_setopt(e, CURLOPT_CUSTOMREQUEST, d->method.constData());
    }

    // libcurl would add "Accept: */*" and "Expect: 100-continue" by itself; the first
    // is sent only when the caller asks for it, the second would stall large posts.
    bool accept = false, expect = false;
    for (const QByteArray& line : d->extraHeaders) {
        const QByteArray name = line.left(line.indexOf(':')).trimmed().toLower();
        accept = accept || name == "accept";
        expect = expect || name == "expect";
        d->headers = api.slist_append(d->headers, line.constData());
    }
    if (!accept) d->headers = api.slist_append(d->headers, "Accept:");
    if (!expect) d->headers = api.slist_append(d->headers, "Expect:");
    api.easy_setopt(e, CURLOPT_HTTPHEADER, d->headers);

    if (api.multi_add_handle(d->multi, e) != CURLM_OK) {
        d->Fail(Error::Failed, QStringLiteral("cannot start the transfer"));
        return false;
    }
    d->added = true;
    d->Touch();
    if (d->Pump([this] { return d->head.Complete(); })) return true;
    if (d->error == Error::None) {
        d->error = Error::Failed;
        d->errorText = QStringLiteral("the response ended before its headers");
    }
    return false;
}

int HttpTransport::Status() const { return d->open ? d->head.Status() : 0; }

QList<QByteArray> HttpTransport::HeaderValues(const QByteArray& name) const {
    return d->open ? d->head.Values(name) : QList<QByteArray>();
}

QList<QByteArray> HttpTransport::HeaderLines() const {
    return d->open ? d->head.Lines() : QList<QByteArray>();
}

bool HttpTransport::WaitForBody(bool& ended) {
    ended = false;
    if (!d->open || (!d->added && !d->done)) {
        d->error = Error::NoRequest;
        return false;
    }
    if (d->Pump([this] { return d->bodyPos < d->body.size(); })) return true;
    // Nothing more will come: the end of the body, or a failure.
    ended = d->done && d->result == CURLE_OK && d->error == Error::None;
    return ended;
}

bool HttpTransport::Read(char* buffer, int64_t capacity, int64_t& count) {
    count = 0;
    bool ended = false;
    if (capacity <= 0 || !WaitForBody(ended)) return false;
    if (ended) return true;
    count = std::min<int64_t>(capacity, d->body.size() - d->bodyPos);
    std::copy_n(d->body.constData() + d->bodyPos, count, buffer);
    d->bodyPos += qsizetype(count);
    return true;
}

bool HttpTransport::Discard(int64_t limit) {
    char chunk[16384];
    int64_t total = 0, count = 0;
    while (total <= limit) {
        if (!Read(chunk, sizeof chunk, count)) return false;
        if (count == 0) return true;
        total += count;
    }
    return false;
}

void HttpTransport::CloseRequest() {
    d->Detach();
    d->open = false;
    d->sendBody.clear();
}

void HttpTransport::CloseAll() {
    CloseRequest();
    d->DropHandles();
}

bool HttpTransport::HasRequest() const { return d->open; }
HttpTransport::Error HttpTransport::LastError() const { return d->error; }
QString HttpTransport::ErrorText() const { return d->errorText; }
