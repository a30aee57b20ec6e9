/*
 * Queues timestamped lines from any thread for one background thread that appends them to the file
 * named by VQR_TRACE_LOG. The Writer is a function-local static, so the variable is read and the
 * file opened on first use. Write queues under the mutex and wakes the thread, Flush waits for the
 * queue to drain, and destruction stops and joins the thread.
 */
#include "TraceLog.h"

#include <QElapsedTimer>
#include <QFile>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace {
class Writer {
public:
    Writer() {
        const QByteArray path = qgetenv("VQR_TRACE_LOG");
        // With no name, or a file that will not open, m_enabled stays false and no thread starts,
        // so every later call returns at once.
        if (path.isEmpty()) return;
        m_file.setFileName(QString::fromLocal8Bit(path));
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) return;
        m_clock.start();
        m_enabled = true;
        m_thread = std::thread([this] { Run(); });
    }
    ~Writer() {
        if (!m_enabled) return;
        {
            std::lock_guard lock(m_lock);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    bool Enabled() const { return m_enabled; }
    void Write(const QString& line) {
        if (!m_enabled) return;
        // The time is taken here, not when the line reaches the disk, so a queue delay does not
        // shift it.
        const QByteArray text = QByteArray::number(m_clock.elapsed()) + ' ' + line.toUtf8() + '\n';
        {
            std::lock_guard lock(m_lock);
            m_lines.push_back(text);
        }
        m_wake.notify_all();
    }
    void Flush() {
        if (!m_enabled) return;
        std::unique_lock lock(m_lock);
        // Run pops a line before writing it with the lock released, so an empty queue alone would
        // let Flush return while that last line is still being written.
        m_drained.wait(lock, [this] { return m_lines.empty() && !m_writing; });
    }

private:
    void Run() {
        std::unique_lock lock(m_lock);
        for (;;) {
            m_wake.wait(lock, [this] { return m_stop || !m_lines.empty(); });
            while (!m_lines.empty()) {
                const QByteArray text = m_lines.front();
                m_lines.pop_front();
                m_writing = true;
                lock.unlock();
                m_file.write(text);
                lock.lock();
                m_writing = false;
            }
            m_drained.notify_all();
            // Stop is checked only after the queue is emptied, so lines queued before destruction
            // are still written.
            if (m_stop) return;
        }
    }

    bool m_enabled = false;
    QFile m_file;
    QElapsedTimer m_clock;
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::condition_variable m_drained;
    std::deque<QByteArray> m_lines;
    bool m_writing = false;
    bool m_stop = false;
    std::thread m_thread;
};

thread_local long long t_waitedMs = 0;

Writer& Instance() {
    static Writer writer;
    return writer;
}
} // namespace

namespace TraceLog {
bool Enabled() {
    return Instance().Enabled();
}
void Write(const QString& line) {
    Instance().Write(line);
}
void Flush() {
    Instance().Flush();
}
void CountWait(long long ms) {
    // Counts per thread: two CountWait(200) calls make the next TakeWaits on that thread return
    // 400 and the one after it 0.
    if (ms > 0 && Enabled()) t_waitedMs += ms;
}
long long TakeWaits() {
    const long long ms = t_waitedMs;
    t_waitedMs = 0;
    return ms;
}
} // namespace TraceLog
