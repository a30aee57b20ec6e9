/*
 * Runs the web servers of simulated devices on cpp-httplib. Start builds a plain or TLS server
 * with one route for every GET and POST. The route turns the library's request into a WebRequest,
 * passes it through Serve and writes the WebReply back as a whole, as a stream or cut off. Serve
 * applies delay faults first, then status faults, then authentication, then the handler, and Shape
 * alters the handler's reply by the body faults. All servers share one SimWebHub, whose Stop wakes
 * every waiting request at once, and counted faults are tallied under m_faultLock because requests
 * run on several pool threads.
 */
#include "SimWebServer.h"

#include "SimLog.h"

#include <httplib.h>

#include <chrono>
#include <thread>

namespace {
// Waits of silent devices end at the latest after this (the wizard gives up far sooner).
constexpr int kSilentMs = 10 * 60 * 1000;

QByteArray ToBytes(const std::string& s) {
    return QByteArray(s.data(), qsizetype(s.size()));
}
std::string ToStd(const QByteArray& b) {
    return std::string(b.constData(), size_t(b.size()));
}

// Filler lines "padNNN=xxxx...\r\n" of total length n (a last short piece may have no "=").
QByteArray Filler(qsizetype n) {
    QByteArray out;
    out.reserve(n);
    for (int i = 0; out.size() < n; ++i) {
        QByteArray line = "pad" + QByteArray::number(i) + "=" + QByteArray(60, 'x') + "\r\n";
        out += line.left(n - out.size());
    }
    return out;
}
} // namespace

// True when the time ran out, false once stopped; the predicate also catches a stop that came
// before the wait began.
bool SimWebHub::Wait(int ms) {
    std::unique_lock lock(m_lock);
    return !m_wake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_stopping; });
}

bool SimWebHub::Stopping() {
    std::lock_guard lock(m_lock);
    return m_stopping;
}

// The flag is set under the lock so that a waiter between its check and its sleep cannot miss it;
// notify_all wakes every waiting request on every server.
void SimWebHub::Stop() {
    {
        std::lock_guard lock(m_lock);
        m_stopping = true;
    }
    m_wake.notify_all();
}

void SimWebHub::Log(const QString& line) const {
    SimLog(m_quiet, line);
}

// Seeded by port, so each server's garbage is the same from run to run but differs between ports.
SimWebServer::SimWebServer(Options options, SimWebHub& hub)
    : m_options(std::move(options)), m_hub(hub), m_auth(m_options.auth, m_options.realm),
      m_random(0x2545F491u ^ m_options.port) {}

SimWebServer::~SimWebServer() {
    Stop();
}

bool SimWebServer::Start(QString* error) {
    if (m_options.tls) {
        auto server = std::make_unique<httplib::SSLServer>(m_options.certFile.toLocal8Bit().constData(),
                                                           m_options.keyFile.toLocal8Bit().constData());
        if (!server->is_valid()) {
            *error = QStringLiteral("%1: the TLS certificate cannot be used").arg(m_options.name);
            return false;
        }
        m_server = std::move(server);
    } else {
        m_server = std::make_unique<httplib::Server>();
    }
    httplib::Server& s = *m_server;
    // At most eight requests of this server are served at once; a silent fault holds one thread
    // for its whole wait.
    s.new_task_queue = [] { return new httplib::ThreadPool(8); };
    s.set_keep_alive_timeout(1); // idle connections end soon, so that a stop is quick
    s.set_read_timeout(5);
    s.set_write_timeout(5);
    // Runs on a pool thread for every request, so everything it touches is either per request or
    // locked.
    const auto route = [this](const httplib::Request& req, httplib::Response& res) {
        WebRequest request;
        request.method = ToBytes(req.method);
        request.path = QString::fromStdString(req.path);
        request.target = ToBytes(req.target);
        for (const auto& [key, value] : req.params)
            request.params.emplace(ToBytes(key), ToBytes(value));
        request.body = ToBytes(req.body);
        request.contentType = ToBytes(req.get_header_value("Content-Type"));
        request.cookie = ToBytes(req.get_header_value("Cookie"));
        request.port = m_options.port;
        // Form fields are the handler's to read from the body; the query alone goes here.
        if (request.method == "POST") {
            // For a POST, httplib's params may also hold fields parsed from the body, so they are
            // rebuilt from the target's query alone.
            request.params.clear();
            const qsizetype q = request.target.indexOf('?');
            if (q >= 0) request.params = ParseForm(request.target.mid(q + 1));
        }
        // The Authorization header comes through raw, and empty when absent; Serve decides what it
        // means.
        WebReply reply = Serve(request, ToBytes(req.get_header_value("Authorization")));
        // One arg() call: the target holds "%" signs that a later arg() would fill in.
        m_hub.Log(QStringLiteral("%1:%2 %3 %4 -> %5%6")
                      .arg(m_options.name, QString::number(m_options.port),
                           QString::fromLatin1(request.method), QString::fromLatin1(request.target),
                           QString::number(reply.status),
                           reply.stream ? QStringLiteral(", streaming")
                                        : QStringLiteral(", %1 bytes").arg(reply.body.size())));
        res.status = reply.status;
        for (const auto& [name, value] : reply.headers)
            res.set_header(ToStd(name), ToStd(value));
        // The stream callback is called again and again; its writer returns false once the client
        // has gone, and a false from the stream ends the chunked body.
        if (reply.stream) {
            auto stream = reply.stream;
            res.set_chunked_content_provider(
                ToStd(reply.contentType), [stream](size_t, httplib::DataSink& sink) {
                    const bool more = stream([&sink](const QByteArray& bytes) {
                        return sink.is_writable() && sink.write(bytes.constData(), size_t(bytes.size()));
                    });
                    if (!more) sink.done();
                    return more;
                });
        } else if (reply.dropMidBody) {
            // The announced length is the full body, but only the first half is written; e.g. a
            // 4096-byte body announces 4096 and sends 2048, then the provider's false ends the
            // connection.
            const QByteArray body = reply.body;
            res.set_content_provider(size_t(body.size()), ToStd(reply.contentType),
                                     [body](size_t offset, size_t, httplib::DataSink& sink) {
                                         const size_t half = size_t(body.size()) / 2;
                                         if (offset < half)
                                             sink.write(body.constData() + offset, half - offset);
                                         return offset < half;
                                     });
        } else {
            res.set_content(ToStd(reply.body), ToStd(reply.contentType));
        }
    };
    // ".*" sends every path to the one route; the handler does the routing.
    s.Get(".*", route);
    s.Post(".*", route);
    if (!s.bind_to_port(m_options.ip.toStdString(), m_options.port)) {
        *error = QStringLiteral("%1: cannot listen on %2 port %3")
                     .arg(m_options.name, m_options.ip)
                     .arg(m_options.port);
        // Reset so that Stop and the destructor find no server to stop.
        m_server.reset();
        return false;
    }
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    // httplib's stop() does nothing until the listening loop runs, and that loop would
    // then run forever: a stop soon after the start (a short test, under load) hung
    // vqr-sim's exit. Started means running.
    for (int i = 0; i < 5000 && !m_server->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

void SimWebServer::Stop() {
    // Repeated calls are harmless: after the first, m_server is null; the destructor relies on
    // this.
    if (!m_server) return;
    m_server->stop();
    if (m_thread.joinable()) m_thread.join();
    m_server.reset();
}

std::vector<SimWebFault> SimWebServer::FaultsFor(const QString& target) {
    std::lock_guard lock(m_faultLock);
    // resize keeps the counts already made while growing the vector to one entry per fault.
    m_faultUses.resize(m_options.faults.size());
    std::vector<SimWebFault> faults;
    for (size_t i = 0; i < m_options.faults.size(); ++i) {
        const SimWebFault& f = m_options.faults[i];
        if (!f.Applies(target)) continue;
        // The count rises only for requests the fault applies to; e.g. times 2: the first two
        // matching requests get it, the third finds 2 >= 2 and goes without.
        if (f.times > 0 && m_faultUses[i]++ >= f.times) continue;
        faults.push_back(f);
    }
    return faults;
}

WebReply SimWebServer::Serve(const WebRequest& request, const QByteArray& authorization) {
    const std::vector<SimWebFault> faults = FaultsFor(QString::fromLatin1(request.target));
    // Delays come before everything else, including authentication; a stop ends them with an empty
    // 503 instead of the real answer.
    for (const SimWebFault& f : faults) {
        if (f.kind == SimWebFault::Silent) {
            m_hub.Wait(kSilentMs);
            return WebReply::Text("", 503);
        }
        if (f.kind == SimWebFault::Slow && !m_hub.Wait(f.number)) return WebReply::Text("", 503);
    }
    // The first status fault in list order decides; a Status400 with a nonzero number answers "400
    // Bad Request", with zero "invalid parameter".
    for (const SimWebFault& f : faults) {
        if (f.kind == SimWebFault::Status401) {
            WebReply r = WebReply::Text("401 Unauthorized", 401);
            r.headers.emplace_back("WWW-Authenticate", m_auth.Challenge());
            return r;
        }
        if (f.kind == SimWebFault::Status400)
            return WebReply::Text(f.number ? "400 Bad Request" : "invalid parameter", 400);
        if (f.kind == SimWebFault::Status404) return WebReply::Text("404 Not Found", 404);
        if (f.kind == SimWebFault::Status409) return WebReply::Text("409 Conflict", 409);
        if (f.kind == SimWebFault::Status500) return WebReply::Text("500 Internal Server Error", 500);
    }
    // Credentials are fetched on every request, so a password changed by another request counts at
    // once.
    if (m_options.credentials) {
        const auto [user, password] = m_options.credentials();
        if (!m_auth.Check(request.method, request.target, authorization, user, password)) {
            WebReply r = WebReply::Text("401 Unauthorized", 401);
            r.headers.emplace_back("WWW-Authenticate", m_auth.Challenge());
            return r;
        }
    }
    return Shape(m_options.handler(request), faults);
}

WebReply SimWebServer::Shape(WebReply reply, const std::vector<SimWebFault>& faults) {
    // Streams pass unchanged; body faults apply only to whole replies.
    if (reply.stream) return reply;
    for (const SimWebFault& f : faults) {
        // Faults apply in list order: Pad after Garbage prepends filler to the random bytes, and
        // AccessError after Garbage replaces them.
        switch (f.kind) {
        case SimWebFault::AccessError:
            reply.body = "Access Error";
            break;
        case SimWebFault::Garbage:
            reply.body.resize(f.number);
            for (char& c : reply.body) { // xorshift: the same garbage on every run
                m_random ^= m_random << 13;
                m_random ^= m_random >> 17;
                m_random ^= m_random << 5;
                c = char(m_random & 0xFF);
            }
            break;
        case SimWebFault::Pad:
            reply.body.prepend(Filler(f.number));
            break;
        case SimWebFault::Oversize:
            // E.g. a 300-byte body with N 1000 gains 700 filler bytes; a body already at N or
            // longer stays as it is.
            if (reply.body.size() < f.number) reply.body += Filler(f.number - reply.body.size());
            break;
        case SimWebFault::Drop:
            reply.dropMidBody = true;
            // Padding to at least 4096 bytes makes the half that is sent 2048 bytes or more, so
            // some of the reply always arrives.
            if (reply.body.size() < 4096) reply.body += Filler(4096 - reply.body.size());
            break;
        default:
            break;
        }
    }
    return reply;
}
