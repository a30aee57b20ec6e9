#pragma once
// The datagram side of vqr-sim: one socket on UDP port 62976 for every simulated
// recorder, and a sender thread that delivers replies when they are due.

#include "SimRecorder.h"
#include "SimWorld.h"
#include "UdpSocket.h"

#include <QString>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class DatagramServer {
public:
    // Plays the world's recorders and its cameras of protocol type 0.
    DatagramServer(SimWorld& world, bool quiet);
    ~DatagramServer();
    DatagramServer(const DatagramServer&) = delete;
    DatagramServer& operator=(const DatagramServer&) = delete;

    // Listens on port 62976 of every address. False with a message when it cannot.
    bool Start(QString* error);
    // Stops listening, drops replies not yet sent, and joins both threads.
    void Stop();

private:
    using Clock = std::chrono::steady_clock;
    struct Outgoing {
        QByteArray bytes;
        int count = 1;
        uint32_t to = 0;
        uint16_t port = 0;
        uint32_t from = 0;
    };

    void OnDatagram(const UdpDatagram& datagram);
    void SenderLoop();
    void Log(const QString& line) const;

    std::vector<std::unique_ptr<SimRecorder>> m_recorders;
    bool m_quiet;
    UdpSocket m_socket;
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::multimap<Clock::time_point, Outgoing> m_pending;
    bool m_stop = false;
    std::thread m_sender;
};
