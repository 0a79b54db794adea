/*
 * Turns interleaved stereo floats into output samples. Shaping::Of converts the settings into two
 * factors once, and ShapeFrames then applies width, gain and fade to each frame before storing it.
 * Nothing is kept between calls except the caller's clip count, so a render may be shaped block by
 * block.
 */
#include "tools/xmrender/sample_shaping.h"

#include <cmath>

namespace qor {

namespace {

// A sample at the scale of the format, rounded to the nearest (ties to even) and clipped.
template <typename Sample>
Sample Stored(double value, double scale, double low, double high, uint64_t& clipped) {
    // Rounding comes before the range test: at 16 bits 32767.4 becomes 32767 and is not counted,
    // while a full-scale 1.0 becomes 32768, is stored as 32767 and counts as clipped.
    const double scaled = std::nearbyint(value * scale);
    if (scaled < low || scaled > high) {
        ++clipped;
        return static_cast<Sample>(scaled < low ? low : high);
    }
    return static_cast<Sample>(scaled);
}

// The fade's factor for frame `frame` of the render, as FadeOut::Apply scales it.
double FadeFactor(const FadeOut& fade, uint64_t frame) {
    // The unsigned subtraction needs fade.frames to be no more than totalFrames. With 1000 frames
    // and a fade of 100, frame 900 still gets 1 and frame 999 gets 0.01.
    if (fade.frames == 0 || frame < fade.totalFrames - fade.frames) return 1;
    return static_cast<double>(fade.totalFrames - frame) / static_cast<double>(fade.frames);
}

}  // namespace

Shaping Shaping::Of(double gainDb, bool mono, uint32_t separationPercent) {
    Shaping shaping;
    shaping.gain = gainDb == 0 ? 1 : std::pow(10.0, gainDb / 20);
    // Mono overrides the percentage; 100 gives exactly 1, which Neutral and ShapeFrames compare
    // against.
    shaping.separation = mono ? 0 : separationPercent / 100.0;
    return shaping;
}

void ShapeFrames(const float* mix, size_t frames, uint64_t first, const Shaping& shaping,
                 const FadeOut& fade, SampleFormat format, void* out, uint64_t& clipped) {
    for (size_t i = 0; i < frames; ++i) {
        double left = mix[2 * i];
        double right = mix[2 * i + 1];
        if (shaping.separation != 1) {
            const double middle = (left + right) / 2;
            // Scaling only the difference keeps left + right unchanged: 0.8 and 0.2 at separation
            // 0.5 become 0.65 and 0.35.
            const double side = (left - right) / 2 * shaping.separation;
            left = middle + side;
            right = middle - side;
        }
        const double factor = shaping.gain * FadeFactor(fade, first + i);
        left *= factor;
        right *= factor;
        switch (format) {
            case SampleFormat::Int16: {
                auto* samples = static_cast<int16_t*>(out) + 2 * i;
                samples[0] = Stored<int16_t>(left, 32768, -32768, 32767, clipped);
                samples[1] = Stored<int16_t>(right, 32768, -32768, 32767, clipped);
                break;
            }
            case SampleFormat::Int24: {
                auto* samples = static_cast<int32_t*>(out) + 2 * i;
                samples[0] = Stored<int32_t>(left, 8388608, -8388608, 8388607, clipped);
                samples[1] = Stored<int32_t>(right, 8388608, -8388608, 8388607, clipped);
                break;
            }
            // Floats keep values beyond full scale, and `clipped` stays as it was.
            case SampleFormat::Float32: {
                auto* samples = static_cast<float*>(out) + 2 * i;
                samples[0] = static_cast<float>(left);
                samples[1] = static_cast<float>(right);
                break;
            }
        }
    }
}

}  // namespace qor
