// A song rendered from the start of play exactly as the player streams it, and the SHA-256
// digests that stand for the render in the stored list: one of the whole render and one of
// each second, so that a changed render can be traced to the second where it starts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "player/module/module.h"
#include "player/output/play_position.h"
#include "player/output/ring_format.h"

namespace qor {

constexpr uint32_t DigestSecondFrames = 44100;
constexpr uint32_t DigestSeconds = 30;
constexpr uint32_t DigestFrames = DigestSeconds * DigestSecondFrames;
// Hex digits kept of each second's digest: enough to find the second, while the digest of
// the whole render decides whether the render changed.
constexpr size_t SecondDigestDigits = 8;

struct SongRender {
    std::vector<int16_t> samples;              // left, right, ... of the frames rendered
    std::vector<PlayPosition> blockPositions;  // where in the song each block starts
};

// The first frames frames of the module's play, block after block as RenderBlock
// renders them, and the position at each block's start. The module's playback state is reset first.
SongRender RenderFromStart(Module& module, uint32_t frames);

struct RenderDigest {
    std::string whole;                 // SHA-256 of all samples, 64 hex digits
    std::vector<std::string> seconds;  // the first SecondDigestDigits of each second's
};

// The digests of the samples as 16-bit little-endian bytes, as a WAV file holds them.
RenderDigest DigestRender(const std::vector<int16_t>& samples);

}  // namespace qor
