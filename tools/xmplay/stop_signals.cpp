/*
 * Turns stop signals into a flag that Wait checks. The constructor blocks the signals and installs
 * the handler; ppoll swaps in a mask that admits them for the length of the wait, and the
 * destructor puts the earlier mask back.
 */
#include "tools/xmplay/stop_signals.h"

#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include <ctime>

namespace qor {
namespace {

constexpr int StopSignalList[] = {SIGINT, SIGTERM, SIGHUP};

// Not reset here, so after one stop each later Wait returns Stop at once.
volatile std::sig_atomic_t stopRaised = 0;

void NoteStop(int) {
    stopRaised = 1;
}

sigset_t StopSet() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : StopSignalList) sigaddset(&set, signal);
    return set;
}

}  // namespace

StopSignals::StopSignals() {
    const sigset_t set = StopSet();
    pthread_sigmask(SIG_BLOCK, &set, &previousMask_);
    struct sigaction action {};
    action.sa_handler = NoteStop;
    sigemptyset(&action.sa_mask);
    for (int signal : StopSignalList) sigaction(signal, &action, nullptr);
}

StopSignals::~StopSignals() {
    pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
}

WaitResult StopSignals::Wait(bool keys, int timeoutMs) {
    const int fd = keys ? STDIN_FILENO : -1;
    if (stopRaised) return WaitResult::Stop;
    sigset_t open = previousMask_;
    // Opened explicitly, as the inherited mask may already have blocked them.
    for (int signal : StopSignalList) sigdelset(&open, signal);
    pollfd input{fd, POLLIN, 0};
    const timespec timeout{timeoutMs / 1000, (timeoutMs % 1000) * 1000000L};
    const int ready = ppoll(&input, fd < 0 ? 0 : 1, &timeout, &open);
    // A signal makes ppoll fail, so the flag is checked before its result.
    if (stopRaised) return WaitResult::Stop;
    return ready > 0 ? WaitResult::Input : WaitResult::Timeout;
}

}  // namespace qor
