// SIGINT, SIGTERM and SIGHUP during a render: the handler only notes the signal, and the
// render, which looks after every block, stops, removes what it was writing and exits with
// 128 + the signal's number.
#pragma once

#include <csignal>

// Windows has no hang-up signal: there the console's closing counts as one, under the number
// it has elsewhere.
#ifndef SIGHUP
#define SIGHUP 1
#endif

namespace qor {

// Installs the handler for the three signals (without restarting interrupted calls, so that
// a write blocked on a full pipe returns).
void CatchStopSignals();

bool StopRequested();

// The signal that asked for the stop, 0 for none.
int StopSignal();

}  // namespace qor
