// vqr-sim: simulated recorders for the tests and the demo. See SimUsage() for the switches.

#include "DatagramServer.h"
#include "NetworkInterfaces.h"
#include "ProcessSignals.h"
#include "SimConfig.h"

#include <QCoreApplication>
#include <QSet>

#include <cstdio>

namespace {
void Print(FILE* to, const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), to);
    std::fflush(to);
}
} // namespace

int main(int argc, char** argv) {
    BlockTerminationSignals(); // before any thread starts, so every thread inherits it
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    if (arguments.contains("--help") || arguments.contains("-h")) {
        Print(stdout, SimUsage());
        return 0;
    }
    SimConfig config;
    QString error;
    if (!ParseSimArguments(arguments, &config, &error)) {
        Print(stderr, "vqr-sim: " + error + "\n");
        return 2;
    }

    // A recorder answers from its own address, so that address must be ours: this also
    // keeps vqr-sim from speaking on a network it was not meant for.
    QSet<QString> local;
    for (const LocalIPv4& a : AllIPv4Addresses())
        local.insert(a.address);
    QSet<QString> seen;
    for (const SimRecorderConfig& r : config.recorders) {
        if (!local.contains(r.ip)) {
            Print(stderr, "vqr-sim: " + r.ip +
                              " is not an address of this machine; run vqr-sim on the device side of "
                              "scripts/netns\n");
            return 2;
        }
        if (seen.contains(r.ip)) {
            Print(stderr, "vqr-sim: two recorders have the address " + r.ip + "\n");
            return 2;
        }
        seen.insert(r.ip);
    }

    DatagramServer datagrams(config.recorders, config.quiet);
    if (!datagrams.Start(&error)) {
        Print(stderr, "vqr-sim: " + error + "\n");
        return 1;
    }
    Print(stdout,
          QStringLiteral("vqr-sim: ready, %1 recorder(s) on UDP port 62976\n").arg(config.recorders.size()));
    WaitForTerminationSignal();
    datagrams.Stop();
    return 0;
}
