/*
 * The handler does nothing but store the signal's number in a volatile sig_atomic_t, an object a
 * handler may portably write; both queries read it, and nothing sets it back to 0.
 */
#include "tools/xmrender/stop_request.h"

#include <csignal>
#include <initializer_list>

namespace qor {

namespace {

volatile std::sig_atomic_t stopSignal = 0;

void NoteSignal(int signal) {
    stopSignal = signal;
}

}  // namespace

void CatchStopSignals() {
    struct sigaction action {};
    action.sa_handler = NoteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(signal, &action, nullptr);
}

bool StopRequested() {
    return stopSignal != 0;
}

int StopSignal() {
    return stopSignal;
}

}  // namespace qor
