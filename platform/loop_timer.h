// A periodic timer kept by an event loop, so that it fires on the loop's own thread. Times
// are milliseconds of a clock that never wraps.
#pragma once

#include <cstdint>

namespace qor {

struct LoopTimer {
    bool active = false;
    uint32_t period = 0;
    uint64_t due = 0;
};

// (Re)starts the timer: first due one period from now. A period of 0 counts as 1.
void StartLoopTimer(LoopTimer& timer, uint32_t period, uint64_t now);
void StopLoopTimer(LoopTimer& timer);

// True when the timer is due; it is then due again one period later, or one period after now
// when the loop has fallen behind (missed ticks are not made up for).
bool TakeLoopTimerTick(LoopTimer& timer, uint64_t now);

// Milliseconds until the timer is due, at most maxWait; -1 when it is stopped.
int32_t LoopTimerWait(const LoopTimer& timer, uint64_t now, int32_t maxWait);

}  // namespace qor
