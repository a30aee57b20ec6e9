#pragma once
// A background job: one thread, an atomic run flag the job checks between its
// steps, and a bounded stop that always joins.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

class Job {
public:
    Job() = default;
    ~Job();
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;

    // Stops a previous run (bounded by stopWaitMs, then joined) and starts body on a new
    // thread with the run flag set. The body sees this job, to test Running() and Sleep().
    void Start(std::function<void(Job&)> body, int stopWaitMs = 3000);

    // Clears the run flag, wakes Sleep(), and joins the thread. Returns true when the
    // thread ended within ms; it is joined either way, so nothing outlives the owner.
    // Calling it from the job's own thread only clears the flag.
    bool Stop(int ms = 3000);

    bool Running() const { return m_run.load(std::memory_order_acquire) != 0; }
    // True from Start until the body has returned.
    bool Active() const { return m_active.load(std::memory_order_acquire) != 0; }
    // The run flag itself, for code that takes a flag rather than a job.
    const std::atomic<int32_t>& RunFlag() const { return m_run; }

    // Sleeps up to ms; returns early (false) as soon as the job is told to stop.
    bool Sleep(int ms);

private:
    std::thread m_thread;
    std::atomic<int32_t> m_run{0};
    std::atomic<int32_t> m_active{0};
    std::mutex m_wakeLock;
    std::condition_variable m_wake;
    std::mutex m_doneLock;
    std::condition_variable m_done;
};

// Sleeps up to ms in short steps while run stays non-zero; returns whether run is still set.
bool SleepWhile(const std::atomic<int32_t>& run, int ms);
