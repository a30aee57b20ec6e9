#pragma once
// The controller's storage polling: while the hard-drive page is on screen it asks the
// recorder about its first drive (/config/storageinfo?storageid=0) about once a second
// and keeps the answer in the controller's StorageStatus. On the first cycle, and
// whenever "ready" changes, it posts WM_STORAGE_INFO to the hard-drive page with the
// values: wParam is ready (0/1), lParam plugged (0/1).

#include "Job.h"
#include "WindowMessage.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <cstdint>

class DeviceSearch;
struct StorageStatus;

struct StoragePollJob {
    static constexpr int kTimeoutMs = 6000;
    static constexpr int kReplyBufferSize = 8200;

    // Copied from WizardState when the job starts.
    QString recorderAddress;
    QString recorderKey;
    QString adminUser;
    QString adminPassword;
    const DeviceSearch* search = nullptr;
    StorageStatus* status = nullptr;
    // The hard-drive page's handle while it is on screen (kNoWindow otherwise).
    const std::atomic<WindowHandle>* hardDrivePage = nullptr;

    void Run(Job& job) const;

    // What one storageinfo reply says. layout is -1 when the reply names none of 0..5.
    struct Info {
        bool plugged = false;
        bool ready = false;
        QString deviceName;
        int layout = -1;
    };
    static Info Read(const QByteArray& reply);
};
