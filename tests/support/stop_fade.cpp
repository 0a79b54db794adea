/*
 * Looks for a device stop in a capture by comparing whole frames, then leaves the music before it
 * to MatchMutedCapture. MatchStoppedCapture cuts the leading silence so that frame indexes agree
 * in both streams, and FinalStopFade tries stops from the latest back, each checked frame by frame
 * against the scaled render. The number of levels must be at least 1, since levels - 1 is
 * unsigned.
 */
#include "tests/support/stop_fade.h"

#include <algorithm>
#include <cstring>

#include "tests/support/capture_alignment.h"

namespace qor {

std::vector<uint32_t> CaptureFrames(std::span<const uint8_t> bytes) {
    // The division drops an incomplete frame at the end.
    std::vector<uint32_t> frames(bytes.size() / 4);
    std::memcpy(frames.data(), bytes.data(), frames.size() * 4);
    return frames;
}

uint32_t ScaledFrame(uint32_t frame, uint32_t level, uint32_t levels) {
    int16_t samples[2];
    std::memcpy(samples, &frame, 4);
    for (int16_t& sample : samples) {
        // Signed division is what rounds towards zero: -5 at level 1 of 2 gives -2, where a shift
        // would give -3.
        sample = static_cast<int16_t>(sample * static_cast<int32_t>(level) /
                                      static_cast<int32_t>(levels));
    }
    std::memcpy(&frame, samples, 4);
    return frame;
}

bool FadesOutFrom(std::span<const uint32_t> heard, std::span<const uint32_t> render, size_t stop,
                  uint32_t levels) {
    const size_t fade = levels - 1;
    if (stop + fade > heard.size() || stop + fade > render.size()) return false;
    for (size_t k = 0; k < fade; ++k) {
        if (heard[stop + k] != ScaledFrame(render[stop + k], levels - 1 - k, levels)) return false;
    }
    return true;
}

std::optional<size_t> FinalStopFade(std::span<const uint32_t> heard,
                                    std::span<const uint32_t> render, uint32_t levels) {
    const size_t fade = levels - 1;
    const size_t end = std::min(heard.size(), render.size());
    if (end < fade) return std::nullopt;
    // Silence from here to the end of heard; the fade ends there or later.
    size_t silent = heard.size();
    while (silent > 0 && heard[silent - 1] == 0) --silent;
    // An earlier stop would leave sound after its fade: with silent 10 and fade 3, a fade from
    // frame 6 ends at frame 8 while frame 9 still sounds.
    const size_t earliest = silent > fade ? silent - fade : 0;
    // The test comes before the decrement, so the first stop tried is end - fade and the unsigned
    // index never wraps at 0.
    for (size_t stop = end - fade + 1; stop-- > earliest;) {
        if (FadesOutFrom(heard, render, stop, levels)) return stop;
    }
    return std::nullopt;
}

MutedCapture MatchStoppedCapture(const std::vector<uint8_t>& capture,
                                 const std::vector<uint8_t>& render, uint32_t levels,
                                 std::optional<uint64_t> leadingBytes) {
    const std::optional<uint64_t> leading =
        leadingBytes ? leadingBytes : LeadingSilence(capture, render);
    if (!leading || *leading > capture.size() || *leading % 4 != 0) return {};
    const std::vector<uint32_t> heard =
        CaptureFrames(std::span(capture).subspan(static_cast<size_t>(*leading)));
    const std::optional<size_t> stop = FinalStopFade(heard, CaptureFrames(render), levels);
    if (!stop) return {};
    const std::vector<uint8_t> beforeStop(capture.begin(), capture.begin() + *leading + *stop * 4);
    return MatchMutedCapture(beforeStop, render, leading);
}

}  // namespace qor
