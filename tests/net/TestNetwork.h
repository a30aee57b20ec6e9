#pragma once
// Helpers for code that talks to simulated devices: the guard that keeps it inside the
// private test network of scripts/netns, and vqr-sim started on the device side.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>

// True only inside scripts/netns: the script's variables are set and the only
// interfaces are loopback and the script's veth end. why says what is wrong otherwise.
bool InsideTestNetwork(QString* why);

// vqr-sim on the device side of the test network, its output going to a file.
class SimProcess {
public:
    SimProcess() = default;
    ~SimProcess() { Stop(); }
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    // Starts vqr-sim with these arguments and waits (up to 10 s) for its ready line.
    bool Start(const QStringList& arguments, QString* error);
    // SIGTERM, then waits; true when vqr-sim ended by itself with status 0.
    bool Stop();
    // Everything vqr-sim printed so far.
    QByteArray Output() const;
    // Lines that contain text.
    int CountLines(const QByteArray& text) const;

private:
    QProcess m_process;
    QTemporaryFile m_output;
};
