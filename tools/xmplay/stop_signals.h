// Waiting for a key or for a signal that asks the player to stop (SIGINT, SIGTERM, SIGHUP).
// The signals are blocked in every thread and let through only while waiting, so none is
// missed between a check and the wait. On Windows the console's own events stand for them
// (stop_signals_windows.cpp).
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

    // Waits until a stop signal arrives, a key waits on standard input (when keys is true),
    // or timeoutMs passes.
    WaitResult Wait(bool keys, int timeoutMs);

private:
#ifndef _WIN32  // Windows' stops come from the console, with no signal mask to keep
    sigset_t previousMask_;
#endif
};

}  // namespace qor
