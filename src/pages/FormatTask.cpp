#include "FormatTask.h"

#include "Job.h"
#include "Polling.h"
#include "RecorderReply.h"

#include <QElapsedTimer>

namespace FormatTask {

namespace {
// The waits the recorder expects around its commands.
constexpr int kSettleMs = 500;
constexpr int kPollPauseMs = 10;
// The format request: its state every 10 ms, up to 30 s.
constexpr int kStartPeriodMs = 10;
constexpr int kStartPolls = 3000;
// One progress request: its state every 50 ms, up to 5 minutes.
constexpr int kPollPeriodMs = 50;
constexpr int kPollPolls = 6000;
} // namespace

int FileSystemFor(int code) {
    return code == 1 || code == 2 ? code : 2;
}

std::optional<int> Progress(const QByteArray& reply) {
    const RecorderReply r(reply);
    if (!r.Has("status")) return std::nullopt;
    QByteArray value = r.RawValue("status").toByteArray().trimmed();
    if (value.endsWith('%')) value.chop(1);
    if (value.isEmpty() || value.size() > 3) return std::nullopt;
    for (const char c : value)
        if (c < '0' || c > '9') return std::nullopt;
    const int percent = value.toInt();
    if (percent > 100) return std::nullopt;
    return percent;
}

StartAnswer ReadStartAnswer(int32_t workerState, int32_t httpStatus, const QByteArray& reply) {
    if (httpStatus >= 400) return StartAnswer::kRefused;
    if (workerState != RecorderWorker::Succeeded) return StartAnswer::kUnsure;
    const RecorderReply r(reply);
    if (!r.Has("result")) return StartAnswer::kUnsure;
    const QByteArray result = r.RawValue("result").toByteArray();
    if (result == "ok") return StartAnswer::kStarted;
    for (const char* refusal : {"busy", "nodisk", "fail", "failed", "error"})
        if (result == refusal) return StartAnswer::kRefused;
    return StartAnswer::kUnsure;
}

Outcome Run(Plan plan, RecorderWorker& worker, std::atomic<int32_t>& percent, std::atomic<bool>& sent,
            Job& job) {
    const auto state = [&worker] { return worker.State(); };
    // Every way out leaves the worker idle for the next page.
    const auto end = [&worker, &job](Outcome outcome) {
        worker.StopCommand();
        return job.Running() ? outcome : Outcome::kStopped;
    };
    bool any = false;
    for (int slot = 0; slot < kSlots; ++slot) {
        if (plan.present[size_t(slot)]) {
            plan.fileSystem[size_t(slot)] = FileSystemFor(plan.fileSystem[size_t(slot)]);
            any = true;
        }
    }
    if (!any) return Outcome::kNoDrive;
    worker.StopCommand();

    for (int slot = 0; slot < kSlots; ++slot) {
        if (!plan.present[size_t(slot)]) continue;
        percent.store(0, std::memory_order_release);
        if (!job.Sleep(kSettleMs)) return end(Outcome::kStopped);
        worker.StopCommand();
        if (!job.Sleep(kSettleMs)) return end(Outcome::kStopped);

        // Unsure: the recorder may be formatting or not; its progress has to show it.
        bool unsure = plan.follow;
        if (!plan.follow) {
            // A drive that cannot even be asked for is not formatted: that is no success.
            if (!worker.FormatPartition(plan.recorder, slot, plan.partition[size_t(slot)],
                                        plan.fileSystem[size_t(slot)]))
                return end(Outcome::kNotStarted);
            sent.store(true, std::memory_order_release);
            if (Polling::Wait(state, kStartPeriodMs, kStartPolls, job) == Polling::kStopped)
                return end(Outcome::kStopped);
            switch (ReadStartAnswer(worker.State(), worker.HttpStatus(), worker.RawReply())) {
            case StartAnswer::kRefused:
                return end(Outcome::kRefused);
            case StartAnswer::kUnsure:
                unsure = true;
                break;
            case StartAnswer::kStarted:
                break;
            }
            worker.StopCommand();
        }
        const auto noProgress = [&unsure] { return unsure ? Outcome::kUnconfirmed : Outcome::kPollFailed; };

        // Asked again after every answer, until the drive is done: a 0 % answer is a
        // format that has not moved yet, not a reason to wait out the whole limit.
        QElapsedTimer sinceStart;
        sinceStart.start();
        for (;;) {
            if (!job.Sleep(kPollPauseMs)) return end(Outcome::kStopped);
            if (!worker.PollFormat(plan.recorder)) return end(noProgress());
            if (Polling::Wait(state, kPollPeriodMs, kPollPolls, job) != Polling::kSucceeded)
                return end(noProgress());
            const std::optional<int> progress = Progress(worker.RawReply());
            worker.StopCommand();
            if (!progress) return end(noProgress());
            percent.store(*progress, std::memory_order_release);
            if (*progress >= 100) break;
            if (*progress > 0) {
                unsure = false; // it moves: the recorder is formatting
            } else if (unsure && sinceStart.elapsed() >= plan.unsureGraceMs) {
                return end(plan.follow ? Outcome::kNoneRunning : Outcome::kUnconfirmed);
            }
        }
    }
    return job.Running() ? Outcome::kDone : Outcome::kStopped;
}

} // namespace FormatTask
