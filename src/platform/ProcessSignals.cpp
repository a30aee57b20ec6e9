#include "ProcessSignals.h"

#include <csignal>
#include <thread>

#include <pthread.h>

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

void OnTerminationSignal(std::function<void()> quit) {
    BlockTerminationSignals();
    // Waits for the whole life of the process; the process's end ends it.
    std::thread([quit = std::move(quit)] {
        WaitForTerminationSignal();
        quit();
    }).detach();
}
