// vqr-sim: simulated recorders, cameras and cloud portal for the tests and the demo.
// See SimUsage() for the switches.

#include "DatagramServer.h"
#include "NetworkInterfaces.h"
#include "ProcessSignals.h"
#include "SimConfig.h"
#include "SimWorld.h"
#include "WebSide.h"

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
    // Help is checked before parsing, so it wins over any other switches, even invalid ones.
    if (arguments.contains("--help") || arguments.contains("-h")) {
        Print(stdout, SimUsage());
        return 0;
    }
    SimConfig config;
    QString error;
    if (!ParseSimArguments(arguments, &config, &error)) {
        Print(stderr, "vqr-sim: " + error + "\n");
        // Exit code 2 for a bad command line or bad addresses, 1 when a server cannot start, 0
        // after a termination signal.
        return 2;
    }

    // A device answers from its own address, so that address must be ours: this also
    // keeps vqr-sim from speaking on a network it was not meant for.
    QSet<QString> local;
    for (const LocalIPv4& a : AllIPv4Addresses())
        local.insert(a.address);
    QStringList addresses;
    for (const SimRecorderConfig& r : config.recorders)
        addresses.append(r.ip);
    for (const SimCameraConfig& c : config.cameras)
        addresses.append(c.ip);
    for (const SimPortalConfig& p : config.portals)
        addresses.append(p.ip);
    // Each device needs its own address, since replies go out from it; a recorder and a camera on
    // one IP stop the run.
    QSet<QString> seen;
    for (const QString& ip : addresses) {
        if (!local.contains(ip)) {
            Print(stderr, "vqr-sim: " + ip +
                              " is not an address of this machine; run vqr-sim on the device side of "
                              "scripts/netns\n");
            return 2;
        }
        if (seen.contains(ip)) {
            Print(stderr, "vqr-sim: two devices have the address " + ip + "\n");
            return 2;
        }
        seen.insert(ip);
    }

    SimWorld world(config);
    DatagramServer datagrams(world, config.quiet);
    // Datagrams are served when there is a recorder or any camera with protocolType 0; otherwise
    // that server is not started.
    bool speaksDatagrams = !config.recorders.empty();
    for (const SimCameraConfig& c : config.cameras)
        speaksDatagrams = speaksDatagrams || c.protocolType == 0;
    if (speaksDatagrams && !datagrams.Start(&error)) {
        Print(stderr, "vqr-sim: " + error + "\n");
        return 1;
    }
    WebSide web(world, config.quiet);
    if (!web.Start(&error)) {
        Print(stderr, "vqr-sim: " + error + "\n");
        // The datagram side started before the web side, so it is stopped when the web side fails.
        datagrams.Stop();
        return 1;
    }
    // Printed only after every server is listening, once Start has returned true.
    if (!web.CaFile().isEmpty()) Print(stdout, "vqr-sim: test CA certificate: " + web.CaFile() + "\n");
    Print(stdout, QStringLiteral("vqr-sim: ready, %1 recorder(s) on UDP port 62976, %2 camera(s), %3 portal, "
                                 "%4 web server(s)\n")
                      .arg(config.recorders.size())
                      .arg(config.cameras.size())
                      .arg(config.portals.empty() ? "no" : "a")
                      .arg(web.ServerCount()));
    // Blocks until a termination signal arrives; the web servers then stop before the datagram
    // side, the reverse of the order they started in.
    WaitForTerminationSignal();
    web.Stop();
    datagrams.Stop();
    return 0;
}
