#pragma once
// Drives modal windows from a test: each step waits until the active modal window has
// the given object name, then acts on it (clicks, ends it). Polled on a timer, so it
// runs inside the modal loops it drives.

#include "CWizardPage.h"
#include "Overlays.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>

class ModalScript : public QObject {
public:
    struct Step {
        QString window;
        std::function<void(QWidget*)> act;
    };

    ModalScript() {
        m_timer.setInterval(15);
        connect(&m_timer, &QTimer::timeout, this, [this] { Poll(); });
        m_timer.start();
    }
    void Then(const QString& window, std::function<void(QWidget*)> act) {
        m_steps.push_back({window, std::move(act)});
    }
    bool Done() const { return m_steps.empty(); }
    // Every modal window seen, in the order of first appearance (a host that is active
    // again for a moment while its overlay closes is not counted twice).
    QStringList Seen() const { return m_seen; }

    // A click at a point of a window, delivered to the control that lies there. On a page
    // that was just shown it waits, as a user's click would have to, until the page takes
    // presses.
    static void ClickAt(QWidget* window, QPoint at) {
        QWidget* target = window->childAt(at);
        if (!target) target = window;
        for (QWidget* w = target; w; w = w->parentWidget())
            if (auto* page = qobject_cast<CWizardPage*>(w)) {
                if (!QTest::qWaitFor([page] { return page->AcceptsPresses(); }, 3000))
                    qWarning("the page took no presses within 3 s; the click goes to it all the same");
                break;
            }
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(window, at));
    }

private:
    void Poll() {
        QWidget* modal = Overlays::Current();
        if (!modal) return;
        if (!m_seen.contains(modal->objectName())) m_seen << modal->objectName();
        if (m_steps.empty() || modal->objectName() != m_steps.front().window) return;
        Step step = std::move(m_steps.front());
        m_steps.pop_front();
        step.act(modal);
    }

    QTimer m_timer;
    std::deque<Step> m_steps;
    QStringList m_seen;
};
