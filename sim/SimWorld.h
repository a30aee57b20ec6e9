#pragma once
// Everything the simulated devices remember while vqr-sim runs: the recorders'
// administrator passwords (shared by the datagram and the web side), time zone,
// recording, drive and format, the cameras they have added and their cloud
// registration; the cameras' passwords; the portal's accounts and bindings.
//
// One lock guards it all; handlers take it for the little they read or change. After
// every change the whole state is written to the state file (when one is set) as JSON,
// so a test can read back what the wizard did.

#include "SimConfig.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <chrono>
#include <map>
#include <mutex>
#include <vector>

struct SimChannel { // one camera a recorder has added, on channel avdevid (0..15)
    int avdevid = 0;
    QString avdevname, hostname, hostid, account, pass, brand, product;
    int protocol = 0, protocolType = 0;
};

struct SimRecorderState {
    using Clock = std::chrono::steady_clock;
    SimRecorderConfig config;
    QByteArray password; // 8-bit text, as it arrives in requests
    int timeZone = 0;
    int language = -1; // of the last time-zone list asked for
    bool recording = false;
    // Drive 0.
    bool diskAsked = false;
    Clock::time_point firstAsked;
    int layout = 0;
    bool formatStarted = false;
    Clock::time_point formatStart;
    int formatFs = 0;
    int formats = 0;                    // formats started
    std::map<int, SimChannel> channels; // by channel; an empty channel has no entry
    QStringList removed;                // host ids of cameras removed by request
    // Cloud registration.
    int regStatus = 0;
    int regStatusZerosLeft = 0;
    QString regEmail, regPassword;
    int requests = 0; // web requests answered

    bool DiskPlugged(Clock::time_point now) const;
    // 0..100 for the format in progress or done; 0 before any.
    int FormatProgress(Clock::time_point now) const;
};

struct SimCameraState {
    SimCameraConfig config;
    QByteArray password;
    int frames = 0; // JPEG frames sent
};

struct SimAccount {
    QString email, password, nameFirst, nameLast;
    QString token; // the "orbnest" cookie of its last sign-in
    QStringList hubs;
};

struct SimPortalRequest { // what a test may want to check of each portal request
    QString path, action, email;
    int errCount = -1;
    QString result;
};

struct SimPortalState {
    SimPortalConfig config;
    std::vector<SimAccount> accounts;
    std::vector<SimPortalRequest> requests;
};

class SimWorld {
public:
    explicit SimWorld(const SimConfig& config);
    SimWorld(const SimWorld&) = delete;
    SimWorld& operator=(const SimWorld&) = delete;

    std::unique_lock<std::mutex> Lock() { return std::unique_lock<std::mutex>(m_lock); }

    // Under the lock.
    std::vector<SimRecorderState> recorders;
    std::vector<SimCameraState> cameras;
    std::vector<SimPortalState> portals; // none or one
    QString caFile;                      // the test CA's certificate, for the state file

    // Under the lock: writes the state file (when set). Call after each change.
    void Changed();
    QJsonObject ToJson() const;

private:
    std::mutex m_lock;
    QString m_stateFile;
};
