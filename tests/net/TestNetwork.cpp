/*
 * Guards the network tests. InsideTestNetwork requires the test-network variables and accepts only
 * loopback plus the named interface. SimProcess starts vqr-sim only when that check passes, behind
 * the command prefix in VQR_NETNS_DEVICE. Its output goes to a file that Output rereads on each
 * call, so Start's readiness check, CountLines and callers all see everything written so far.
 */
#include "TestNetwork.h"

#include "NetworkInterfaces.h"

#include <QElapsedTimer>
#include <QThread>

#ifndef VQR_SIM_PATH
#error "VQR_SIM_PATH must name the vqr-sim executable"
#endif

bool InsideTestNetwork(QString* why) {
    const QByteArray inside = qgetenv("VQR_NETNS");
    const QString device = QString::fromLocal8Bit(qgetenv("VQR_NETNS_DEVICE"));
    const QString veth = QString::fromLocal8Bit(qgetenv("VQR_NETNS_INTERFACE"));
    // Fails unless VQR_NETNS is exactly "1" and both names are set. why is written only on
    // failure.
    if (inside != "1" || device.isEmpty() || veth.isEmpty()) {
        *why = QStringLiteral("not started through scripts/netns");
        return false;
    }
    QStringList expected{QStringLiteral("lo"), veth};
    expected.sort();
    const QStringList found = NetworkInterfaceNames();
    // Whole lists are compared, so one extra or missing interface fails. With
    // VQR_NETNS_INTERFACE=veth1, the names must be exactly lo and veth1, in the sorted order that
    // expected holds.
    if (found != expected) {
        *why = QStringLiteral("interfaces %1, expected only %2").arg(found.join(','), expected.join(','));
        return false;
    }
    return true;
}

bool SimProcess::Start(const QStringList& arguments, QString* error) {
    QString why;
    if (!InsideTestNetwork(&why)) {
        *error = "refusing to start vqr-sim outside the test network: " + why;
        return false;
    }
    if (!m_output.open()) {
        *error = "no temporary file for vqr-sim's output";
        return false;
    }
    // The variable is split on spaces into a command prefix. For a prefix "a b", the program is a,
    // and its arguments are b, VQR_SIM_PATH and then arguments.
    QStringList command = QString::fromLocal8Bit(qgetenv("VQR_NETNS_DEVICE")).split(' ', Qt::SkipEmptyParts);
    command << QStringLiteral(VQR_SIM_PATH) << arguments;
    // Output goes to m_output's file, which must already be open so that it has a name. Merging
    // the channels puts stderr there too.
    m_process.setStandardOutputFile(m_output.fileName());
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.start(command.takeFirst(), command);
    if (!m_process.waitForStarted(5000)) {
        *error = "vqr-sim did not start: " + m_process.errorString();
        return false;
    }
    QElapsedTimer clock;
    clock.start();
    // Checks every 10 ms for up to 10 s, and stops early when vqr-sim exits before writing its
    // ready line.
    while (clock.elapsed() < 10000) {
        if (Output().contains("vqr-sim: ready")) return true;
        if (m_process.state() == QProcess::NotRunning) break;
        QThread::msleep(10);
    }
    *error = "vqr-sim did not get ready: " + QString::fromLocal8Bit(Output());
    return false;
}

bool SimProcess::Stop() {
    // A process that has already ended counts as success only with a normal exit and code 0. One
    // that needs kill always returns false.
    if (m_process.state() == QProcess::NotRunning) {
        return m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
    }
    m_process.terminate();
    if (!m_process.waitForFinished(10000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
        return false;
    }
    return m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
}

QByteArray SimProcess::Output() const {
    QFile file(m_output.fileName());
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

int SimProcess::CountLines(const QByteArray& text) const {
    int n = 0;
    // Each line counts once, however often text occurs in it.
    for (const QByteArray& line : Output().split('\n'))
        if (line.contains(text)) ++n;
    return n;
}
