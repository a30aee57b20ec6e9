// One start of the program for the start-up benchmark: prints the monotonic clock when
// the first page has been painted, then exits. Built twice: the wizard itself, and an
// empty 860 x 640 window started the same way.

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <ctime>

#ifdef VQR_STARTUP_WIZARD
#include "CInterDialog.h"
#include "COrvaleDlg.h"
#include "PageTable.h"
#include "WizardApp.h"
#endif

namespace {
class FirstPaint : public QObject {
public:
    explicit FirstPaint(std::function<bool(QObject*)> isPage) : m_isPage(std::move(isPage)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!m_done && event->type() == QEvent::Paint && m_isPage(watched)) {
            m_done = true;
            // Report once the paint has been handled and flushed.
            QTimer::singleShot(0, [] {
                timespec ts{};
                clock_gettime(CLOCK_MONOTONIC, &ts);
                std::printf("%lld\n", static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec);
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return false;
    }

private:
    std::function<bool(QObject*)> m_isPage;
    bool m_done = false;
};
} // namespace

int main(int argc, char** argv) {
#ifdef VQR_STARTUP_WIZARD
    return RunWizard(argc, argv, WizardPageTable(), [](QApplication& app, COrvaleDlg& window) {
        CInterDialog* controller = window.Controller();
        auto* filter = new FirstPaint([controller](QObject* o) {
            auto* w = qobject_cast<QWidget*>(o);
            return w && controller->CurrentPage() &&
                   (w == controller->CurrentPage() || controller->CurrentPage()->isAncestorOf(w));
        });
        filter->setParent(&app);
        app.installEventFilter(filter);
    });
#else
    QApplication app(argc, argv);
    QWidget window;
    window.resize(860, 640);
    auto* filter = new FirstPaint([&window](QObject* o) { return o == &window; });
    filter->setParent(&app);
    app.installEventFilter(filter);
    window.show();
    return app.exec();
#endif
}
