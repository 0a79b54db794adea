// Volume and panning envelopes and the key-off fade-out.
#pragma once

#include "player/module/module.h"
#include "player/sequencer/channel_state.h"

namespace qor {

// One step of an envelope; called only when its EnvelopeOn bit is set and it is not done.
void StepEnvelope(Channel& channel, int32_t& point, int32_t& tick, uint8_t type, uint8_t pointCount,
                  const EnvelopePoint* points, uint8_t loopEnd, uint8_t loopStart, uint8_t sustain,
                  int32_t& output, int32_t& value, uint8_t& done, int32_t& step, uint8_t updateBit);

// The envelope work of one tick for both envelopes (each only when on and not done).
void StepEnvelopes(Channel& channel, const Instrument& instrument);

// Releases the key. Without a volume envelope the note falls silent through the channel
// volume, so a volume set later (in the same cell or a later one) is heard again while the
// note fades out.
void KeyOff(Channel& channel, const Instrument& instrument);

// Once the key is released: lowers fadeoutVolume by the instrument's fadeout (not below 0)
// and sets UpdateVolume; does nothing while the key is held.
void ApplyFadeout(Channel& channel, const Instrument& instrument);

// Lxx: moves the volume envelope to tick `position` (when the instrument's envelope is on),
// as if it had run there from the start; the panning envelope (when on) moves with it when
// the volume envelope has a sustain.
void SetEnvelopePositions(Channel& channel, const Instrument& instrument, uint8_t position);

}  // namespace qor
