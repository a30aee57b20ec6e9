#pragma once
// The controller's storage polling: while the hard-drive page is on screen it asks the
// recorder about its first drive (/config/storageinfo?storageid=0) about once a second
// and keeps the answer in the controller's words m_nDiskPlugged, m_nDiskReady and
// m_nStorageLayout. On the first cycle, and whenever "ready" changes, it posts
// WM_STORAGE_INFO to the hard-drive page: wParam is the address of m_nDiskReady, lParam
// that of m_nDiskPlugged (both std::atomic<int32_t>).

#include "Job.h"
#include "WindowMessage.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <cstdint>

class DeviceSearch;

struct StoragePollJob {
    static constexpr int kTimeoutMs = 6000;
    static constexpr int kReplyBufferSize = 8200;

    // Copied from WizardState when the job starts.
    QString recorderAddress;
    QString recorderKey;
    QString adminUser;
    QString adminPassword;
    const DeviceSearch* search = nullptr;
    std::atomic<int32_t>* plugged = nullptr; // m_nDiskPlugged
    std::atomic<int32_t>* ready = nullptr;   // m_nDiskReady
    std::atomic<int32_t>* layout = nullptr;  // m_nStorageLayout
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
