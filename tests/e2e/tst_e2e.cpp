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
} // namespace

class TestEndToEnd : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QString why;
        if (!InsideTestNetwork(&why)) QFAIL(qPrintable("refusing to run outside scripts/netns: " + why));
    }

    // The sequence from the welcome page to the last page, and Close ends the program.
    void walkTheSequence() {
        WizardDriver wizard;
        if (qEnvironmentVariableIsSet("VQR_E2E_STALL_LOG"))
            wizard.SetEnvironment("VQR_STALL_LOG", qEnvironmentVariable("VQR_E2E_STALL_LOG"));
        QString error;
        QVERIFY2(wizard.Start(&error), qPrintable(error));
        QVERIFY(wizard.Click(kStart));
        QVERIFY(wizard.WaitForPage(2, 5000));
        // The cloud page (12) is left out: no recorder offered the cloud service.
        for (int page : {3, 4, 5, 6, 7, 8, 9, 10, 11, 13}) {
            QVERIFY(wizard.WaitIdle(20000));
            QVERIFY(wizard.Click(kNext));
            QVERIFY2(wizard.WaitForPage(page, 20000), qPrintable(wizard.Trace().join('\n')));
        }
        QVERIFY(wizard.Click(kClose));
        QVERIFY(wizard.WaitUntil([&] { return !wizard.Running(); }, 10000));
        QCOMPARE(wizard.ExitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TestEndToEnd)
#include "tst_e2e.moc"
