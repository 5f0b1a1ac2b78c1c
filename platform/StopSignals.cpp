/*
 * The handler leaves the latest stop signal in one flag, which the main path polls before it ends
 * the process by that same signal.
 */
#include "platform/StopSignals.h"

#include <csignal>
#include <cstdlib>

namespace pelm {

namespace {

volatile std::sig_atomic_t stopSignal = 0;

extern "C" void NoteStopSignal(int signal) {
    stopSignal = signal;
}

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};

} // namespace

void CatchStopSignals() {
    struct sigaction action {};
    action.sa_handler = NoteStopSignal;
    sigemptyset(&action.sa_mask);
    for (const int signal : kStopSignals) {
        sigaction(signal, &action, nullptr);
    }
}

int StopSignal() {
    return stopSignal;
}

// The default action goes back first, since raise() would otherwise only run the handler again.
// Without a noted signal SIGTERM is used.
void EndByStopSignal() {
    const int signal = stopSignal != 0 ? int(stopSignal) : SIGTERM;
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    std::raise(signal);
    std::_Exit(128 + signal);
}

} // namespace pelm
