#pragma once
// How the pages wait for the recorder worker: they read its state word at a fixed period,
// a fixed number of times, and map it to an outcome.

#include <cstdint>
#include <functional>

class Job;

namespace Polling {

enum Outcome : int {
    kRunning = 0,   // state 1: the command still runs (or the limit passed while it ran)
    kSucceeded = 1, // state 2
    kFailed = -1,   // state 3: timed out
    kOther = -2,    // any other state: idle, failed or refused
    kStopped = -3,  // the waiting job was told to stop
};

// The outcome of one state word.
Outcome FromState(int32_t state);

// Sleeps periodMs, then reads the state, up to limit times, and returns the first outcome
// that is not kRunning; kRunning when the limit passed first, kStopped as soon as the job
// is told to stop (its sleep ends at once then). polls, when given, counts the reads.
Outcome Wait(const std::function<int32_t()>& readState, int periodMs, int limit, Job& job,
             int* polls = nullptr);

} // namespace Polling
