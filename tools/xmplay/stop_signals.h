// Waiting for a key or for a signal that asks the player to stop (SIGINT, SIGTERM, SIGHUP).
// The signals are blocked in every thread and let through only while waiting, so none is
// missed between a check and the wait.
#pragma once

#include <csignal>

namespace qor {

enum class WaitResult { Stop, Input, Timeout };

class StopSignals {
public:
    // Blocks the signals in the calling thread (and in threads it creates later) and
    // installs the handler.
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // Waits until a stop signal arrives, fd (when not -1) becomes readable, or timeoutMs
    // passes.
    WaitResult Wait(int fd, int timeoutMs);

private:
    sigset_t previousMask_;
};

}  // namespace qor
