/*
 * Maps the recorder worker's state word to an outcome, and polls that word at a fixed period until
 * it leaves running, the limit passes or the waiting job is stopped.
 */
#include "Polling.h"

#include "Job.h"

namespace Polling {

Outcome FromState(int32_t state) {
    switch (state) {
    case 1:
        return kRunning;
    case 2:
        return kSucceeded;
    case 3:
        return kFailed;
    default:
        return kOther;
    }
}

Outcome Wait(const std::function<int32_t()>& readState, int periodMs, int limit, Job& job, int* polls) {
    if (polls) *polls = 0;
    for (int i = 0; i < limit; ++i) {
        if (!job.Sleep(periodMs)) return kStopped;
        const Outcome outcome = FromState(readState());
        if (polls) ++*polls;
        if (outcome != kRunning) return outcome;
    }
    // A stop after the last read still reads as kStopped, not kRunning.
    return job.Running() ? kRunning : kStopped;
}

} // namespace Polling
