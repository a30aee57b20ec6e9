#pragma once
// The controller's administrator check: does the chosen recorder still take the factory
// login (user "admin", empty password)? The job sends the datagram Login through the
// worker's command channel, polls the channel up to 128 times 50 ms, and leaves its
// verdict in three of the controller's words. When the recorder cannot be asked, or the
// login times out, it tells the password page (WM_RECORDER_UNREACHABLE).

#include "Job.h"
#include "WindowMessage.h"

#include <QString>

#include <atomic>
#include <cstdint>

class DeviceSearch;
class RecorderWorker;

struct AdminCheckJob {
    static constexpr int kPolls = 128;
    static constexpr int kPollMs = 50;

    // Copied from WizardState when the job starts.
    QString recorderAddress;
    QString recorderKey;
    // The controller's services and words; they outlive the job.
    DeviceSearch* search = nullptr;
    RecorderWorker* worker = nullptr;
    std::atomic<int32_t>* decided = nullptr;   // m_nAdminCheckDecided
    std::atomic<int32_t>* undecided = nullptr; // m_nAdminCheckUndecided
    std::atomic<int32_t>* running = nullptr;   // m_bAdminCheckRunning
    // The password page's handle while it is on screen (kNoWindow otherwise).
    const std::atomic<WindowHandle>* passwordPage = nullptr;

    void Run(Job& job) const;

    // The outcome of a channel state: 0 still waiting, the login identifier when done
    // (0 counting as -2), -1 timed out, -2 closed or refused.
    static int32_t Outcome(int32_t channelState, uint32_t loginId);

private:
    bool SendFactoryLogin() const;
    void Unreachable() const;
};
