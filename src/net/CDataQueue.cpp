/*
 * Every change to the deque also updates m_count under the lock, with release order, so Count
 * reads a size that once held.
 */
#include "CDataQueue.h"

void CDataQueue::Push(QByteArray buffer) {
    std::lock_guard lock(m_lock);
    m_buffers.push_back(std::move(buffer));
    m_count.store(int32_t(m_buffers.size()), std::memory_order_release);
}

bool CDataQueue::Pop(QByteArray* buffer) {
    std::lock_guard lock(m_lock);
    if (m_buffers.empty()) return false;
    *buffer = std::move(m_buffers.front());
    m_buffers.pop_front();
    m_count.store(int32_t(m_buffers.size()), std::memory_order_release);
    return true;
}

void CDataQueue::Clear() {
    // The buffers move into a local deque and are freed after the lock is released.
    std::deque<QByteArray> gone;
    {
        std::lock_guard lock(m_lock);
        gone.swap(m_buffers);
        m_count.store(0, std::memory_order_release);
    }
}
