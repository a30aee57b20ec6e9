/*
 * Runs one body on one thread with an atomic run flag. Start stops and joins any previous run
 * before it starts a new thread. Stop clears the flag under the wake lock, waits a bounded time
 * for the done signal, then joins whatever happened. Sleep and SleepWhile both report how long
 * they waited to the trace.
 */
#include "Job.h"

#include "TraceLog.h"

namespace {
// The trace's account of the waits this thread made.
void CountSince(std::chrono::steady_clock::time_point start) {
    using namespace std::chrono;
    if (TraceLog::Enabled())
        TraceLog::CountWait(duration_cast<milliseconds>(steady_clock::now() - start).count());
}
} // namespace

Job::~Job() { Stop(3000); }

void Job::Start(std::function<void(Job&)> body, int stopWaitMs) {
    Stop(stopWaitMs);
    // Both flags are set before the thread exists, so Running() and Active() are already true when
    // Start returns.
    m_run.store(1, std::memory_order_release);
    m_active.store(1, std::memory_order_release);
    m_thread = std::thread([this, body = std::move(body)] {
        body(*this);
        m_run.store(0, std::memory_order_release);
        {
            // Clearing m_active under m_doneLock keeps Stop from missing the notify between
            // testing its predicate and starting to wait.
            std::lock_guard lock(m_doneLock);
            m_active.store(0, std::memory_order_release);
        }
        m_done.notify_all();
    });
}

bool Job::Stop(int ms) {
    {
        // Setting the flag under m_wakeLock means a Sleep that has just seen Running() true is
        // already waiting when the notify comes.
        std::lock_guard lock(m_wakeLock);
        m_run.store(0, std::memory_order_release);
    }
    m_wake.notify_all();
    if (!m_thread.joinable()) return true;
    // Joining from the body's own thread would deadlock, so only the flag is cleared.
    if (m_thread.get_id() == std::this_thread::get_id()) return true;
    bool inTime;
    {
        std::unique_lock lock(m_doneLock);
        inTime = m_done.wait_for(lock, std::chrono::milliseconds(ms < 0 ? 0 : ms),
                                 [this] { return m_active.load(std::memory_order_acquire) == 0; });
    }
    // The join happens even after a time-out, so Stop blocks until the body returns. The result
    // only reports lateness.
    m_thread.join();
    return inTime;
}

bool Job::Sleep(int ms) {
    const auto start = std::chrono::steady_clock::now();
    {
        std::unique_lock lock(m_wakeLock);
        m_wake.wait_for(lock, std::chrono::milliseconds(ms < 0 ? 0 : ms), [this] { return !Running(); });
    }
    CountSince(start);
    return Running();
}

bool SleepWhile(const std::atomic<int32_t>& run, int ms) {
    using namespace std::chrono;
    const auto start = steady_clock::now();
    const auto end = start + milliseconds(ms);
    while (run.load(std::memory_order_acquire)) {
        const auto now = steady_clock::now();
        if (now >= end) {
            CountSince(start);
            return true;
        }
        // Steps last at most 10 ms, so a cleared flag is seen within about 10 ms. For example, ms
        // = 25 sleeps 10, 10, then 5.
        std::this_thread::sleep_for(std::min(duration_cast<milliseconds>(end - now), milliseconds(10)));
    }
    CountSince(start);
    return false;
}
