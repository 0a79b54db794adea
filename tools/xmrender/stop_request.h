// SIGINT, SIGTERM and SIGHUP during a render: the handler only notes the signal, and the
// render, which looks after every block, stops, removes what it was writing and exits with
// 128 + the signal's number.
#pragma once

namespace qor {

// Installs the handler for the three signals (without restarting interrupted calls, so that
// a write blocked on a full pipe returns).
void CatchStopSignals();

bool StopRequested();

// The signal that asked for the stop, 0 for none.
int StopSignal();

}  // namespace qor
