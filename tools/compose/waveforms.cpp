/*
 * Turns numeric recipes into instrument samples. The shape builders return lists of partials,
 * which EvaluatePartials sums at one point of the cycle; a shape function passed to AttackThenLoop
 * can call it for each frame. LowPass, HighPass and Normalise rework a buffer in place, and
 * ToFrames comes last because it rounds and clips. Only NoiseSource keeps state between calls.
 */
#include "tools/compose/waveforms.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qor {

double RelativeRate(int relativeNote) {
    return BaseRate * std::exp2(relativeNote / 12.0);
}

// The seed must not be 0: shifts and XORs keep a zero state at zero.
float NoiseSource::Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // Read as signed, the state divides down to -1..1; float rounding lets 1.0 itself occur.
    return static_cast<float>(static_cast<int32_t>(state_)) / 2147483648.0f;
}

double EvaluatePartials(const std::vector<Partial>& partials, double phase) {
    double sum = 0;
    for (const Partial& p : partials) {
        sum += p.amplitude * std::sin(2 * std::numbers::pi * p.harmonic * phase + p.phase);
    }
    return sum;
}

std::vector<Partial> SawPartials(int count) {
    std::vector<Partial> partials;
    // Phase pi flips the even harmonics, giving sin x - sin 2x / 2 + ..., a rising ramp that jumps
    // at mid-cycle.
    for (int h = 1; h <= count; ++h) partials.push_back({h, 1.0 / h, h % 2 ? 0 : std::numbers::pi});
    return partials;
}

std::vector<Partial> PulsePartials(int count, double duty) {
    std::vector<Partial> partials;
    for (int h = 1; h <= count; ++h) {
        // A duty of 0.5 gives 1, 0, -1/3 for harmonics 1 to 3.
        double amplitude = std::sin(std::numbers::pi * h * duty) / h;
        partials.push_back({h, amplitude, std::numbers::pi / 2});
    }
    return partials;
}

std::vector<Partial> TrianglePartials(int count) {
    std::vector<Partial> partials;
    for (int h = 1; h <= count; h += 2) {
        // Signs alternate: harmonic 3 gets 1/9 at phase pi, harmonic 5 gets 1/25 at phase 0.
        partials.push_back({h, 1.0 / (h * h), (h / 2) % 2 ? std::numbers::pi : 0});
    }
    return partials;
}

std::vector<double> AttackThenLoop(int cycle, int attackCycles,
                                   const std::function<double(double, double)>& shape) {
    std::vector<double> out;
    out.reserve(static_cast<size_t>(cycle * (attackCycles + 1)));
    for (int c = 0; c <= attackCycles; ++c) {
        for (int i = 0; i < cycle; ++i) {
            double phase = static_cast<double>(i) / cycle;
            // With attackCycles 2 the index climbs from 0 to 2 over two cycles, then the clamp
            // holds it at 2.
            double index = std::min<double>(c + phase, attackCycles);
            out.push_back(shape(phase, index));
        }
    }
    return out;
}

OnePole OnePole::At(double corner, double rate) {
    return {1.0 - std::exp(-2 * std::numbers::pi * corner / rate)};
}

namespace {

void RunLowPass(const std::vector<double>& in, std::vector<double>& out, double a, double& state) {
    for (size_t i = 0; i < in.size(); ++i) {
        state += a * (in[i] - state);
        out[i] = state;
    }
}

}  // namespace

void LowPass(std::vector<double>& buffer, OnePole filter, bool wrap) {
    std::vector<double> out(buffer.size());
    double state = 0;
    // This pass only warms up the state; the next one overwrites its output.
    if (wrap) RunLowPass(buffer, out, filter.coefficient, state);
    RunLowPass(buffer, out, filter.coefficient, state);
    buffer = out;
}

void HighPass(std::vector<double>& buffer, OnePole filter, bool wrap) {
    std::vector<double> low = buffer;
    LowPass(low, filter, wrap);
    for (size_t i = 0; i < buffer.size(); ++i) buffer[i] -= low[i];
}

void Normalise(std::vector<double>& buffer, double peak) {
    double largest = 0;
    for (double v : buffer) largest = std::max(largest, std::abs(v));
    // A silent buffer stays as it is, which avoids dividing by zero.
    if (largest == 0) return;
    for (double& v : buffer) v *= peak / largest;
}

std::vector<int16_t> ToFrames(const std::vector<double>& buffer, bool sixteenBit) {
    double scale = sixteenBit ? 32767.0 : 127.0;
    std::vector<int16_t> frames;
    frames.reserve(buffer.size());
    for (double v : buffer) {
        // Full scale 1.0 gives 32767 and -1.0 gives -32767; only values beyond -1 can reach
        // -32768.
        double scaled = std::clamp(std::nearbyint(v * scale), -scale - 1, scale);
        frames.push_back(static_cast<int16_t>(scaled));
    }
    return frames;
}

}  // namespace qor
