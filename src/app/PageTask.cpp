#include "PageTask.h"

#include "TraceLog.h"

#include <QCoreApplication>

PageTaskBase::PageTaskBase(QObject* owner) : m_receiver(std::make_unique<QObject>()) {
    if (owner) {
        m_receiver->moveToThread(owner->thread());
        m_strOwner = owner->objectName();
    }
}

PageTaskBase::~PageTaskBase() {
    // The body ends and its thread is joined before the receiver goes, so a hand-over is
    // either queued for a live receiver (and dropped with it) or never queued.
    Stop();
}

bool PageTaskBase::Stop(int ms) {
    ++m_generation;
    if (m_busy.load(std::memory_order_acquire)) TraceLog::Write(QStringLiteral("task stop ") + m_strOwner);
    const bool inTime = m_job.Stop(ms);
    m_busy.store(0, std::memory_order_release);
    return inTime;
}

void PageTaskBase::Launch(std::function<void(Job&, uint64_t)> body) {
    Stop();
    const uint64_t generation = m_generation;
    m_busy.store(1, std::memory_order_release);
    TraceLog::Write(QStringLiteral("task start ") + m_strOwner);
    m_job.Start([body = std::move(body), generation](Job& job) {
        TraceLog::TakeWaits(); // the account starts with the body
        body(job, generation);
    });
}

void PageTaskBase::Deliver(uint64_t generation, std::function<void()> fn) {
    // Called at the end of the body, on its thread: the waits it made.
    const long long waited = TraceLog::TakeWaits();
    QMetaObject::invokeMethod(
        m_receiver.get(),
        [this, generation, waited, fn = std::move(fn)] {
            if (generation != m_generation) return; // stopped or started again since
            m_busy.store(0, std::memory_order_release);
            TraceLog::Write(QStringLiteral("task done %1 waited %2").arg(m_strOwner).arg(waited));
            fn();
        },
        Qt::QueuedConnection);
}
