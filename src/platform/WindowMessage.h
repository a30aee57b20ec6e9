#pragma once
// Numbered window messages carried as Qt events. A window handles them in one
// OnMessage switch, the way the message tables of the wizard read.

#include <QEvent>
#include <QObject>

#include <cstdint>

using WPARAM = std::intptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

constexpr unsigned WM_USER = 1024;

// A handle to a message window that stays safe to use from any thread after the
// window is gone: posting to a dead handle is dropped, as with a closed HWND.
using WindowHandle = std::uint32_t;
constexpr WindowHandle kNoWindow = 0;

class WindowMessageEvent : public QEvent {
public:
    WindowMessageEvent(unsigned msg, WPARAM wParam, LPARAM lParam)
        : QEvent(EventType()), msg(msg), wParam(wParam), lParam(lParam) {}
    static QEvent::Type EventType();

    unsigned msg;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT result = 0;
};

// Registers a QObject as a message window for its lifetime and hands out its handle.
class MessageWindowRegistration {
public:
    explicit MessageWindowRegistration(QObject* window);
    ~MessageWindowRegistration();
    MessageWindowRegistration(const MessageWindowRegistration&) = delete;
    MessageWindowRegistration& operator=(const MessageWindowRegistration&) = delete;
    WindowHandle Handle() const { return m_handle; }

private:
    WindowHandle m_handle;
};

// The handle of a registered message window; kNoWindow for any other object.
WindowHandle WindowHandleOf(const QObject* window);

// Thread-safe: queue a message for the window's thread. False when the window is gone.
bool PostWindowMessage(WindowHandle target, unsigned msg, WPARAM wParam = 0, LPARAM lParam = 0);
bool PostWindowMessage(QObject* target, unsigned msg, WPARAM wParam = 0, LPARAM lParam = 0);
// Interface thread only: deliver at once and return the handler's result.
LRESULT SendWindowMessage(QObject* target, unsigned msg, WPARAM wParam = 0, LPARAM lParam = 0);

// Mixin for any QObject-derived window: event() routes numbered messages to OnMessage.
template <class Base> class MessageWindow : public Base {
public:
    template <class... Args>
    explicit MessageWindow(Args&&... args) : Base(std::forward<Args>(args)...), m_registration(this) {}
    WindowHandle Handle() const { return m_registration.Handle(); }

protected:
    virtual LRESULT OnMessage(unsigned msg, WPARAM wParam, LPARAM lParam) {
        (void)msg;
        (void)wParam;
        (void)lParam;
        return 0;
    }
    bool event(QEvent* e) override {
        if (e->type() == WindowMessageEvent::EventType()) {
            auto* m = static_cast<WindowMessageEvent*>(e);
            m->result = OnMessage(m->msg, m->wParam, m->lParam);
            return true;
        }
        return Base::event(e);
    }

private:
    MessageWindowRegistration m_registration;
};
