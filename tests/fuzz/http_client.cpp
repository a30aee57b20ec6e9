// The whole HTTP client (HttpGet over HttpTransport and libcurl) against a hostile peer
// on loopback. The input is the peer's script: its replies, one per connection, parted by
// "\n=====\n". A first byte 'P' makes the client post a sign-in and then a bind that
// carries the cookie the sign-in set, as RecorderWorker does; otherwise it fetches a page
// into a buffer, as the recorder commands do (a 401 with a challenge is answered once).
//
// Properties: no memory fault anywhere (libcurl's own use of memory included, through the
// sanitizer's interceptors); the byte count stays within the buffer; every request the
// peer receives is well formed: lines end in CR LF, no bare CR or LF and no control
// character inside a line, so that nothing of a reply found its way into a request.

#include "CloudRequests.h"
#include "FuzzCheck.h"
#include "HttpGet.h"

#include <QtGlobal>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace {
class ScriptedPeer {
public:
    ScriptedPeer() {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof a;
        if (::bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(m_fd, 16) != 0 ||
            ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &length) != 0) {
            std::perror("peer");
            std::abort();
        }
        m_port = ntohs(a.sin_port);
        std::thread([this] { Serve(); }).detach(); // lives as long as the process
    }
    uint16_t Port() const { return m_port; }

    void Script(const QList<QByteArray>& replies) {
        std::lock_guard lock(m_lock);
        m_replies = replies;
        m_requests.clear();
    }
    QList<QByteArray> Requests() {
        std::lock_guard lock(m_lock);
        return m_requests;
    }

private:
    void Serve() {
        for (;;) {
            const int c = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (c < 0) continue;
            QByteArray request;
            // The request's head and, when it announces one, its body.
            for (;;) {
                const qsizetype end = request.indexOf("\r\n\r\n");
                if (end >= 0) {
                    qsizetype body = 0;
                    const qsizetype at = request.toLower().indexOf("\ncontent-length:");
                    if (at >= 0 && at < end)
                        body = request.mid(at + 16, 12).trimmed().split('\r')[0].toLongLong();
                    if (request.size() >= end + 4 + body) break;
                }
                pollfd p{c, POLLIN, 0};
                if (::poll(&p, 1, 2000) <= 0) break;
                char chunk[4096];
                const ssize_t n = ::recv(c, chunk, sizeof chunk, 0);
                if (n <= 0) break;
                request.append(chunk, qsizetype(n));
            }
            QByteArray reply;
            {
                std::lock_guard lock(m_lock);
                m_requests.append(request);
                if (!m_replies.isEmpty()) reply = m_replies.takeFirst();
            }
            for (qsizetype sent = 0; sent < reply.size();) {
                const ssize_t n =
                    ::send(c, reply.constData() + sent, size_t(reply.size() - sent), MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += n;
            }
            ::shutdown(c, SHUT_WR);
            ::close(c);
        }
    }

    int m_fd = -1;
    uint16_t m_port = 0;
    std::mutex m_lock;
    QList<QByteArray> m_replies;
    QList<QByteArray> m_requests;
};

void CheckRequest(const QByteArray& request) {
    if (request.isEmpty()) return; // a connection the client gave up before sending
    const qsizetype end = request.indexOf("\r\n\r\n");
    FUZZ_CHECK_SHOW(end > 0, request);
    // Split at LF, every line but the last ends in its CR; inside a line no control
    // character, so no bare CR or LF.
    const QList<QByteArray> lines = request.left(end).split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        if (i + 1 < lines.size()) {
            FUZZ_CHECK_SHOW(line.endsWith('\r'), request);
            line.chop(1);
        }
        for (const char c : line)
            FUZZ_CHECK_SHOW(!Fuzz::IsHeaderControl(static_cast<unsigned char>(c)), request);
    }
}

ScriptedPeer& Peer() {
    static ScriptedPeer* peer = new ScriptedPeer; // never destroyed: its thread runs on
    return *peer;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        qunsetenv(name);
    Peer();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QByteArray script = Fuzz::Bytes(data, size);
    const bool post = script.startsWith('P');
    if (post) script.remove(0, 1);
    QList<QByteArray> replies;
    for (qsizetype from = 0;;) {
        const qsizetype at = script.indexOf("\n=====\n", from);
        replies.append(script.mid(from, at < 0 ? -1 : at - from));
        if (at < 0 || replies.size() == 4) break;
        from = at + 7;
    }
    ScriptedPeer& peer = Peer();
    peer.Script(replies);

    HttpGet http;
    http.SetPauseMs(0);
    FUZZ_CHECK(
        http.Connect("127.0.0.1", "admin", "pa\"ss", 1000, false, HttpGet::Peer::LanDevice, peer.Port()));
    if (post) {
        Cloud::Fields fields;
        fields.email = "a@example.com";
        fields.password = "x";
        if (http.PostForm(Cloud::Path(Cloud::SignIn), Cloud::Headers(Cloud::SignIn, {}),
                          Cloud::Body(Cloud::SignIn, fields, 0))) {
            char buffer[256];
            int64_t count = 0;
            while (http.ReadAvailable(buffer, sizeof buffer, count) && count > 0) {
                FUZZ_CHECK(count <= int64_t(sizeof buffer));
            }
            const QString cookie = Cloud::CookieValue(http.QuerySetCookie());
            http.PostForm(Cloud::Path(Cloud::Bind), Cloud::Headers(Cloud::Bind, cookie),
                          Cloud::Body(Cloud::Bind, fields, 0));
        }
    } else {
        char buffer[512];
        int64_t capacity = sizeof buffer;
        bool cut = false;
        if (http.GetToBuffer("/config/orbnestdiscovery", buffer, capacity, &cut)) {
            FUZZ_CHECK(capacity >= 0 && capacity <= int64_t(sizeof buffer));
            FUZZ_CHECK(!cut || capacity == int64_t(sizeof buffer));
        } else {
            FUZZ_CHECK(capacity == 0);
        }
    }
    int status = 0;
    http.QueryStatus(status);
    FUZZ_CHECK(status >= 0 && status <= 999);
    http.CloseAll();
    for (const QByteArray& request : peer.Requests())
        CheckRequest(request);
    return 0;
}
