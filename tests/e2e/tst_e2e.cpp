// The whole wizard, run as a user runs it: the real program on a display of its own,
// clicked and typed into, against vqr-sim inside the private test network.

#include "TestNetwork.h"
#include "WizardDriver.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Where the wizard's buttons are (the wizard's own coordinates).
const QPoint kStart(440, 557);
const QPoint kNext(508, 557);
const QPoint kClose(841, 14);
// The recorder search page's Next (right of Rescan), the password page's two fields.
const QPoint kSearchNext(590, 557);
const QPoint kPassword(449, 262);
const QPoint kConfirm(449, 316);

QString RecorderPassword(const QString& stateFile) {
    QFile file(stateFile);
    if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("<no state>");
    const QJsonArray recorders = QJsonDocument::fromJson(file.readAll()).object().value("recorders").toArray();
    return recorders.isEmpty() ? QStringLiteral("<no recorder>")
                               : recorders.first().toObject().value("password").toString();
}
} // namespace

class TestEndToEnd : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QString why;
        if (!InsideTestNetwork(&why)) QFAIL(qPrintable("refusing to run outside scripts/netns: " + why));
    }

    // The sequence from the welcome page to the hard-drive page, and Close ends the program.
    // On the way the search lists the simulated recorder, the password created for it is
    // the recorder's afterwards, and the time-zone page reads the recorder's zone.
    void walkTheSequence() {
        SimProcess sim;
        QTemporaryDir work;
        const QString stateFile = work.filePath("state.json");
        QString simError;
        QVERIFY2(sim.Start({"--state", stateFile, "--recorder", "ip=192.0.2.20"}, &simError), qPrintable(simError));
        WizardDriver wizard;
        if (qEnvironmentVariableIsSet("VQR_E2E_STALL_LOG"))
            wizard.SetEnvironment("VQR_STALL_LOG", qEnvironmentVariable("VQR_E2E_STALL_LOG"));
        QString error;
        QVERIFY2(wizard.Start(&error), qPrintable(error));
        QVERIFY(wizard.Click(kStart));
        QVERIFY(wizard.WaitForPage(2, 5000));
        for (int page : {3, 4, 5, 6, 7}) {
            QVERIFY(wizard.WaitIdle(20000));
            QVERIFY(wizard.Click(kNext));
            QVERIFY2(wizard.WaitForPage(page, 20000), qPrintable(wizard.Trace().join('\n')));
        }
        // The search starts by itself; the first row is chosen once the list is filled.
        QVERIFY(wizard.WaitUntil([&] { return wizard.Count("task done CNvrSearchDlg") > 0; }, 20000));
        QVERIFY(wizard.WaitIdle(20000));
        QVERIFY(wizard.Click(kSearchNext));
        QVERIFY2(wizard.WaitForPage(8, 20000), qPrintable(wizard.Trace().join('\n')));
        // The factory login works: create the password, twice.
        QVERIFY(wizard.WaitUntil([&] { return wizard.Count("task done CNvrPwdDlg") > 0; }, 20000));
        QVERIFY(wizard.WaitIdle(20000));
        QVERIFY(wizard.Click(kPassword));
        QVERIFY(wizard.Type("Secret123"));
        QVERIFY(wizard.Click(kConfirm));
        QVERIFY(wizard.Type("Secret123"));
        QVERIFY(wizard.Click(kNext));
        QVERIFY2(wizard.WaitForPage(9, 20000), qPrintable(wizard.Trace().join('\n')));
        QCOMPARE(RecorderPassword(stateFile), QStringLiteral("Secret123"));
        QVERIFY(wizard.WaitUntil([&] { return wizard.Count("task done CNvrTimeZoneDlg") > 0; }, 20000));
        QVERIFY(wizard.WaitIdle(20000));
        QVERIFY(wizard.Click(kNext));
        QVERIFY2(wizard.WaitForPage(10, 20000), qPrintable(wizard.Trace().join('\n')));
        QVERIFY(wizard.WaitIdle(20000));
        QVERIFY(wizard.Click(kClose));
        QVERIFY(wizard.WaitUntil([&] { return !wizard.Running(); }, 10000));
        QCOMPARE(wizard.ExitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TestEndToEnd)
#include "tst_e2e.moc"
