// Drums and noises: one-shot kick, snare and tom, and looping noises whose volume
// envelopes shape the hi-hat, the crash and the wind.
#include <cmath>
#include <numbers>

#include "tools/compose/instruments.h"
#include "tools/compose/waveforms.h"

namespace qor {

namespace {

constexpr double TwoPi = 2 * std::numbers::pi;

// Each call starts its own source from the seed, so the drums do not share one running sequence.
std::vector<double> Noise(size_t frames, uint32_t seed) {
    NoiseSource source(seed);
    std::vector<double> out(frames);
    for (double& v : out) v = source.Next();
    return out;
}

// A decaying sine whose pitch falls from start + drop to start, with a short noise click.
std::vector<double> PitchDrop(double rate, double seconds, double start, double drop,
                              double dropTime, double decay, double click, uint32_t seed) {
    size_t frames = static_cast<size_t>(rate * seconds);
    std::vector<double> clickNoise = Noise(frames, seed);
    LowPass(clickNoise, OnePole::At(3000, rate), false);
    std::vector<double> out(frames);
    double phase = 0;
    for (size_t i = 0; i < frames; ++i) {
        double t = static_cast<double>(i) / rate;
        // Falls from 1 to 0 over the last 10 ms; 5 ms before the end it is 0.5.
        double tail = std::min(1.0, (seconds - t) / 0.01);  // no step at the end
        // The phase is summed frame by frame because the frequency keeps changing. The kick starts
        // at 46 + 120 = 166 Hz and is near 90 Hz after 0.03 s.
        phase += TwoPi * (start + drop * std::exp(-t / dropTime)) / rate;
        // The decay sits inside tanh, so the loud start is flattened and the quiet end stays close
        // to a pure sine.
        double body = std::tanh(1.6 * std::sin(phase) * std::exp(-t / decay));
        out[i] = (body + click * clickNoise[i] * std::exp(-t / 0.004)) * tail;
    }
    return out;
}

// Square waves at whole cycle counts of the buffer, so that the mix loops cleanly.
void AddMetal(std::vector<double>& buffer, const std::vector<int>& cycles, double level) {
    // Cycles are counted over the whole buffer, so the pitch of a given count depends on the
    // buffer's size as well as the rate.
    double n = static_cast<double>(buffer.size());
    for (size_t i = 0; i < buffer.size(); ++i) {
        for (int c : cycles) {
            buffer[i] += level * (std::sin(TwoPi * c * static_cast<double>(i) / n) >= 0 ? 1 : -1);
        }
    }
}

}  // namespace

XmInstrument MakeKick() {
    // The note sets both the rate the wave is computed for and the sample's relativeNote. The two
    // must agree, or the drum plays at another pitch and length.
    const int note = 12;
    std::vector<double> wave = PitchDrop(RelativeRate(note), 0.32, 46, 120, 0.03, 0.15, 0.5, 11);
    Normalise(wave, 0.97);
    return SingleSampleInstrument(
        "kick",
        MakeSample({.name = "kick", .sixteenBit = true, .relativeNote = note, .volume = 64}, wave));
}

// Two short tones under longer noise. By 0.1 s the lower tone's factor is down to 0.08 while the
// noise's is still 0.38, so the later part is nearly all noise; the ghost stroke, which starts
// inside the sample, relies on that.
XmInstrument MakeSnare() {
    const int note = 19;
    const double rate = RelativeRate(note);
    size_t frames = static_cast<size_t>(rate * 0.22);
    std::vector<double> noise = Noise(frames, 23);
    HighPass(noise, OnePole::At(900, rate), false);
    LowPass(noise, OnePole::At(9000, rate), false);
    std::vector<double> wave(frames);
    for (size_t i = 0; i < frames; ++i) {
        double t = static_cast<double>(i) / rate;
        double tone = 0.6 * std::sin(TwoPi * 185 * t) * std::exp(-t / 0.05) +
                      0.3 * std::sin(TwoPi * 330 * t) * std::exp(-t / 0.03);
        // 0.22 is the length used for the frame count above; change both together.
        double tail = std::min(1.0, (0.22 - t) / 0.01);
        wave[i] = (tone + 1.6 * noise[i] * std::exp(-t / 0.07)) * tail;
    }
    Normalise(wave, 0.97);
    return SingleSampleInstrument(
        "snare", MakeSample({.name = "snare", .relativeNote = note, .volume = 64}, wave));
}

XmInstrument MakeHiHat() {
    const int note = 24;
    const double rate = RelativeRate(note);
    // The whole 4096-frame buffer is the loop, so the metal's whole cycle counts meet at the seam.
    std::vector<double> wave = Noise(4096, 37);
    AddMetal(wave, {601, 709, 827, 911, 1063, 1201}, 0.12);
    HighPass(wave, OnePole::At(6500, rate), true);
    // A second pass makes the cut below 6500 Hz steeper.
    HighPass(wave, OnePole::At(6500, rate), true);
    Normalise(wave, 0.97);
    XmInstrument hat = SingleSampleInstrument("hihat", MakeSample({.name = "hihat",
                                                                   .relativeNote = note,
                                                                   .loop = XmLoop::Forward,
                                                                   .volume = 32,
                                                                   .panning = 160},
                                                                  wave));
    // The loop would sound on without end; this envelope makes it a stroke, silent from tick 48,
    // which is eight rows at speed 6.
    hat.volumeEnvelope = Envelope({{0, 64}, {2, 40}, {6, 22}, {14, 9}, {30, 3}, {48, 0}});
    return hat;
}

// The kick's recipe tuned higher and longer: 158 Hz falling towards 88 Hz.
XmInstrument MakeTom() {
    const int note = 12;
    std::vector<double> wave = PitchDrop(RelativeRate(note), 0.4, 88, 70, 0.05, 0.16, 0.3, 41);
    Normalise(wave, 0.97);
    return SingleSampleInstrument(
        "tom", MakeSample({.name = "tom", .relativeNote = note, .volume = 44}, wave));
}

XmInstrument MakeCrash() {
    const int note = 24;
    const double rate = RelativeRate(note);
    // The first 2048 frames play once and the remaining 4096 loop. The loop runs back and forth,
    // so the noise turns round at each end instead of jumping to an unrelated value.
    const size_t attack = 2048, loop = 4096;
    std::vector<double> wave = Noise(attack + loop, 53);
    AddMetal(wave, {1931, 2417, 2903}, 0.08);
    HighPass(wave, OnePole::At(2500, rate), false);
    for (size_t i = 0; i < attack; ++i) {
        // The boost falls from 1.8 at the first frame through 1.4 halfway to 1 at the loop's
        // start, so the loop is entered without a step in level.
        wave[i] *= 1.0 + 0.8 * (1.0 - static_cast<double>(i) / attack);
    }
    Normalise(wave, 0.97);
    XmInstrument crash = SingleSampleInstrument("crash", MakeSample({.name = "crash",
                                                                     .relativeNote = note,
                                                                     .loop = XmLoop::PingPong,
                                                                     .loopStart = attack,
                                                                     .volume = 34},
                                                                    wave));
    crash.volumeEnvelope = Envelope({{0, 64}, {6, 44}, {24, 26}, {64, 12}, {128, 4}, {200, 0}});
    // Counts only after a key-off; a crash left alone follows the envelope to silence at tick 200.
    crash.fadeout = 1024;
    return crash;
}

XmInstrument MakeWind() {
    const int note = 12;
    const double rate = RelativeRate(note);
    // Two low passes and a high pass leave a band of noise roughly between 250 and 1400 Hz.
    std::vector<double> wave = Noise(8192, 67);
    LowPass(wave, OnePole::At(1400, rate), false);
    LowPass(wave, OnePole::At(1400, rate), false);
    HighPass(wave, OnePole::At(250, rate), false);
    for (size_t i = 0; i < wave.size(); ++i) {
        double t = static_cast<double>(i) / static_cast<double>(wave.size());
        // Two whole swells over the buffer, between 1.0 and 0.4. The quarter-cycle offset puts a
        // crest at both ends, where the ping-pong loop turns.
        wave[i] *= 0.7 + 0.3 * std::sin(TwoPi * (t * 2 + 0.25));
    }
    Normalise(wave, 0.97);
    XmInstrument wind = SingleSampleInstrument(
        "wind",
        MakeSample({.name = "wind", .relativeNote = note, .loop = XmLoop::PingPong, .volume = 30},
                   wave));
    // Gusts: the volume swings between two levels for as long as the note lasts, and the
    // sound drifts from side to side.
    wind.volumeEnvelope =
        Envelope({{0, 0}, {40, 40}, {90, 60}, {140, 40}}, EnvelopeOn | EnvelopeLoop, 0, 1, 3);
    // Each loop starts and ends on the same value, 40 for volume and 32, the centre, for panning,
    // so neither jumps. The volume loop lasts 100 ticks and this one 240, so they line up again
    // only every 1200 ticks.
    wind.panningEnvelope =
        Envelope({{0, 32}, {60, 52}, {180, 12}, {240, 32}}, EnvelopeOn | EnvelopeLoop, 0, 0, 3);
    // With the volume envelope looping, it is the fadeout that brings a released note to silence.
    wind.fadeout = 256;
    return wind;
}

}  // namespace qor
