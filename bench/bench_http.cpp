// HTTP benchmark: HttpGet::GetToBuffer of a 64 KB body from a throw-away Apache on
// loopback, side by side with libcurl's easy interface fetching the same URL (one easy
// handle, connection kept, body copied into a buffer). Rounds alternate between the two;
// the report gives the median time per request of each and their ratio.
//
// HttpGet pauses 50 ms before every request because the devices expect it; that pause is
// set to 0 for the comparison, so the ratio measures the transfer machinery alone. The
// figure with the pause is printed too.

#include "ApacheServer.h"
#include "HttpGet.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;

struct Sink {
    char* data;
    size_t capacity;
    size_t size;
};

size_t Collect(char* bytes, size_t size, size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    const size_t n = std::min(size * count, sink->capacity - sink->size);
    std::memcpy(sink->data + sink->size, bytes, n);
    sink->size += n;
    return size * count;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}
} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 30;
    const int perRound = 20;
    const int bodySize = 65536;

    ApacheServer apache;
    QString error;
    if (!apache.Start(error)) {
        std::fprintf(stderr, "bench_http: %s\n", qPrintable(error));
        return 1;
    }
    const QString path = QStringLiteral("/open/body64k.bin");
    const std::string url = "http://127.0.0.1:" + std::to_string(apache.HttpPort()) + path.toStdString();
    std::vector<char> buffer(2 * bodySize);

    HttpGet http;
    http.SetPauseMs(0);
    if (!http.Connect("127.0.0.1", "", "", 5000, false, HttpGet::Peer::LanDevice, apache.HttpPort())) return 1;
    auto ours = [&] {
        int64_t size = int64_t(buffer.size());
        return http.GetToBuffer(path, buffer.data(), size) && size == bodySize;
    };

    CURL* easy = curl_easy_init();
    Sink sink{buffer.data(), buffer.size(), 0};
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(easy, CURLOPT_PROXY, "");
    auto reference = [&] {
        sink.size = 0;
        long status = 0;
        return curl_easy_perform(easy) == CURLE_OK &&
               curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK && status == 200 &&
               sink.size == size_t(bodySize);
    };

    // Warm both connections and the server's children.
    for (int i = 0; i < perRound; ++i)
        if (!ours() || !reference()) {
            std::fprintf(stderr, "bench_http: a request failed\n");
            return 1;
        }

    std::vector<double> oursMs, referenceMs;
    for (int r = 0; r < rounds; ++r) {
        auto start = Clock::now();
        for (int i = 0; i < perRound; ++i)
            if (!ours()) return 1;
        oursMs.push_back(MsSince(start) / perRound);
        start = Clock::now();
        for (int i = 0; i < perRound; ++i)
            if (!reference()) return 1;
        referenceMs.push_back(MsSince(start) / perRound);
    }

    // The same request with the devices' 50 ms pause, a few times.
    http.SetPauseMs(50);
    auto start = Clock::now();
    for (int i = 0; i < 5; ++i)
        if (!ours()) return 1;
    const double withPause = MsSince(start) / 5;

    curl_easy_cleanup(easy);
    apache.Stop();

    const double mo = Median(oursMs), mr = Median(referenceMs);
    std::printf("GET of a %d-byte body over loopback, median of %d rounds of %d requests\n", bodySize, rounds,
                perRound);
    std::printf("  libcurl easy interface:     %8.3f ms per request\n", mr);
    std::printf("  HttpGet::GetToBuffer:       %8.3f ms per request\n", mo);
    std::printf("  ratio HttpGet / libcurl:    %.2f   (goal: at most 1.20)\n", mr > 0 ? mo / mr : 0.0);
    std::printf("  HttpGet with the 50 ms pause before each request: %.1f ms per request\n", withPause);
    return 0;
}
