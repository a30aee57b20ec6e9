/*
 * Run marks the shared result as running and undecided, asks the recorder over the datagram
 * channel whether the factory login is accepted, and then settles the verdict from the outcome.
 * Decide always writes the two flags as opposites. Unreachable reads the password page's handle at
 * the moment it posts.
 */
#include "AdminCheckJob.h"

#include "DatagramCommand.h"
#include "DeviceSearch.h"
#include "PageContext.h"
#include "RecorderWorker.h"
#include "WizardMessages.h"

// Writes decided first and undecided second, so a reader that checks between the two stores may
// briefly see both flags at 1 or both at 0.
void AdminCheckJob::Decide(bool decided) const {
    result->decided.store(decided ? 1 : 0, std::memory_order_release);
    result->undecided.store(decided ? 0 : 1, std::memory_order_release);
}

void AdminCheckJob::Unreachable() const {
    PostWindowMessage(passwordPage->load(std::memory_order_acquire), WM_RECORDER_UNREACHABLE, 0, 0);
}

void AdminCheckJob::Run(Job& job) const {
    Decide(false);
    result->running.store(1, std::memory_order_release);

    // Starts as kWaiting, so a job stopped before it begins ends in the stopped branch below.
    int32_t outcome = DatagramCommand::kWaiting;
    if (job.Running()) {
        const QString local = DatagramCommand::AddressHearing(*search, recorderAddress);
        // An empty key skips the Login call and is treated like a failed send: decided, and the
        // page is told the recorder is unreachable.
        if (recorderKey.isEmpty() || !DatagramCommand::Login(*worker, local, recorderAddress, recorderKey,
                                                             QStringLiteral("admin"), QString())) {
            Decide(true);
            Unreachable();
            result->running.store(0, std::memory_order_release);
            return;
        }
        outcome = DatagramCommand::Await(*worker, job, kPolls, kPollMs);
    }

    // Checked again after Await, because a stop during polling makes any outcome meaningless.
    if (!job.Running()) { // stopped: nothing is known
        Decide(false);
    } else if (outcome == 1 ||
               outcome == DatagramCommand::kTimedOut) { // the factory login works, or no answer came
        Decide(true);
        if (outcome == DatagramCommand::kTimedOut) Unreachable();
    } else { // refused, another identifier, or still waiting after the last poll
        Decide(false);
    }
    result->running.store(0, std::memory_order_release);
}
