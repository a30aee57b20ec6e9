#pragma once
// What a page is handed instead of the controller: the state the pages share, the two
// network services, what the controller's background jobs found out, the cloud texts,
// and one way to talk to the controller (numbered messages, as between windows).
//
// Everything here belongs to the controller and outlives every page. The job results
// are written by the controller's jobs and only read by the pages.

#include "CloudTexts.h"
#include "WindowMessage.h"

#include <QPointer>

#include <atomic>
#include <cstdint>

class DeviceSearch;
class RecorderWorker;
struct WizardState;

// The administrator check: does the chosen recorder still take the factory login?
struct AdminCheckResult {
    std::atomic<int32_t> decided{0};   // 1: the factory login works, or the recorder cannot be asked
    std::atomic<int32_t> undecided{0}; // 1: the check was refused, stopped or ran out of time
    std::atomic<int32_t> running{0};   // 1 while the check runs
};

// The recorder's first drive, as the storage polling last saw it.
struct StorageStatus {
    std::atomic<int32_t> plugged{0};
    std::atomic<int32_t> ready{0};
    std::atomic<int32_t> layout{0}; // 0..5
};

class PageContext {
public:
    PageContext(WizardState& state, DeviceSearch& search, RecorderWorker& worker,
                const AdminCheckResult& adminCheck, const StorageStatus& storage, CloudTexts& cloud,
                QObject* controller)
        : m_state(state), m_search(search), m_worker(worker), m_adminCheck(adminCheck), m_storage(storage),
          m_cloud(cloud), m_controller(controller) {}
    PageContext(const PageContext&) = delete;
    PageContext& operator=(const PageContext&) = delete;

    WizardState& State() const { return m_state; }
    DeviceSearch& Search() const { return m_search; }
    RecorderWorker& Worker() const { return m_worker; }
    const AdminCheckResult& AdminCheck() const { return m_adminCheck; }
    const StorageStatus& Storage() const { return m_storage; }
    CloudTexts& Cloud() const { return m_cloud; }

    // Queues a message for the controller (WM_WIZARD_NAV, WM_WIZARD_MOVE, the jobs' start
    // and stop). False when there is no controller.
    bool PostToController(unsigned msg, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return m_controller && PostWindowMessage(m_controller.data(), msg, wParam, lParam);
    }
    // Delivers it at once (interface thread only), for a step that must be over before
    // the page goes on.
    LRESULT SendToController(unsigned msg, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return m_controller ? SendWindowMessage(m_controller.data(), msg, wParam, lParam) : 0;
    }

private:
    WizardState& m_state;
    DeviceSearch& m_search;
    RecorderWorker& m_worker;
    const AdminCheckResult& m_adminCheck;
    const StorageStatus& m_storage;
    CloudTexts& m_cloud;
    QPointer<QObject> m_controller;
};
