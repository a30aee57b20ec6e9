#pragma once
// The controller's administrator check: does the chosen recorder still take the factory
// login (user "admin", empty password)? The job sends the datagram Login through the
// worker's command channel, polls the channel up to 128 times 50 ms, and leaves its
// verdict in the controller's AdminCheckResult. When the recorder cannot be asked, or the
// login times out, it tells the password page (WM_RECORDER_UNREACHABLE).

#include "Job.h"
#include "WindowMessage.h"

#include <QString>

#include <atomic>

struct AdminCheckResult;
class DeviceSearch;
class RecorderWorker;

struct AdminCheckJob {
    static constexpr int kPolls = 128;
    static constexpr int kPollMs = 50;

    // Copied from WizardState when the job starts.
    QString recorderAddress;
    QString recorderKey;
    // The controller's services and result; they outlive the job.
    DeviceSearch* search = nullptr;
    RecorderWorker* worker = nullptr;
    AdminCheckResult* result = nullptr;
    // The password page's handle while it is on screen (kNoWindow otherwise).
    const std::atomic<WindowHandle>* passwordPage = nullptr;

    void Run(Job& job) const;

private:
    void Decide(bool decided) const;
    void Unreachable() const;
};
