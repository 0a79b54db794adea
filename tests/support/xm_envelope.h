// An instrument envelope for the XM writer from its points, type bits, sustain point and
// loop.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "tools/xmwriter/xm_writer.h"

namespace qor {

inline XmEnvelope Envelope(std::vector<XmEnvelopePoint> points, uint8_t type, uint8_t sustain = 0,
                           uint8_t loopStart = 0, uint8_t loopEnd = 0) {
    XmEnvelope envelope;
    envelope.points = std::move(points);
    envelope.type = type;
    envelope.sustain = sustain;
    envelope.loopStart = loopStart;
    envelope.loopEnd = loopEnd;
    return envelope;
}

}  // namespace qor
