#pragma once
// One listening web server of a simulated device (plain or TLS) on one address and port,
// on a thread of its own. Every request passes the device's faults and authentication
// before the device's handler, and the faults shape the handler's reply afterwards.
// The HTTP library (cpp-httplib) is used here and nowhere else in vqr-sim.

#include "SimConfig.h"
#include "WebAuth.h"
#include "WebExchange.h"

#include <QString>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

// What every server of one vqr-sim shares: the stop that ends waits of silent and slow
// devices and endless streams, and the log.
class SimWebHub {
public:
    explicit SimWebHub(bool quiet) : m_quiet(quiet) {}
    // Waits up to ms; false (at once) once the hub is stopping.
    bool Wait(int ms);
    bool Stopping();
    void Stop();
    void Log(const QString& line) const;

private:
    bool m_quiet;
    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_stopping = false;
};

class SimWebServer {
public:
    struct Options {
        QString name; // for the log: "recorder 192.0.2.20"
        QString ip;
        uint16_t port = 0;
        bool tls = false;
        QString certFile, keyFile; // for tls
        std::vector<SimWebFault> faults;
        // Null: no authentication. Otherwise the user and password (8-bit) to prove.
        std::function<std::pair<QByteArray, QByteArray>()> credentials;
        SimAuth auth = SimAuth::Digest;
        QByteArray realm;
        std::function<WebReply(const WebRequest&)> handler;
    };

    SimWebServer(Options options, SimWebHub& hub);
    ~SimWebServer();
    SimWebServer(const SimWebServer&) = delete;
    SimWebServer& operator=(const SimWebServer&) = delete;

    // Binds and starts serving. False with a message when the address or port is taken.
    bool Start(QString* error);
    void Stop();

private:
    WebReply Serve(const WebRequest& request, const QByteArray& authorization);
    WebReply Shape(WebReply reply, const std::vector<SimWebFault>& faults);
    // The faults this request meets; a fault with a count is used up by the requests it meets.
    std::vector<SimWebFault> FaultsFor(const QString& target);

    Options m_options;
    SimWebHub& m_hub;
    WebAuth m_auth;
    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    uint32_t m_random;
    std::mutex m_faultLock;
    std::vector<int> m_faultUses; // by fault, for those with a count
};
