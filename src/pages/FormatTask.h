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
// Whether the recorder took the format request: a reply that names a "result" must name
// "ok"; one without leaves it to the HTTP status.
bool Accepted(const QByteArray& reply);

struct Plan {
    RecorderWorker::Target recorder;
    std::array<bool, kSlots> present{};
    std::array<int, kSlots> fileSystem{};
    std::array<int, kSlots> partition{};
};

enum class Outcome {
    kDone,       // every drive present reached 100 %
    kNoDrive,    // nothing was present to format
    kNotStarted, // the command could not be started
    kRefused,    // the recorder refused the format request
    kPollFailed, // a progress request failed, or its answer was no percentage
    kStopped,    // told to stop before the end
};

// Formats the drives of plan one after the other. percent follows the recorder's report
// (0 when a drive's format begins), for the waiting overlay to show.
Outcome Run(Plan plan, RecorderWorker& worker, std::atomic<int32_t>& percent, Job& job);

} // namespace FormatTask
