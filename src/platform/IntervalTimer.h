#pragma once
// A periodic callback on a thread of its own, in place of a multimedia timer.
// Stop() wakes the thread at once and joins it; a callback may stop its own timer.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

class IntervalTimer {
public:
    IntervalTimer() = default;
    ~IntervalTimer();
    IntervalTimer(const IntervalTimer&) = delete;
    IntervalTimer& operator=(const IntervalTimer&) = delete;

    // Stops a running timer, then calls callback every periodMs until stopped.
    void Start(int periodMs, std::function<void()> callback);
    // From any other thread: stop and join. From the callback itself: only stop;
    // the thread ends when the callback returns and is joined by the next Start or
    // the destructor.
    void Stop();
    bool Active() const { return m_active.load(std::memory_order_acquire) != 0; }

private:
    std::thread m_thread;
    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::atomic<int32_t> m_active{0};
};
