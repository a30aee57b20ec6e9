#pragma once
// A page's background work: a body runs on a job thread and its typed result is handed to
// the page on the interface thread. The result is dropped when the task was stopped or
// started again meanwhile, or when the task (and so the page that owns it) is gone.
// Destroying the task stops the body and joins its thread, so the work never outlives
// its page.
//
//   PageTask<int32_t> m_apply{this};       // a member of the page
//   m_apply.Start(
//       [address](Job& job) { return SetTimeZone(address, job); },   // job thread: no widgets
//       [this](int32_t outcome) { ShowOutcome(outcome); });          // interface thread
//   RunWaiting(&m_apply.Busy(), 100);      // the waiting overlay until the result is in
//
// The body tests job.Running() between its steps and sleeps with job.Sleep(), so that a
// stop ends it within its bound.

#include "Job.h"

#include <QMetaObject>
#include <QObject>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

class PageTaskBase {
public:
    // owner: the page; the result is delivered on the thread the page lives in.
    explicit PageTaskBase(QObject* owner);
    ~PageTaskBase();
    PageTaskBase(const PageTaskBase&) = delete;
    PageTaskBase& operator=(const PageTaskBase&) = delete;

    // Stops the body (bounded by ms, then joined) and drops a result not yet delivered.
    // True when the body ended within ms.
    bool Stop(int ms = kStopWaitMs);
    // 1 from Start until the result has been handed over or the task was stopped: the
    // flag the waiting overlay watches.
    const std::atomic<int32_t>& Busy() const { return m_busy; }
    bool IsBusy() const { return m_busy.load(std::memory_order_acquire) != 0; }

    static constexpr int kStopWaitMs = 3000;

protected:
    // Runs body on the job thread; deliver, when the body was not stopped, queues the
    // hand-over for the interface thread.
    void Launch(std::function<void(Job&, uint64_t generation)> body);
    // Queues fn for the interface thread; it runs only if generation is still current.
    void Deliver(uint64_t generation, std::function<void()> fn);

private:
    std::unique_ptr<QObject> m_receiver; // lives on the owner's thread; deleted after the join
    QString m_strOwner;                  // the owner's name, for the trace log
    Job m_job;
    std::atomic<int32_t> m_busy{0};
    uint64_t m_generation = 0; // interface thread only
};

template <class Result> class PageTask : public PageTaskBase {
public:
    using PageTaskBase::PageTaskBase;

    void Start(std::function<Result(Job&)> body, std::function<void(Result)> done) {
        Launch([this, body = std::move(body), done = std::move(done)](Job& job, uint64_t generation) {
            Result result = body(job);
            if (!job.Running()) return; // stopped: nobody waits for this result
            Deliver(generation, [done, result = std::move(result)] { done(result); });
        });
    }
};
