// Sound synthesis for the theme song's instruments: deterministic noise, band-limited
// single cycles built from harmonics, simple filters, and conversion to sample frames.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace qor {

// Sample rates of the instruments: a sample whose relative note is k semitones plays at
// 8363 x 2^(k/12) frames per second on C-4. A cycle of RateCycle(k) frames then sounds
// as middle C (about 261 Hz) on C-4.
constexpr double BaseRate = 8363.0;
double RelativeRate(int relativeNote);
constexpr int RateCycle(int relativeNote) {
    return 32 << (relativeNote / 12);
}

// White noise in -1..1 from a 32-bit xorshift generator; the same seed gives the same
// sequence on every machine.
class NoiseSource {
public:
    explicit NoiseSource(uint32_t seed) : state_(seed) {}
    float Next();
    float Uniform01() { return (Next() + 1.0f) * 0.5f; }

private:
    uint32_t state_;
};

// A harmonic's amplitude and phase (radians) in a cycle.
struct Partial {
    int harmonic = 1;
    double amplitude = 0;
    double phase = 0;
};

// The value at `phase` cycles (0..1) of the sum of partials.
double EvaluatePartials(const std::vector<Partial>& partials, double phase);

// Partials of classic shapes, limited to `count` harmonics.
std::vector<Partial> SawPartials(int count);
std::vector<Partial> PulsePartials(int count, double duty);
std::vector<Partial> TrianglePartials(int count);

// A sound that changes over its first `attackCycles` cycles of `cycle` frames and then
// repeats its last state for ever: shape(phase, cycleIndex) is evaluated with the cycle
// index rising during the attack and held at attackCycles for the loop cycle, so the loop
// joins the attack without a step. Returns attackCycles + 1 cycles; the last one is the
// loop.
std::vector<double> AttackThenLoop(
    int cycle, int attackCycles,
    const std::function<double(double phase, double cycleIndex)>& shape);

// One-pole filters run over a buffer; `wrap` runs them twice around a looping buffer and
// keeps the second pass, so that the result joins its own start.
struct OnePole {
    double coefficient = 0;  // from the corner frequency and rate
    static OnePole At(double corner, double rate);
};
void LowPass(std::vector<double>& buffer, OnePole filter, bool wrap);
void HighPass(std::vector<double>& buffer, OnePole filter, bool wrap);

// Scales the buffer so that its largest magnitude is `peak` (0..1).
void Normalise(std::vector<double>& buffer, double peak);

// Frames for the writer: 8-bit values in -128..127 or 16-bit values, rounded to nearest.
std::vector<int16_t> ToFrames(const std::vector<double>& buffer, bool sixteenBit);

}  // namespace qor
