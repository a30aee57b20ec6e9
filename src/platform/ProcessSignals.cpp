#include "ProcessSignals.h"

#include <cerrno>
#include <csignal>
#include <thread>

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace {
sigset_t TerminationSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    return set;
}
} // namespace

void BlockTerminationSignals() {
    const sigset_t set = TerminationSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

int WaitForTerminationSignal() {
    const sigset_t set = TerminationSignals();
    int signal = 0;
    while (sigwait(&set, &signal) != 0) {
    }
    return signal;
}

namespace {
int g_signalPipe[2] = {-1, -1};
void WakeOnSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(g_signalPipe[1], &byte, 1);
}
} // namespace

void OnTerminationSignal(std::function<void()> quit) {
    // A handler, not a blocked mask: programs this one starts (a browser, say) get the
    // signals' usual handling back when they exec, and would inherit a blocked mask.
    if (pipe2(g_signalPipe, O_CLOEXEC) != 0) return;
    struct sigaction action = {};
    action.sa_handler = WakeOnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
    // Waits for the whole life of the process; the process's end ends it.
    std::thread([quit = std::move(quit)] {
        char byte = 0;
        while (read(g_signalPipe[0], &byte, 1) < 0 && errno == EINTR) {
        }
        quit();
    }).detach();
}
