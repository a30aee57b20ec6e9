/*
 * Plays every simulated recorder, and every camera of protocol type 0, on one UDP socket. Each
 * player is a SimRecorder built with a getter and a setter for its password that lock the world.
 * The socket's receive thread calls OnDatagram, which asks each player that should hear a datagram
 * for replies and queues them in m_pending under m_lock, keyed by the time they fall due.
 * SenderLoop sleeps on m_wake until the earliest entry is due, then sends it with the lock
 * released. Start opens the socket; Stop, also run by the destructor, ends the sender before it
 * closes the socket.
 */
#include "DatagramServer.h"

#include "DiscoveryProtocol.h"
#include "SimLog.h"

#include <cstdio>

namespace {
// The password of one device in the world, read and changed under the world's lock.
template <class Select>
std::pair<SimRecorder::PasswordGet, SimRecorder::PasswordSet> Access(SimWorld& world, Select select) {
    // The closures hold the world by address, so the world must outlive every SimRecorder made
    // here.
    SimWorld* w = &world;
    return {[w, select] {
                auto lock = w->Lock();
                return select(*w);
            },
            [w, select](const QByteArray& password) {
                auto lock = w->Lock();
                select(*w) = password;
                w->Changed();
            }};
}
} // namespace

DatagramServer::DatagramServer(SimWorld& world, bool quiet) : m_quiet(quiet) {
    for (size_t i = 0; i < world.recorders.size(); ++i) {
        // The selector returns a reference, so one lambda serves both reading the password and
        // assigning it.
        auto [get, set] = Access(world, [i](SimWorld& w) -> QByteArray& { return w.recorders[i].password; });
        m_recorders.push_back(std::make_unique<SimRecorder>(world.recorders[i].config, get, set));
    }
    for (size_t i = 0; i < world.cameras.size(); ++i) {
        const SimCameraConfig& camera = world.cameras[i].config;
        // Cameras of any other protocol type get no player here.
        if (camera.protocolType != 0) continue;
        SimRecorderConfig c;
        c.ip = camera.ip;
        Discovery::ParseIpText(camera.ip, &c.ipBytes);
        c.reportedIp = c.ipBytes;
        Discovery::ParseMacText(camera.hostId, &c.mac);
        c.model = camera.model;
        // The name is the brand and the model joined by a space.
        c.name = camera.brand + ' ' + camera.model;
        c.httpPort = camera.httpPort;
        c.user = camera.user;
        auto [get, set] = Access(world, [i](SimWorld& w) -> QByteArray& { return w.cameras[i].password; });
        m_recorders.push_back(std::make_unique<SimRecorder>(c, get, set));
    }
}

DatagramServer::~DatagramServer() {
    Stop();
}

bool DatagramServer::Start(QString* error) {
    {
        std::lock_guard lock(m_lock);
        // Clears the flag, so a server that was stopped can be started again.
        m_stop = false;
    }
    // The sender starts before the socket opens; if opening fails, Stop joins it again.
    m_sender = std::thread([this] { SenderLoop(); });
    if (!m_socket.Open(QString(), Discovery::kPort, [this](const UdpDatagram& d) { OnDatagram(d); })) {
        *error = QStringLiteral("cannot listen on UDP port %1: %2")
                     .arg(Discovery::kPort)
                     .arg(qt_error_string(errno));
        Stop();
        return false;
    }
    return true;
}

void DatagramServer::Stop() {
    // The sender first: it sends on the socket, so the socket closes only once the
    // sender has ended (closing it under a send in progress is a race).
    {
        std::lock_guard lock(m_lock);
        m_stop = true;
        // Clearing under the lock leaves the sender nothing to send once it wakes.
        m_pending.clear();
    }
    m_wake.notify_all();
    if (m_sender.joinable()) m_sender.join();
    m_socket.Close(); // joins the receive thread; what it queued meanwhile goes below
    std::lock_guard lock(m_lock);
    // Replies the receive thread queued between the first clear and Close are dropped here.
    m_pending.clear();
}

void DatagramServer::OnDatagram(const UdpDatagram& d) {
    // Aimed at one recorder's address: that recorder alone; otherwise (a broadcast)
    // every recorder hears it.
    bool addressed = false;
    // First pass: the datagram counts as addressed when any player's address equals its
    // destination.
    for (const auto& r : m_recorders)
        addressed = addressed || r->Address() == d.destination;
    const Clock::time_point now = Clock::now();
    for (const auto& recorder : m_recorders) {
        if (addressed && recorder->Address() != d.destination) continue;
        // Behind a router no broadcast arrives.
        if (recorder->Config().routed && recorder->Address() != d.destination) continue;
        for (SimReply& reply : recorder->Answer(d.data, d.size)) {
            Outgoing out;
            out.bytes = reply.bytes;
            out.count = reply.count;
            // Broadcast replies go to kLimitedBroadcast and the others back to the sender; all go
            // to the sender's port.
            out.to = reply.broadcast ? kLimitedBroadcast : d.source;
            out.port = d.sourcePort;
            out.from = recorder->Address();
            Log(QStringLiteral("%1: %2 to %3:%4, %5 bytes%6%7")
                    .arg(recorder->Config().ip, reply.what, Ipv4Text(out.to))
                    .arg(out.port)
                    .arg(reply.bytes.size())
                    .arg(reply.count > 1 ? QStringLiteral(", %1 times").arg(reply.count) : QString())
                    .arg(reply.delayMs > 0 ? QStringLiteral(", in %1 ms").arg(reply.delayMs) : QString()));
            {
                std::lock_guard lock(m_lock);
                // Replies due at the same time are kept in the order they were queued; a delay of
                // 0 makes a reply due at once.
                m_pending.emplace(now + std::chrono::milliseconds(reply.delayMs), std::move(out));
            }
            // Wakes the sender so it can look again at the earliest due time.
            m_wake.notify_all();
        }
    }
}

void DatagramServer::SenderLoop() {
    std::unique_lock lock(m_lock);
    while (!m_stop) {
        if (m_pending.empty()) {
            // Waits with no predicate; the loop checks m_stop and the queue again after every
            // wakeup, spurious ones included.
            m_wake.wait(lock);
            continue;
        }
        const auto due = m_pending.begin()->first;
        if (Clock::now() < due) {
            // An earlier reply queued during this wait notifies, and the loop then works out the
            // next due time again.
            m_wake.wait_until(lock, due);
            continue;
        }
        Outgoing out = std::move(m_pending.begin()->second);
        m_pending.erase(m_pending.begin());
        // Sends with the lock released, so the receive thread can keep queueing and Stop can set
        // the flag.
        lock.unlock();
        int sent = 0;
        for (int i = 0; i < out.count; ++i) {
            if (m_socket.SendTo(out.to, out.port, out.bytes.constData(), int(out.bytes.size()), out.from))
                ++sent;
            // With a count of 200, the flag is checked after sends 64, 128 and 192.
            if (i % 64 == 63) { // a long burst still ends promptly on Stop
                std::lock_guard check(m_lock);
                if (m_stop) break;
            }
        }
        if (sent != out.count)
            Log(QStringLiteral("%1: %2 of %3 sends failed")
                    .arg(Ipv4Text(out.from))
                    .arg(out.count - sent)
                    .arg(out.count));
        // The lock is taken again before the loop tests m_stop.
        lock.lock();
    }
}

void DatagramServer::Log(const QString& line) const {
    SimLog(m_quiet, line);
}
