// A song rendered from the start of play through the library's public render call, as the
// programs play it, and the SHA-256
// digests that stand for the render in the stored list: one of the whole render and one of
// each second, so that a changed render can be traced to the second where it starts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "qorxm.h"

namespace qor {

constexpr uint32_t DigestSecondFrames = 44100;
constexpr uint32_t DigestSeconds = 30;
constexpr uint32_t DigestFrames = DigestSeconds * DigestSecondFrames;
// Frames of each render call, and of each position noted: the player's block.
constexpr uint32_t DigestCallFrames = 884;
// Hex digits kept of each second's digest: enough to find the second, while the digest of
// the whole render decides whether the render changed.
constexpr size_t SecondDigestDigits = 8;

struct SongRender {
    std::vector<int16_t> samples;               // left, right, ... of the frames rendered
    std::vector<qorxm_position> callPositions;  // where in the song each call starts
};

// The first frames frames of the song in the file, rendered DigestCallFrames at a time by a
// handle of its own, and the position at each call's start. False with the library's reason
// in error when the file does not load.
bool RenderFromStart(const std::string& path, uint32_t frames, SongRender& render,
                     std::string& error);

struct RenderDigest {
    std::string whole;                 // SHA-256 of all samples, 64 hex digits
    std::vector<std::string> seconds;  // the first SecondDigestDigits of each second's
};

// The digests of the samples as 16-bit little-endian bytes, as a WAV file holds them.
RenderDigest DigestRender(const std::vector<int16_t>& samples);

}  // namespace qor
