/*
 * Runs the camera page's recorder and camera requests as blocking steps on a task thread. Each
 * function starts commands on the RecorderWorker (the registration read uses its own HttpGet
 * connection), waits on the worker's state through Polling::Wait with a per-task period and poll
 * count, and turns the end state into a plain result. Every sleep and wait is given the Job, so a
 * stop cuts a function short and it returns what it has so far. The two password functions take
 * the datagram path or the HTTP path from PasswordJob::datagramPath, and both map their answers
 * onto the same three PasswordOutcome values.
 */
#include "CameraTasks.h"

#include "CameraChoice.h"
#include "DatagramCommand.h"
#include "HttpGet.h"
#include "Job.h"
#include "Polling.h"
#include "RecorderReply.h"

#include <vector>

namespace CameraTasks {

namespace {
// Each wait's limit is its count times its period: a search waits up to 60 × 500 ms = 30 s, a
// password command 120 × 100 ms = 12 s, each pass step 300 × 50 ms = 15 s, and each cloud portal
// read 30 × 500 ms = 15 s.
constexpr int kSearchPolls = 60;
constexpr int kSearchPeriodMs = 500;
constexpr int kPasswordPolls = 120;
constexpr int kPasswordPeriodMs = 100;
constexpr int kPassPolls = 300;
constexpr int kPassPeriodMs = 50;
constexpr int kCloudPolls = 30;
constexpr int kCloudPeriodMs = 500;
constexpr int kRegInfoTimeoutMs = 6000;

// Polls the worker's state with the caller's period and count, and passes the job through to the
// wait.
Polling::Outcome Await(const RecorderWorker& worker, int periodMs, int polls, Job& job) {
    return Polling::Wait([&worker] { return worker.State(); }, periodMs, polls, job);
}

// Any positive value is acceptance and kRefused is refusal. Every other value counts as no answer,
// so a missing reply is never reported as a wrong password.
PasswordOutcome DatagramOutcome(int32_t outcome) {
    if (outcome > 0) return PasswordOutcome::Accepted;
    return outcome == DatagramCommand::kRefused ? PasswordOutcome::Refused : PasswordOutcome::NoAnswer;
}

// A command that got no HTTP answer at all (status 0) was not refused: nobody answered.
PasswordOutcome HttpOutcome(const RecorderWorker& worker, Polling::Outcome outcome) {
    if (outcome == Polling::kSucceeded) return PasswordOutcome::Accepted;
    // Refused needs a wait that ended other than still running, plus a nonzero HTTP status. For
    // example, a 401 after the wait ends is Refused, while a wait that ran out of polls is
    // NoAnswer whatever the status.
    return outcome != Polling::kRunning && worker.HttpStatus() != 0 ? PasswordOutcome::Refused
                                                                    : PasswordOutcome::NoAnswer;
}

// The login user is always admin. The caller picks the password: the current one for a check, the
// old one for a change.
RecorderWorker::Target CameraTarget(const PasswordJob& camera, const QString& password) {
    const CameraChoice::HostPort at = CameraChoice::SplitAddress(camera.address);
    return {at.host, at.port, QStringLiteral("admin"), password};
}
} // namespace

SearchResult SearchCameras(RecorderWorker& worker, const RecorderWorker::Target& recorder, Job& job) {
    SearchResult result;
    // Clears any command left on the worker and pauses before discovery. A discovery that cannot
    // be started is retried once, after another stop and pause.
    worker.StopCommand();
    if (!job.Sleep(500)) return result;
    if (!worker.DiscoverCameras(recorder)) {
        worker.StopCommand();
        if (!job.Sleep(500) || !worker.DiscoverCameras(recorder)) return result;
    }
    // Anything but success within the limit leaves answered false and texts empty.
    if (Await(worker, kSearchPeriodMs, kSearchPolls, job) != Polling::kSucceeded) return result;
    // By count: an empty line in the reply must not end the list early.
    const int count = worker.CameraTextCount();
    for (int i = 0; i < count; ++i)
        result.texts.append(worker.NextCameraText());
    result.answered = true;
    return result;
}

PasswordOutcome CheckPassword(RecorderWorker& worker, const PasswordJob& camera, Job& job) {
    // The datagram request goes from this computer's address on the camera's subnet to the
    // camera's host and hostId. A send that cannot be started is NoAnswer, not Refused.
    if (camera.datagramPath) {
        const QString host = CameraChoice::SplitAddress(camera.address).host;
        const QString local = DatagramCommand::AddressOnSubnetOf(host);
        if (!DatagramCommand::Login(worker, local, host, camera.hostId, QStringLiteral("admin"),
                                    camera.password))
            return PasswordOutcome::NoAnswer;
        return DatagramOutcome(DatagramCommand::Await(worker, job, kPasswordPolls, kPasswordPeriodMs));
    }
    // A command the worker could not start is NoAnswer; otherwise the polled result goes through
    // HttpOutcome.
    if (!worker.CheckCameraLogin(CameraTarget(camera, camera.password))) return PasswordOutcome::NoAnswer;
    return HttpOutcome(worker, Await(worker, kPasswordPeriodMs, kPasswordPolls, job));
}

PasswordOutcome SetPassword(RecorderWorker& worker, const PasswordJob& camera, Job& job) {
    if (camera.datagramPath) {
        const QString host = CameraChoice::SplitAddress(camera.address).host;
        const QString local = DatagramCommand::AddressOnSubnetOf(host);
        if (!DatagramCommand::ChangePassword(worker, local, host, camera.hostId, QStringLiteral("admin"),
                                             camera.oldPassword, camera.password))
            return PasswordOutcome::NoAnswer;
        // This follows CheckPassword, except that the wait is told the command kind is
        // ChangePassword.
        return DatagramOutcome(DatagramCommand::Await(worker, job, kPasswordPolls, kPasswordPeriodMs,
                                                      DatagramCommand::Kind::ChangePassword));
    }
    // Logs in with the old password to set the new one.
    if (!worker.SetCameraAdminPassword(CameraTarget(camera, camera.oldPassword), camera.password))
        return PasswordOutcome::NoAnswer;
    return HttpOutcome(worker, Await(worker, kPasswordPeriodMs, kPasswordPolls, job));
}

CloudRead ReadCloud(RecorderWorker& worker, const RecorderWorker::Target& recorder, Job& job) {
    CloudRead read;
    {
        // The connection is given the job's run flag. The scope closes it before the portal reads
        // start.
        HttpGet http(&job.RunFlag());
        if (!http.Connect(recorder.host, QStringLiteral("admin"), recorder.password, kRegInfoTimeoutMs, true,
                          HttpGet::Peer::LanDevice, RecorderWorker::kSecurePort))
            return read;
        // size goes in as the buffer's capacity, and the reply below is built from the value it
        // holds afterwards.
        std::vector<char> buffer(8200);
        int64_t size = int64_t(buffer.size());
        int status = 0;
        // The read counts only if the GET succeeded, the status could be queried and it is below
        // 400. Otherwise read returns with ok false and no email or password.
        const bool got = http.GetToBuffer(QStringLiteral("/config/orbnestreginfo"), buffer.data(), size) &&
                         http.QueryStatus(status) && status < 400;
        http.CloseAll();
        if (!got) return read;
        const RecorderReply reply(QByteArray(buffer.data(), qsizetype(size)));
        read.email = reply.Value("email");
        read.password = reply.Value("password");
    }
    // The portal text, read twice with a pause between, as the recorder expects; the
    // last text read wins. A recorder that answers "404 Not Found" has no cloud service;
    // one that answers neither time is not understood to have none.
    bool answered = false;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (attempt > 0 && !job.Sleep(600)) return read;
        // A portal read that cannot be started just skips that attempt.
        if (!worker.ReadCloudPortal(recorder)) continue;
        if (Await(worker, kCloudPeriodMs, kCloudPolls, job) == Polling::kSucceeded) {
            answered = true;
            const QString text = worker.CloudPortalText();
            // A success with empty text still counts as an answer, but keeps any text from the
            // earlier attempt.
            if (!text.isEmpty()) read.portalText = text;
        } else if (worker.HttpStatus() == 404) {
            answered = true;
        }
    }
    // ok also needs the job to be still running, so a stop during the last wait reports failure
    // even after an answer.
    read.ok = answered && job.Running();
    return read;
}

std::vector<CameraPass::Outcome> RunPass(RecorderWorker& worker, const RecorderWorker::Target& recorder,
                                         const std::vector<PassCamera>& cameras, Job& job) {
    // CameraPass sees only the plan parts. step->camera indexes back into cameras for the add
    // details, so the plan keeps the cameras' order.
    std::vector<CameraPass::Camera> plan;
    plan.reserve(cameras.size());
    for (const PassCamera& c : cameras)
        plan.push_back(c.plan);
    CameraPass pass(plan);
    while (job.Running()) {
        const std::optional<CameraPass::Step> step = pass.Next();
        if (!step) break;
        // A 100 ms pause comes before each request. A stop during it ends the pass with the
        // outcomes reported so far.
        if (!job.Sleep(100)) break;
        const PassCamera& c = cameras[size_t(step->camera)];
        bool started = false;
        if (step->kind == CameraPass::Kind::Remove)
            started = worker.RemoveCamera(recorder, step->channel);
        else
            started = worker.AddCamera(recorder, step->channel, c.model, c.ip, c.hostId, c.protocolType,
                                       QStringLiteral("admin"), c.password, c.brand, c.model);
        // A step succeeds only if the command started and its state reached success within 15 s.
        // The result is reported before the next call to Next.
        const bool ok = started && Await(worker, kPassPeriodMs, kPassPolls, job) == Polling::kSucceeded;
        pass.Report(ok);
        // A successful remove gets an extra second. Every step then stops the worker and pauses
        // 800 ms before the next.
        if (ok && step->kind == CameraPass::Kind::Remove) job.Sleep(1000);
        worker.StopCommand();
        job.Sleep(800);
    }
    return pass.Outcomes();
}

} // namespace CameraTasks
