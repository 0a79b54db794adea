// The volume column on the ticks after a row's first, by the byte's high nibble: the
// volume and panning slides act (on these ticks only), vibrato moves and tone portamento
// steps; the rest acted on tick 0 only.
#include <algorithm>

#include "player/sequencer/effect_helpers.h"
#include "player/sequencer/tick_effects.h"

namespace qor {

namespace {

using VolumeColumnAction = void (*)(Channel&, uint8_t y);

void Nothing(Channel&, uint8_t) {}

// The volume slides run on every tick but the first and end a tremor's mute.
void SlideVolumeDown(Channel& channel, uint8_t y) {
    channel.volume = std::max(channel.volume - y, 0);
    channel.tremorMuted = 0;
    channel.updateFlags |= UpdateVolume;
}

void SlideVolumeUp(Channel& channel, uint8_t y) {
    channel.volume = std::min(channel.volume + y, 64);
    channel.tremorMuted = 0;
    channel.updateFlags |= UpdateVolume;
}

void Vibrato(Channel& channel, uint8_t y) {
    channel.vibratoDepth = y;
    ApplyVibrato(channel);
    AdvanceVibratoPosition(channel);
}

void SlidePanningDown(Channel& channel, uint8_t y) {
    channel.panning = UnboundedSlide(channel.panning, -y);
    channel.updateFlags |= UpdatePanning;
}

void SlidePanningUp(Channel& channel, uint8_t y) {
    channel.panning = UnboundedSlide(channel.panning, y);
    channel.updateFlags |= UpdatePanning;
}

void TonePortamento(Channel& channel, uint8_t) {
    ApplyTonePortamento(channel);
}

constexpr VolumeColumnAction VolumeColumnActions[16] = {
    Nothing,           // 0x0y
    Nothing,           // 0x1y set volume
    Nothing,           // 0x2y
    Nothing,           // 0x3y
    Nothing,           // 0x4y
    Nothing,           // 0x5y
    SlideVolumeDown,   // 0x6y
    SlideVolumeUp,     // 0x7y
    Nothing,           // 0x8y fine volume slide down
    Nothing,           // 0x9y fine volume slide up
    Nothing,           // 0xAy vibrato speed
    Vibrato,           // 0xBy
    Nothing,           // 0xCy set panning
    SlidePanningDown,  // 0xDy
    SlidePanningUp,    // 0xEy
    TonePortamento,    // 0xFy
};

}  // namespace

void ApplyTickVolumeColumn(TickChannel& tick) {
    const uint8_t volume = tick.cell.volume;
    VolumeColumnActions[HighNibble(volume)](tick.channel, LowNibble(volume));
}

}  // namespace qor
