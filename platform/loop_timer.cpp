/*
 * Keeps a periodic timer as plain data; the caller passes in the current time and polls for ticks.
 */
#include "platform/loop_timer.h"

#include <algorithm>

namespace qor {

void StartLoopTimer(LoopTimer& timer, uint32_t period, uint64_t now) {
    timer.active = true;
    timer.period = std::max<uint32_t>(period, 1);
    timer.due = now + timer.period;
}

void StopLoopTimer(LoopTimer& timer) {
    timer = {};
}

bool TakeLoopTimerTick(LoopTimer& timer, uint64_t now) {
    if (!timer.active || now < timer.due) return false;
    timer.due += timer.period;
    // With due 100, period 50 and now 170, the next step of 150 has already passed, so due becomes
    // 220.
    if (timer.due <= now) timer.due = now + timer.period;
    return true;
}

int32_t LoopTimerWait(const LoopTimer& timer, uint64_t now, int32_t maxWait) {
    if (!timer.active) return -1;
    if (now >= timer.due) return 0;
    return static_cast<int32_t>(std::min<uint64_t>(timer.due - now, std::max(maxWait, 0)));
}

}  // namespace qor
