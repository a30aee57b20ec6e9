// The whole wizard, run as a user runs it: the real program on a display of its own,
// clicked and typed into, against vqr-sim inside the private test network.

#include "TestNetwork.h"
#include "WizardDriver.h"

#include <QTest>

namespace {
// Where the wizard's buttons are (the wizard's own coordinates).
const QPoint kStart(440, 557);
const QPoint kNext(508, 557);
const QPoint kClose(841, 14);
// The Close button of the error overlay with its one-line text.
const QPoint kErrorClose(430, 355);
} // namespace

class TestEndToEnd : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QString why;
        if (!InsideTestNetwork(&why)) QFAIL(qPrintable("refusing to run outside scripts/netns: " + why));
    }

    // The sequence from the welcome page to the time-zone page, and Close ends the
    // program. No recorder was chosen (the search and password pages stand in), so the
    // time-zone page says that it cannot reach one and keeps Next disabled.
    void walkTheSequence() {
        WizardDriver wizard;
        QString error;
        QVERIFY2(wizard.Start(&error), qPrintable(error));
        QVERIFY(wizard.Click(kStart));
        QVERIFY(wizard.WaitForPage(2, 5000));
        for (int page : {3, 4, 5, 6, 7, 8, 9}) {
            QVERIFY(wizard.WaitIdle(20000));
            QVERIFY(wizard.Click(kNext));
            QVERIFY2(wizard.WaitForPage(page, 20000), qPrintable(wizard.Trace().join('\n')));
        }
        QVERIFY2(wizard.WaitForOverlay("CErrorPage", 20000), qPrintable(wizard.Trace().join('\n')));
        QVERIFY(wizard.Click(kErrorClose));
        QVERIFY(wizard.WaitIdle(10000));
        QVERIFY(wizard.Click(kNext));
        QTest::qWait(1000);
        QVERIFY(wizard.WaitIdle(10000));
        QCOMPARE(wizard.Page(), 9);
        QVERIFY(wizard.Click(kClose));
        QVERIFY(wizard.WaitUntil([&] { return !wizard.Running(); }, 10000));
        QCOMPARE(wizard.ExitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TestEndToEnd)
#include "tst_e2e.moc"
