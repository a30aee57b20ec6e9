#pragma once
// The camera page's background work, run on page-task threads: every function here
// talks to the recorder or a camera through the worker (or a connection of its own)
// and returns a plain result. They take copies of what they need and touch no widget
// and no page state; a stop of the job ends each within its bound.

#include "CameraPass.h"
#include "RecorderWorker.h"

#include <QString>
#include <QStringList>

#include <vector>

class Job;

namespace CameraTasks {

// Asks the recorder which cameras it sees (/config/orbnestdiscovery), after the pauses
// the recorder expects. answered is false when it failed, refused or did not answer
// within 60 polls of 500 ms.
struct SearchResult {
    bool answered = false;
    QStringList texts; // one per camera, as the recorder sent them
};
SearchResult SearchCameras(RecorderWorker& worker, const RecorderWorker::Target& recorder, Job& job);

// One camera's password, checked or set over HTTP (/userlist.cgi, /system.cgi at the
// camera's own port) or over the datagram protocol (Login, ChangePassword to the
// camera's address and hostId, from the computer's address on the camera's subnet).
struct PasswordJob {
    QString address; // "ip" or "ip:port"
    QString hostId;  // the camera's MAC text, for the datagram path
    bool datagramPath = false;
    QString password;    // to check, or the new one
    QString oldPassword; // for a change
};
// What the camera said: yes, no, or nothing at all (it could not be reached, or no
// answer came in time), which is not a wrong password.
enum class PasswordOutcome { Accepted, Refused, NoAnswer };
PasswordOutcome CheckPassword(RecorderWorker& worker, const PasswordJob& camera, Job& job);
PasswordOutcome SetPassword(RecorderWorker& worker, const PasswordJob& camera, Job& job);

// What the recorder says about the cloud service: the account it is registered with
// (/config/orbnestreginfo over TLS) and its portal text (/config/orbnestportal).
struct CloudRead {
    // The registration info was read, and the portal text too (or the recorder said it
    // has no cloud service).
    bool ok = false;
    QString email;
    QString password;
    QString portalText; // empty when the portal text could not be read
};
CloudRead ReadCloud(RecorderWorker& worker, const RecorderWorker::Target& recorder, Job& job);

// One camera for the add/remove pass, with what an add sends.
struct PassCamera {
    CameraPass::Camera plan;
    QString model;
    QString ip;
    QString hostId;
    QString brand;
    int protocolType = 1;
    QString password;
};
// Runs the pass request by request; the outcomes per camera, in list order.
std::vector<CameraPass::Outcome> RunPass(RecorderWorker& worker, const RecorderWorker::Target& recorder,
                                         const std::vector<PassCamera>& cameras, Job& job);

} // namespace CameraTasks
