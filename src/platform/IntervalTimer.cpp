#include "IntervalTimer.h"

#include <chrono>

IntervalTimer::~IntervalTimer() {
    Stop();
    if (m_thread.joinable()) m_thread.join();
}

void IntervalTimer::Start(int periodMs, std::function<void()> callback) {
    Stop();
    if (m_thread.joinable()) m_thread.join();
    // The thread is published under the lock it takes before each callback, so a
    // callback that stops its own timer reads m_thread after this assignment.
    std::lock_guard lock(m_lock);
    m_stop = false;
    m_active.store(1, std::memory_order_release);
    m_thread = std::thread([this, periodMs, callback = std::move(callback)] {
        auto next = std::chrono::steady_clock::now();
        for (;;) {
            next += std::chrono::milliseconds(periodMs);
            {
                std::unique_lock lock(m_lock);
                if (m_wake.wait_until(lock, next, [this] { return m_stop; })) break;
            }
            callback();
        }
        m_active.store(0, std::memory_order_release);
    });
}

void IntervalTimer::Stop() {
    {
        std::lock_guard lock(m_lock);
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id()) m_thread.join();
}
