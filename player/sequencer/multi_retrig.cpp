// The multi retrig Rxy: a counter of the ticks since the last retrigger and the volume
// actions, by x. Every action but 0 holds the result to 0..64; action 0 leaves even a volume
// above 64 alone and updates nothing.
#include <algorithm>

#include "player/sequencer/effect_helpers.h"

namespace qor {

namespace {

using VolumeAction = int32_t (*)(int32_t volume);

constexpr VolumeAction VolumeActions[16] = {
    nullptr,                              // 0
    [](int32_t v) { return v - 1; },      // 1
    [](int32_t v) { return v - 2; },      // 2
    [](int32_t v) { return v - 4; },      // 3
    [](int32_t v) { return v - 8; },      // 4
    [](int32_t v) { return v - 16; },     // 5
    [](int32_t v) { return 2 * v / 3; },  // 6
    [](int32_t v) { return v >> 1; },     // 7
    [](int32_t v) { return v; },          // 8
    [](int32_t v) { return v + 1; },      // 9
    [](int32_t v) { return v + 2; },      // 10
    [](int32_t v) { return v + 4; },      // 11
    [](int32_t v) { return v + 8; },      // 12
    [](int32_t v) { return v + 16; },     // 13
    [](int32_t v) { return 3 * v / 2; },  // 14
    [](int32_t v) { return 2 * v; },      // 15
};

void ApplyRetrigVolumeAction(Channel& channel, uint8_t action) {
    if (action >= 16 || VolumeActions[action] == nullptr) return;
    channel.volume = std::clamp(VolumeActions[action](channel.volume), 0, 64);
    channel.updateFlags |= UpdateVolume;
}

}  // namespace

// The counter counts this tick; once it reaches the interval the note starts again and the
// count begins anew. With an interval of 0 it counts on without ever retriggering.
void ApplyMultiRetrigStep(Channel& channel) {
    uint8_t count = static_cast<uint8_t>(channel.retrigCounter + 1);
    if (channel.retrigInterval != 0 && count >= channel.retrigInterval) {
        count = 0;
        ApplyRetrigVolumeAction(channel, channel.retrigVolumeAction);
        channel.updateFlags |= UpdateTrigger;
    }
    channel.retrigCounter = count;
}

}  // namespace qor
