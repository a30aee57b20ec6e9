// Burst benchmark: vqr-sim answers one search with a burst of 1,000 replies to each of
// the PC's two addresses. Reports the replies that reached the search (every one: kept
// as a record, or counted as a repeat of one) against the replies sent, and the CPU time
// per reply, with the kernel's default receive queue and with the queue the
// search asks for, side by side in one run. Run it inside the test network:
//   scripts/netns build/bench/bench_discovery [rounds]

#include "DeviceSearch.h"
#include "TestNetwork.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {
constexpr int kBurst = 1000;

struct Run {
    int sent = 0;
    int received = 0; // records, repeats of a record, and replies past the cap or the end
    double cpuMs = 0;
    int bufferBytes = 0;
};

// One search against a recorder that answers each request `burst` times.
bool Search(int burst, int receiveBuffer, Run* run) {
    SimProcess sim;
    QString error;
    if (!sim.Start({"--quiet", "--recorder", QStringLiteral("ip=192.0.2.20,fault=burst:%1").arg(burst)},
                   &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    DeviceSearch search;
    search.SetReceiveBufferBytes(receiveBuffer);
    const std::clock_t start = std::clock();
    if (search.StartSearch() != DeviceSearch::Searching) return false;
    run->bufferBytes = search.Endpoint(0) ? search.Endpoint(0)->Socket().ReceiveBufferBytes() : 0;
    while (search.State() == DeviceSearch::Searching)
        QThread::msleep(20);
    run->cpuMs = 1000.0 * double(std::clock() - start) / CLOCKS_PER_SEC;
    run->sent = burst * search.EndpointCount();
    run->received = search.RecordCount() + int(search.RepeatedReplies()) + int(search.OverflowReplies()) +
                    int(search.DroppedReplies());
    return sim.Stop();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QString why;
    if (!InsideTestNetwork(&why)) {
        std::fprintf(stderr, "bench_discovery: run it through scripts/netns (%s)\n", qPrintable(why));
        return 1;
    }
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    QFile rmemMax("/proc/sys/net/core/rmem_max");
    const QByteArray limit = rmemMax.open(QIODevice::ReadOnly) ? rmemMax.readAll().trimmed() : "?";
    std::printf("burst of %d replies to each of the PC's addresses, %d rounds; net.core.rmem_max = %s\n",
                kBurst, rounds, limit.constData());
    std::printf("%-22s %10s %14s %8s %14s %16s\n", "receive queue", "granted", "received/sent", "lost",
                "cpu ms/search", "cpu us/reply");

    // The cost of a search with one reply per address, taken off the burst's.
    std::vector<double> baseline;
    for (int i = 0; i < rounds; ++i) {
        Run r;
        if (!Search(1, DeviceSearch::kReceiveBufferBytes, &r)) return 1;
        baseline.push_back(r.cpuMs);
    }
    const double base = Median(baseline);

    struct Variant {
        const char* label;
        int buffer;
    };
    double receivedShare[2] = {};
    int v = 0;
    for (const Variant variant :
         {Variant{"system default", 0}, Variant{"sized by the search", DeviceSearch::kReceiveBufferBytes}}) {
        int received = 0, sent = 0;
        int granted = 0;
        std::vector<double> cpu;
        for (int i = 0; i < rounds; ++i) {
            Run r;
            if (!Search(kBurst, variant.buffer, &r)) return 1;
            received += r.received;
            sent += r.sent;
            granted = r.bufferBytes;
            cpu.push_back(r.cpuMs);
        }
        const double cpuMs = Median(cpu);
        const double perReply = 1000.0 * std::max(0.0, cpuMs - base) / double(sent / rounds);
        std::printf("%-22s %10d %8d/%-5d %8d %14.1f %16.2f\n", variant.label, granted, received, sent,
                    sent - received, cpuMs, perReply);
        receivedShare[v++] = sent ? double(received) / sent : 0;
    }
    std::printf("baseline search (1 reply per address): %.1f ms cpu\n", base);
    std::printf("received share, default : sized = %.3f : %.3f\n", receivedShare[0], receivedShare[1]);
    return 0;
}
