// Start-up benchmark: starts the wizard and an empty Qt window alternately, each on
// the offscreen platform in a throw-away home, and reports the median time from the
// process start to the first painted page and the peak memory of each. The wizard keeps
// its shadow window's 50 ms wait before it opens, so its floor is the empty window plus
// 50 ms: the report gives wizard / floor (goal: at most 1.2) and the peak memory's
// wizard / empty (goal: at most 1.5).
//
//   build-release/bench/bench_startup [runs]

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {
// The shadow window's one-shot timer before it opens the wizard (COrvaleDlg).
constexpr int kOpenWaitMs = 50;

struct Sample {
    double ms = -1;
    long maxRssKb = 0;
};

long long Now() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

Sample RunOnce(const std::string& program) {
    Sample s;
    int out[2];
    if (pipe(out) != 0) return s;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    const long long start = Now();
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ) != 0) return s;
    close(out[1]);
    std::string text;
    char buf[256];
    ssize_t n;
    while ((n = read(out[0], buf, sizeof buf)) > 0) text.append(buf, size_t(n));
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || text.empty()) return s;
    s.ms = double(std::atoll(text.c_str()) - start) / 1e6;
    s.maxRssKb = usage.ru_maxrss;
    return s;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}
} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 15;
    char home[] = "/tmp/vqr-bench-XXXXXX";
    if (!mkdtemp(home)) return 1;
    setenv("HOME", home, 1);
    setenv("XDG_DATA_HOME", (std::string(home) + "/data").c_str(), 1);
    const std::string runtime = std::string(home) + "/run";
    mkdir(runtime.c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    setenv("TMPDIR", home, 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);

    const std::string dir = BENCH_DIR;
    std::vector<double> wizard, empty;
    long wizardRss = 0, emptyRss = 0;
    RunOnce(dir + "/startup_wizard"); // warm the file cache for both
    RunOnce(dir + "/startup_empty");
    for (int i = 0; i < runs; ++i) {
        const Sample w = RunOnce(dir + "/startup_wizard");
        const Sample e = RunOnce(dir + "/startup_empty");
        if (w.ms < 0 || e.ms < 0) {
            std::fprintf(stderr, "a run failed\n");
            return 1;
        }
        wizard.push_back(w.ms);
        empty.push_back(e.ms);
        wizardRss = std::max(wizardRss, w.maxRssKb);
        emptyRss = std::max(emptyRss, e.maxRssKb);
    }
    const double mw = Median(wizard), me = Median(empty);
    const double floor = me + kOpenWaitMs;
    std::printf("start to first painted page, median of %d runs each; peak memory (max RSS)\n", runs);
    std::printf("  empty Qt window:        %8.1f ms   %8ld KB\n", me, emptyRss);
    std::printf("  floor = empty + %d ms:  %8.1f ms\n", kOpenWaitMs, floor);
    std::printf("  wizard:                 %8.1f ms   %8ld KB\n", mw, wizardRss);
    std::printf("  ratio wizard / floor:  %.2f (goal: at most 1.2)\n", mw / floor);
    std::printf("  ratio memory wizard / empty: %.2f (goal: at most 1.5)\n",
                emptyRss > 0 ? double(wizardRss) / double(emptyRss) : 0.0);
    std::string cleanup = std::string("rm -rf ") + home;
    return std::system(cleanup.c_str()) == 0 ? 0 : 0;
}
