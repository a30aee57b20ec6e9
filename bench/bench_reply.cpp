// Reply format benchmark: RecorderReply reading a recorder reply of 16, 32 and 64 KB
// (key=value lines as /config/... replies carry them), side by side with a bare memchr
// scan that only finds the line ends of the same bytes. Rounds alternate between the two;
// the report gives the median time of each, their ratio (goal: at most 3) and the
// parser's time per byte at each size (goal: flat, so the cost is linear in size).
//
//   build/bench/bench_reply [rounds]

#include "RecorderReply.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Lines of different shapes: short flags, texts, comma lists, camera lines.
QByteArray MakeReply(int size) {
    QByteArray reply;
    reply.reserve(size);
    for (int i = 0; reply.size() < size; ++i) {
        QByteArray line;
        switch (i % 4) {
        case 0:
            line = "ready" + QByteArray::number(i) + "=1";
            break;
        case 1:
            line =
                "devicename" + QByteArray::number(i) + "=WDC WD10EZEX-08WN4A0 " + QByteArray::number(i * 7);
            break;
        case 2:
            line = "partitioninfo" + QByteArray::number(i) + "=sda1,ext4,953869,1024,0,2";
            break;
        default:
            line = "0;192.0.2." + QByteArray::number(40 + i % 20) +
                   ";00:1b:7e:00:02:" + QByteArray::number(i % 90) + ";Vexaro;VQC-9924;admin;;;1";
            break;
        }
        line += "\r\n";
        if (reply.size() + line.size() > size) break;
        reply += line;
    }
    reply.resize(size, ' ');
    return reply;
}

volatile size_t g_sink; // keeps both loops from being optimised away

double TimeParse(const QByteArray& bytes, int repeat) {
    RecorderReply reply;
    const auto start = Clock::now();
    for (int i = 0; i < repeat; ++i) {
        reply.Parse(bytes);
        g_sink = reply.Pairs().size();
    }
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / repeat;
}

double TimeScan(const QByteArray& bytes, int repeat) {
    const auto start = Clock::now();
    for (int i = 0; i < repeat; ++i) {
        const char* p = bytes.constData();
        const char* const end = p + bytes.size();
        size_t lines = 0;
        while (p < end) {
            const auto* lf = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
            if (!lf) break;
            ++lines;
            p = lf + 1;
        }
        g_sink = lines;
    }
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / repeat;
}
} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 31;
    const int repeat = 200;
    std::printf("bench_reply: %d rounds of %d reads each, median time per read\n", rounds, repeat);
    std::printf("%8s %7s %12s %12s %7s %14s\n", "size", "pairs", "parser us", "memchr us", "ratio",
                "parser ns/B");
    double ratio64 = 0;
    for (const int size : {16 * 1024, 32 * 1024, 64 * 1024}) {
        const QByteArray bytes = MakeReply(size);
        std::vector<double> parse, scan;
        TimeParse(bytes, repeat); // warm caches and the allocator
        TimeScan(bytes, repeat);
        for (int r = 0; r < rounds; ++r) {
            parse.push_back(TimeParse(bytes, repeat));
            scan.push_back(TimeScan(bytes, repeat));
        }
        const double p = Median(parse), s = Median(scan);
        const RecorderReply reply(bytes);
        std::printf("%8d %7zu %12.2f %12.2f %7.2f %14.3f\n", size, reply.Pairs().size(), p, s, p / s,
                    p * 1000.0 / size);
        if (size == 64 * 1024) ratio64 = p / s;
    }
    std::printf("64 KB: parser / memchr scan = %.2f (goal: at most 3)\n", ratio64);
    return 0;
}
