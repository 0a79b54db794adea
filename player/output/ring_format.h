// The output ring's layout: 100 blocks of 884 stereo frames of 16-bit samples.
#pragma once

#include <cstdint>

namespace qor {

constexpr int RingBlocks = 100;
constexpr int BlockFrames = 884;
constexpr int RingFrames = RingBlocks * BlockFrames;
constexpr uint32_t RingBytes = RingFrames * 4;
constexpr int BlockFloats = BlockFrames * 2;
constexpr uint32_t BlockBytes = BlockFrames * 4;

}  // namespace qor
