#include "platform/headless/stop_signals.h"

#include <signal.h>

#include <csignal>

#include "platform/machine/host.h"

namespace platform {

namespace {

constexpr int stopSignals[] = {SIGTERM, SIGINT, SIGHUP};

volatile std::sig_atomic_t caught = 0;

void noteSignal(int signal) { caught = signal; }

}  // namespace

void catchStopSignals() {
    struct sigaction action {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a wait in poll() returns at once to look at the flag.
    for (const int signal : stopSignals) {
        struct sigaction before {};
        sigaction(signal, nullptr, &before);
        // Ignored by whoever started us (nohup, a shell's background job): stays so.
        if (before.sa_handler != SIG_IGN) sigaction(signal, &action, nullptr);
    }
}

int caughtStopSignal() { return caught; }

void stopIfSignalled() {
    if (caught != 0) throw ProgramStop{0, true};
}

const char* stopSignalName(int signal) {
    switch (signal) {
    case SIGTERM: return "SIGTERM";
    case SIGINT: return "SIGINT";
    case SIGHUP: return "SIGHUP";
    default: return "a signal";
    }
}

void endByCaughtSignal() {
    const int signal = caught;
    if (signal == 0) return;
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

}  // namespace platform
