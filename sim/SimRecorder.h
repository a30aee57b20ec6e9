#pragma once
// One simulated recorder, datagram side: answers the search and the Login and
// ChangePassword commands, keeps its password across commands, and misbehaves as its
// faults say. It only decides what to answer; DatagramServer sends it. Cameras of
// protocol type 0 speak the same datagrams and are played by this class too.
//
// The password lives in the SimWorld, shared with the device's web side.

#include "SimConfig.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

struct SimReply {
    QByteArray bytes;
    int delayMs = 0;
    int count = 1;          // the same datagram this many times (a burst)
    bool broadcast = false; // to 255.255.255.255 instead of the sender
    QString what;           // for the log: "search reply", "Login refused", ...
};

class SimRecorder {
public:
    using PasswordGet = std::function<QByteArray()>;
    using PasswordSet = std::function<void(const QByteArray&)>;
    SimRecorder(const SimRecorderConfig& config, PasswordGet password, PasswordSet setPassword);

    const SimRecorderConfig& Config() const { return m_config; }
    uint32_t Address() const; // host byte order

    // The replies to one datagram that reached this recorder (none for most).
    std::vector<SimReply> Answer(const char* data, int size);

private:
    SimReply Shape(QByteArray reply, int timeoutMs, QString what);

    SimRecorderConfig m_config;
    QByteArray m_user; // 8-bit text as it arrives in requests
    PasswordGet m_password;
    PasswordSet m_setPassword;
    uint32_t m_random;
};
