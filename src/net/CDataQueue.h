#pragma once
// A first-in-first-out list of byte buffers, guarded by its own lock: one receive
// thread pushes, another thread pops. The queue owns what it holds; a popped buffer
// belongs to the caller.

#include <QByteArray>

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>

class CDataQueue {
public:
    CDataQueue() = default;
    ~CDataQueue() { Clear(); }
    CDataQueue(const CDataQueue&) = delete;
    CDataQueue& operator=(const CDataQueue&) = delete;

    void Push(QByteArray buffer);
    // The front buffer, or false when the queue is empty.
    bool Pop(QByteArray* buffer);
    // Without the lock: a snapshot that may be stale by the time it is read.
    int32_t Count() const { return m_count.load(std::memory_order_acquire); }
    void Clear();

private:
    std::mutex m_lock;
    std::deque<QByteArray> m_buffers;
    std::atomic<int32_t> m_count{0};
};
