/*
 * Keeps one registry, guarded by a single mutex, that maps integer handles to registered QObjects
 * and back, and delivers numbered messages to them as WindowMessageEvent. A registration adds both
 * map entries and its destructor removes them, so a post by handle to a destroyed window finds
 * nothing and returns false. Posts queue a heap event for the target's thread, while
 * SendWindowMessage delivers a stack event at once and reads its result back.
 */
#include "WindowMessage.h"

#include <QCoreApplication>

#include <mutex>
#include <unordered_map>

namespace {
std::mutex g_windowsLock;
std::unordered_map<WindowHandle, QObject*> g_windows;
std::unordered_map<const QObject*, WindowHandle> g_handles;
WindowHandle g_nextHandle = 1;
} // namespace

QEvent::Type WindowMessageEvent::EventType() {
    // The type is registered once, on first use, and every later call returns the same value.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

MessageWindowRegistration::MessageWindowRegistration(QObject* window) {
    std::lock_guard lock(g_windowsLock);
    m_handle = g_nextHandle++;
    // Handles count up from 1 and skip kNoWindow when the counter wraps around.
    if (g_nextHandle == kNoWindow) ++g_nextHandle;
    g_windows[m_handle] = window;
    g_handles[window] = m_handle;
}

MessageWindowRegistration::~MessageWindowRegistration() {
    std::lock_guard lock(g_windowsLock);
    auto it = g_windows.find(m_handle);
    if (it != g_windows.end()) {
        // The reverse entry is found through the window pointer stored in the forward map.
        g_handles.erase(it->second);
        g_windows.erase(it);
    }
}

WindowHandle WindowHandleOf(const QObject* window) {
    std::lock_guard lock(g_windowsLock);
    const auto it = g_handles.find(window);
    return it == g_handles.end() ? kNoWindow : it->second;
}

bool PostWindowMessage(WindowHandle target, unsigned msg, WPARAM wParam, LPARAM lParam) {
    // The lock is held while posting so the window cannot be destroyed in between;
    // Qt drops events still queued for an object when it is deleted.
    std::lock_guard lock(g_windowsLock);
    auto it = g_windows.find(target);
    if (it == g_windows.end()) return false;
    QCoreApplication::postEvent(it->second, new WindowMessageEvent(msg, wParam, lParam));
    return true;
}

bool PostWindowMessage(QObject* target, unsigned msg, WPARAM wParam, LPARAM lParam) {
    if (!target) return false;
    WindowHandle handle = kNoWindow;
    {
        std::lock_guard lock(g_windowsLock);
        auto it = g_handles.find(target);
        if (it != g_handles.end()) handle = it->second;
    }
    // An object that was never registered gets the event directly; a registered one goes through
    // the handle overload, which checks again under the lock.
    if (handle == kNoWindow) {
        QCoreApplication::postEvent(target, new WindowMessageEvent(msg, wParam, lParam));
        return true;
    }
    return PostWindowMessage(handle, msg, wParam, lParam);
}

LRESULT SendWindowMessage(QObject* target, unsigned msg, WPARAM wParam, LPARAM lParam) {
    if (!target) return 0;
    // The event can live on the stack because sendEvent delivers it before returning; result stays
    // 0 when no OnMessage handles it.
    WindowMessageEvent e(msg, wParam, lParam);
    QCoreApplication::sendEvent(target, &e);
    return e.result;
}
