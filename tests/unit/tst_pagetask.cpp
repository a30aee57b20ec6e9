// Page tasks: the body runs on a job thread and its result reaches the page on the
// interface thread; a result is dropped when the page went first, when the task was
// stopped, or when a newer start replaced it; a stop ends a waiting body at once.

#include "Job.h"
#include "PageTask.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>

namespace {
// A page as far as a task sees it: an object that owns its task.
struct Page : QObject {
    PageTask<int> task{this};
    int results = 0;
    int last = 0;
    QThread* deliveredOn = nullptr;
};
} // namespace

class TestPageTask : public QObject {
    Q_OBJECT
private slots:
    void resultOnInterfaceThread() {
        Page page;
        QThread* bodyThread = nullptr;
        page.task.Start(
            [&](Job&) {
                bodyThread = QThread::currentThread();
                return 42;
            },
            [&](int r) {
                page.results++;
                page.last = r;
                page.deliveredOn = QThread::currentThread();
            });
        QVERIFY(page.task.IsBusy());
        QTRY_COMPARE(page.results, 1);
        QCOMPARE(page.last, 42);
        QVERIFY(bodyThread && bodyThread != QThread::currentThread());
        QCOMPARE(page.deliveredOn, QThread::currentThread());
        QVERIFY(!page.task.IsBusy()); // busy falls with the hand-over
    }

    // The body has finished and its result waits in the event queue when the page goes:
    // nothing is delivered, nothing freed is touched (ASan watches).
    void pageGoneBeforeDelivery() {
        auto page = std::make_unique<Page>();
        std::atomic<int> delivered{0};
        std::atomic<int> done{0};
        page->task.Start(
            [&](Job&) {
                done = 1;
                return 7;
            },
            [&](int) { delivered++; });
        while (!done)
            QThread::msleep(1);
        QThread::msleep(20); // the hand-over is queued by now
        page.reset();
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            QThread::msleep(10);
        }
        QCOMPARE(delivered.load(), 0);
    }

    // The page goes while the body still waits: the stop ends it within its bound.
    void pageGoneWhileRunning() {
        auto page = std::make_unique<Page>();
        std::atomic<int> delivered{0};
        page->task.Start(
            [](Job& job) {
                while (job.Sleep(1000)) {
                }
                return 1;
            },
            [&](int) { delivered++; });
        QVERIFY(page->task.Stop(3000));
        QVERIFY(!page->task.IsBusy());
        page.reset();
        QTest::qWait(50);
        QCOMPARE(delivered.load(), 0);
    }

    // A newer start replaces the older one; only its result arrives.
    void newerStartWins() {
        Page page;
        std::atomic<int> firstDone{0};
        page.task.Start(
            [&](Job&) {
                firstDone = 1;
                return 1;
            },
            [&](int r) {
                page.results++;
                page.last = r;
            });
        while (!firstDone)
            QThread::msleep(1);
        QThread::msleep(20);
        page.task.Start([](Job&) { return 2; },
                        [&](int r) {
                            page.results++;
                            page.last = r;
                        });
        QTRY_COMPARE(page.results, 1);
        QTest::qWait(50);
        QCOMPARE(page.results, 1);
        QCOMPARE(page.last, 2);
    }

    // A result handler may start the task again (a retry, the next step).
    void restartFromTheHandler() {
        Page page;
        std::function<void(int)> onDone = [&](int r) {
            page.results++;
            page.last = r;
            if (r < 3) page.task.Start([r](Job&) { return r + 1; }, onDone);
        };
        page.task.Start([](Job&) { return 1; }, onDone);
        QTRY_COMPARE(page.results, 3);
        QCOMPARE(page.last, 3);
    }
};

QTEST_GUILESS_MAIN(TestPageTask)
#include "tst_pagetask.moc"
