/*
 * Holds the changing state of every simulated device, built from the config, and writes it as JSON
 * to the state file. The constructor copies each recorder, camera and portal config into a state
 * record and puts each camera that has an addedChannel on that channel of every recorder.
 * DiskPlugged and FormatProgress work out the disk's state from the clock, so ToJson computes them
 * at the moment it runs. Changed rewrites the whole file through QSaveFile each time it is called.
 */
#include "SimWorld.h"

#include "Text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

bool SimRecorderState::DiskPlugged(Clock::time_point now) const {
    switch (config.disk) {
    case SimRecorderConfig::Disk::Ready:
        return true;
    case SimRecorderConfig::Disk::None:
        return false;
    case SimRecorderConfig::Disk::Plug:
        // Plug stays unplugged until the first question, then appears diskPlugMs later; e.g. with
        // 2000 ms and a first question at t, plugged from t + 2000 ms.
        return diskAsked && now - firstAsked >= std::chrono::milliseconds(config.diskPlugMs);
    }
    // Reached only for a value outside the three enumerators.
    return false;
}

int SimRecorderState::FormatProgress(Clock::time_point now) const {
    if (!formatStarted) return 0;
    // Zero or less means instant, and it keeps the division below from dividing by zero.
    if (config.formatMs <= 0) return 100;
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - formatStart).count();
    // E.g. formatMs 3000 and 1500 ms elapsed give 50; past 3000 ms it stays at 100.
    return int(std::min<long long>(100, elapsed * 100 / config.formatMs));
}

SimWorld::SimWorld(const SimConfig& config) : m_stateFile(config.stateFile) {
    for (const SimRecorderConfig& r : config.recorders) {
        SimRecorderState s;
        s.config = r;
        // Stored as 8-bit text, the form it takes in requests.
        s.password = Text::ToAnsi(r.password);
        s.timeZone = r.timeZone;
        s.recording = r.recording;
        s.layout = r.layout;
        // A registered recorder starts at status 1, any other at 0.
        s.regStatus = r.cloudRegistered ? 1 : 0;
        s.regStatusZerosLeft = r.regStatusZeros;
        recorders.push_back(s);
    }
    for (const SimCameraConfig& c : config.cameras) {
        SimCameraState s;
        s.config = c;
        s.password = Text::ToAnsi(c.password);
        cameras.push_back(s);
        if (c.addedChannel < 0) continue;
        // Added before the wizard came: on that channel of every recorder.
        SimChannel channel;
        channel.avdevid = c.addedChannel;
        channel.avdevname = c.model;
        channel.hostname = c.httpPort == 80 ? c.ip : QStringLiteral("%1:%2").arg(c.ip).arg(c.httpPort);
        channel.hostid = c.hostId;
        channel.account = c.user;
        channel.pass = c.password;
        channel.brand = c.brand;
        channel.product = c.model;
        channel.protocol = 1;
        channel.protocolType = c.protocolType;
        // Every recorder gets the same channel; a later camera with the same addedChannel replaces
        // an earlier one.
        for (SimRecorderState& r : recorders)
            r.channels[c.addedChannel] = channel;
    }
    for (const SimPortalConfig& p : config.portals) {
        SimPortalState s;
        s.config = p;
        for (const SimAccountConfig& a : p.accounts) {
            SimAccount account;
            account.email = a.email;
            account.password = a.password;
            s.accounts.push_back(account);
        }
        portals.push_back(s);
    }
}

QJsonObject SimWorld::ToJson() const {
    // One time for all recorders, so the disk states in a snapshot agree with each other.
    const auto now = SimRecorderState::Clock::now();
    QJsonArray rs;
    for (const SimRecorderState& r : recorders) {
        QJsonArray channels;
        for (const auto& [id, c] : r.channels)
            channels.append(QJsonObject{{"avdevid", id},
                                        {"avdevname", c.avdevname},
                                        {"hostname", c.hostname},
                                        {"hostid", c.hostid},
                                        {"protocol", c.protocol},
                                        {"protocoltype", c.protocolType},
                                        {"account", c.account},
                                        {"pass", c.pass},
                                        {"brand", c.brand},
                                        {"product", c.product}});
        const bool plugged = r.DiskPlugged(now);
        const int progress = r.FormatProgress(now);
        rs.append(QJsonObject{
            {"ip", r.config.ip},
            {"password", Text::FromAnsi(r.password)},
            {"timezone", r.timeZone},
            {"language", r.language},
            {"recording", r.recording},
            {"disk", QJsonObject{{"plugged", plugged},
                                 {"layout", r.layout},
                                 {"formats", r.formats},
                                 {"fs", r.formatFs},
                                 {"progress", progress}}},
            {"channels", channels},
            {"removed", QJsonArray::fromStringList(r.removed)},
            {"cloud",
             QJsonObject{{"regstatus", r.regStatus}, {"email", r.regEmail}, {"password", r.regPassword}}},
            {"requests", r.requests},
        });
    }
    QJsonArray cs;
    for (const SimCameraState& c : cameras)
        cs.append(QJsonObject{{"ip", c.config.ip},
                              {"hostid", c.config.hostId},
                              {"password", Text::FromAnsi(c.password)},
                              {"frames", c.frames}});
    QJsonObject root{{"recorders", rs}, {"cameras", cs}, {"ca", caFile}};
    for (const SimPortalState& p : portals) {
        QJsonArray accounts;
        for (const SimAccount& a : p.accounts)
            accounts.append(QJsonObject{{"email", a.email},
                                        {"password", a.password},
                                        {"name_first", a.nameFirst},
                                        {"name_last", a.nameLast},
                                        {"hubs", QJsonArray::fromStringList(a.hubs)}});
        QJsonArray requests;
        for (const SimPortalRequest& q : p.requests)
            requests.append(QJsonObject{{"path", q.path},
                                        {"action", q.action},
                                        {"email", q.email},
                                        {"err_count", q.errCount},
                                        {"result", q.result}});
        // A single "portal" key rather than an array: the config holds at most one portal, and a
        // second would replace the first.
        root.insert("portal",
                    QJsonObject{{"ip", p.config.ip}, {"accounts", accounts}, {"requests", requests}});
    }
    return root;
}

void SimWorld::Changed() {
    if (m_stateFile.isEmpty()) return;
    QSaveFile file(m_stateFile); // readers never see half a file
    // A file that cannot be opened is skipped without a message; commit replaces the old file only
    // when everything was written.
    if (!file.open(QIODevice::WriteOnly)) return;
    file.write(QJsonDocument(ToJson()).toJson());
    file.commit();
}
