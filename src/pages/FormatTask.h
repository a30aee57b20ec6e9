#pragma once
// What the hard-drive page does away from its window: it has the recorder format each
// drive that is present, through the recorder worker, and follows the progress the
// recorder reports until 100 %. The readings of the replies are plain functions, so
// that tables can test them.

#include "RecorderWorker.h"

#include <QByteArray>

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>

class Job;

namespace FormatTask {

constexpr int kSlots = 2;

// The file system a drive is formatted with: 1 and 2 as the recorder reported them,
// any other code as 2.
int FileSystemFor(int code);
// The percentage of a /config/storageformatpoll reply: its "status" value when that is
// a whole number from 0 to 100 (a "%" after it is allowed); nothing for a reply without one, a value that is
// not a number, or one outside 0..100.
std::optional<int> Progress(const QByteArray& reply);
// What the answer to the format request says. Only a plain "result=ok" is taken as
// started, and only a plain refusal ("result=busy", "nodisk", "fail", "failed",
// "error") or an HTTP error status as refused. Anything else (no answer, a dropped
// connection, an answer without a result or with an odd one) leaves it open: the
// recorder may have started, so the format is followed by its progress, never asked for
// again.
enum class StartAnswer { kStarted, kRefused, kUnsure };
StartAnswer ReadStartAnswer(int32_t workerState, int32_t httpStatus, const QByteArray& reply);

// After an unsure start, how long the progress may stay at 0 % before the format is
// taken for not confirmed.
constexpr int kUnsureGraceMs = 15000;

struct Plan {
    RecorderWorker::Target recorder;
    std::array<bool, kSlots> present{};
    std::array<int, kSlots> fileSystem{};
    std::array<int, kSlots> partition{};
    // A format may already be under way (a request was sent and not clearly refused or
    // finished): follow its progress instead of asking for another one.
    bool follow = false;
    int unsureGraceMs = kUnsureGraceMs;
};

enum class Outcome {
    kDone,       // every drive present reached 100 %
    kNoDrive,    // nothing was present to format
    kNotStarted, // the command could not be started
    kRefused,    // the recorder refused the format request
    kPollFailed, // a progress request failed, or its answer was no percentage
    kStopped,    // told to stop before the end
    // The start was unsure and the progress then could not be read or stayed at 0 %:
    // the recorder may or may not be formatting.
    kUnconfirmed,
    // Following a format that may have run: the progress stayed at 0 %, so none runs.
    kNoneRunning,
};

// Formats the drives of plan one after the other (or, with plan.follow, follows the
// format that may run). percent follows the recorder's report (0 when a drive's format
// begins), for the waiting overlay to show; sent turns true once a format request has
// gone out, whatever comes of it.
Outcome Run(Plan plan, RecorderWorker& worker, std::atomic<int32_t>& percent, std::atomic<bool>& sent,
            Job& job);

} // namespace FormatTask
