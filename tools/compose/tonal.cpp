// Pitched instruments. Every sample is tuned so that C-4 sounds as middle C: single
// cycles of RateCycle(relativeNote) frames, or whole numbers of such cycles.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/compose/instruments.h"
#include "tools/compose/waveforms.h"

namespace qor {

namespace {

constexpr double TwoPi = 2 * std::numbers::pi;
// An octave up doubles the sample rate, so a cycle at the same pitch takes twice the frames. A
// cycle of n frames has room for harmonics below n / 2: the bass and pluck, with 40 and 48, need
// the 128-frame cycle, while the choir's 28 still fit in 64.
constexpr int HighNote = 24;  // relative note of the 128-frame cycles
constexpr int MidNote = 12;   // relative note of the 64-frame cycles

// The phase runs from 0 up to, but not including, 1. The last frame therefore leads straight into
// the first when the cycle loops, with no sample heard twice.
std::vector<double> Cycle(const std::vector<Partial>& partials, int frames) {
    std::vector<double> out(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        out[static_cast<size_t>(i)] = EvaluatePartials(partials, static_cast<double>(i) / frames);
    }
    return out;
}

// Several slightly detuned copies of a spectrum: each voice makes a whole number of cycles
// in `frames`, or a fractional number where the sample loops back and forth.
std::vector<double> Ensemble(const std::vector<Partial>& partials, int frames,
                             const std::vector<double>& cyclesPerVoice, uint32_t seed) {
    NoiseSource phases(seed);
    std::vector<double> out(static_cast<size_t>(frames), 0.0);
    for (double cycles : cyclesPerVoice) {
        std::vector<Partial> voice = partials;
        // Each partial of each voice starts at its own random phase, so the copies do not begin
        // lined up and add up to one sharp peak.
        for (Partial& p : voice) p.phase = TwoPi * phases.Uniform01();
        for (int i = 0; i < frames; ++i) {
            // Over the whole sample the phase covers `cycles` cycles. A whole number ends where it
            // began, which is what lets a forward loop join without a step.
            out[static_cast<size_t>(i)] += EvaluatePartials(voice, cycles * i / frames);
        }
    }
    return out;
}

// Partial amplitudes weighted by a smooth low-pass of the given corner harmonic.
std::vector<Partial> Softened(std::vector<Partial> partials, double corner) {
    // At the corner itself the amplitude is halved. With a corner of 5, harmonic 10 is divided by
    // 1 + 4 and keeps a fifth.
    for (Partial& p : partials) p.amplitude /= 1.0 + std::pow(p.harmonic / corner, 2);
    return partials;
}

// A sung "ah": harmonics weighted by three vowel formants (at the sample's own pitch).
std::vector<Partial> VowelPartials(double fundamental) {
    // Each row holds a centre in Hz, a gain and the distance in Hz from the centre at which the
    // gain has halved.
    const double formants[][3] = {{730, 1.0, 110}, {1090, 0.55, 130}, {2440, 0.25, 200}};
    std::vector<Partial> partials;
    for (int h = 1; h <= 28; ++h) {
        // The small 0.08 / h term keeps harmonics that fall between the formants from vanishing.
        // For a fundamental near 262 Hz, harmonic 3 lies about 55 Hz above the first centre, so x
        // is 0.5 and that formant adds 0.8.
        double f = fundamental * h, weight = 0.08 / h;
        for (const auto& formant : formants) {
            double x = (f - formant[0]) / formant[2];
            weight += formant[1] / (1 + x * x);
        }
        partials.push_back({h, weight, 0});
    }
    return partials;
}

}  // namespace

XmInstrument MakeBass() {
    // A saw whose upper harmonics die away over the first cycles, like a closing filter,
    // over an extra sine at the fundamental for weight.
    std::vector<double> wave =
        AttackThenLoop(RateCycle(HighNote), 16, [](double phase, double cycle) {
            double sum = 0.6 * std::sin(TwoPi * phase);
            for (int h = 1; h <= 40; ++h) {
                // The fundamental stays at 1, since h - 1 is zero, while higher harmonics sink
                // towards 0.22 and stay there in the loop. Harmonic 6 is at about 0.51 after one
                // cycle.
                double level = 0.22 + 0.78 * std::exp(-cycle * (h - 1) / 5.0);
                // Turning the even harmonics by half a cycle moves the saw's jump to the middle of
                // the cycle, so the join between cycles falls on its smooth part.
                sum += level / h * std::sin(TwoPi * h * phase + (h % 2 ? 0 : std::numbers::pi));
            }
            return sum;
        });
    Normalise(wave, 0.97);
    // Loops just the last cycle, so the bright attack is heard once. Counting back from the end
    // keeps this right if the number of attack cycles changes.
    uint32_t loopStart = static_cast<uint32_t>(wave.size()) - RateCycle(HighNote);
    XmInstrument bass = SingleSampleInstrument("bass", MakeSample({.name = "bass",
                                                                   .sixteenBit = true,
                                                                   .relativeNote = HighNote,
                                                                   .loop = XmLoop::Forward,
                                                                   .loopStart = loopStart,
                                                                   .volume = 36},
                                                                  wave));
    // The envelope holds at point 3, level 40, until the key is released; the fadeout then takes
    // the note down.
    bass.volumeEnvelope =
        Envelope({{0, 64}, {4, 56}, {16, 46}, {40, 40}}, EnvelopeOn | EnvelopeSustain, 3);
    bass.fadeout = 1200;
    return bass;
}

XmInstrument MakePluck() {
    // A plucked string: bright at first, the higher harmonics fading fastest.
    NoiseSource colour(71);
    // Weights and phases are drawn once, before the wave is built, so a harmonic keeps the same
    // ones through every cycle and the cycles join smoothly. Both come from one noise source, so
    // changing the order or number of draws changes the timbre.
    std::vector<double> weights(48);
    for (double& w : weights) w = 0.75 + 0.5 * colour.Uniform01();
    std::vector<double> phases(48);
    for (double& p : phases) p = TwoPi * colour.Uniform01();
    std::vector<double> wave =
        AttackThenLoop(RateCycle(HighNote), 24, [&](double phase, double cycle) {
            double sum = 0;
            for (int h = 1; h <= 48; ++h) {
                // The decay grows with the square of the harmonic. After 24 cycles the fundamental
                // still has about 95% of its level, while harmonic 10 is below 1%.
                double level = weights[static_cast<size_t>(h - 1)] / std::pow(h, 0.9) *
                               std::exp(-cycle * h * h / 500.0);
                sum += level * std::sin(TwoPi * h * phase + phases[static_cast<size_t>(h - 1)]);
            }
            return sum;
        });
    Normalise(wave, 0.97);
    uint32_t loopStart = static_cast<uint32_t>(wave.size()) - RateCycle(HighNote);
    XmInstrument pluck = SingleSampleInstrument("pluck", MakeSample({.name = "pluck",
                                                                     .sixteenBit = true,
                                                                     .relativeNote = HighNote,
                                                                     .loop = XmLoop::Forward,
                                                                     .loopStart = loopStart,
                                                                     .volume = 34,
                                                                     .panning = 104},
                                                                    wave));
    // There is no sustain point, so a held note dies by itself at tick 90, 15 rows at speed 6.
    pluck.volumeEnvelope = Envelope({{0, 64}, {3, 52}, {10, 34}, {24, 18}, {50, 8}, {90, 0}});
    // The panning loop begins and ends at 32, so it swings to both sides without a jump on the way
    // round.
    pluck.panningEnvelope =
        Envelope({{0, 32}, {24, 44}, {72, 20}, {96, 32}}, EnvelopeOn | EnvelopeLoop, 0, 0, 3);
    pluck.fadeout = 2048;
    return pluck;
}

namespace {

// Shared by the lead and its echo, which differ in harmonics, volume and panning. The saw's
// partials are appended to the pulse's at 35% and summed in the same cycle. With no loop start
// given, the whole 128-frame sample is the loop.
XmInstrument LeadLike(const char* name, int harmonics, uint8_t volume, uint8_t panning) {
    std::vector<Partial> partials = PulsePartials(harmonics, 0.3);
    for (const Partial& p : SawPartials(harmonics)) {
        partials.push_back({p.harmonic, 0.35 * p.amplitude, p.phase});
    }
    std::vector<double> wave = Cycle(partials, RateCycle(HighNote));
    Normalise(wave, 0.97);
    XmInstrument lead = SingleSampleInstrument(name, MakeSample({.name = name,
                                                                 .sixteenBit = true,
                                                                 .relativeNote = HighNote,
                                                                 .loop = XmLoop::Forward,
                                                                 .volume = volume,
                                                                 .panning = panning},
                                                                wave));
    // The one-tick rise from zero softens the start of the note; point 3, level 46, is then held
    // until release.
    lead.volumeEnvelope =
        Envelope({{0, 0}, {1, 64}, {6, 52}, {20, 46}}, EnvelopeOn | EnvelopeSustain, 3);
    lead.fadeout = 1536;
    lead.vibratoType = 0;
    // The vibrato grows to its full depth over 30 ticks, five rows at speed 6, so short notes stay
    // nearly straight.
    lead.vibratoSweep = 30;
    lead.vibratoDepth = 5;
    lead.vibratoRate = 16;
    return lead;
}

}  // namespace

XmInstrument MakeLead() {
    return LeadLike("lead", 24, 40, 128);
}

// The lead's darker twin for the echo line, off to the left. Its notes die away by
// themselves, as echoes do.
XmInstrument MakeLeadEcho() {
    // Nine harmonics instead of 24 make it darker, and its volume of 20 is half the lead's.
    XmInstrument echo = LeadLike("lead echo", 9, 20, 60);
    // Replaces the sustained envelope set by LeadLike with one that reaches zero at tick 96 even
    // while the key is held.
    echo.volumeEnvelope = Envelope({{0, 0}, {1, 64}, {6, 52}, {20, 44}, {48, 28}, {96, 0}});
    return echo;
}

XmInstrument MakePad() {
    // The sample is 64 * 150 = 9600 frames. Its voices make 149, 150 and 151 cycles, about 11.5
    // cents apart, and because these are whole numbers the forward loop closes cleanly. Keep them
    // whole if the detuning is changed.
    const int cycle = RateCycle(MidNote), cycles = 150;
    std::vector<double> wave = Ensemble(Softened(SawPartials(16), 5), cycle * cycles,
                                        {cycles - 1.0, cycles, cycles + 1.0}, 83);
    Normalise(wave, 0.97);
    XmInstrument pad = SingleSampleInstrument(
        "pad",
        MakeSample({.name = "pad", .relativeNote = MidNote, .loop = XmLoop::Forward, .volume = 22},
                   wave));
    // Swells in, then breathes between two levels while it lasts.
    pad.volumeEnvelope = Envelope({{0, 0}, {20, 36}, {48, 52}, {96, 42}, {144, 52}},
                                  EnvelopeOn | EnvelopeLoop, 0, 2, 4);
    // The loop starts and ends at 28, so the slow drift does not jump; the volume loop does the
    // same, with 52 at points 2 and 4.
    pad.panningEnvelope =
        Envelope({{0, 28}, {100, 36}, {200, 28}}, EnvelopeOn | EnvelopeLoop, 0, 0, 2);
    pad.fadeout = 640;
    pad.vibratoType = 0;
    pad.vibratoSweep = 60;
    pad.vibratoDepth = 2;
    pad.vibratoRate = 6;
    return pad;
}

XmInstrument MakeChoir() {
    const int cycle = RateCycle(MidNote), cycles = 60;
    const double rate = RelativeRate(MidNote);
    // Dividing the rate by the cycle length gives the fundamental in Hz that the formants are
    // placed against. The second voice makes 60.5 cycles, about 14 cents sharp, and so ends half a
    // cycle away from its start.
    std::vector<double> wave =
        Ensemble(VowelPartials(rate / cycle), cycle * cycles, {cycles, cycles + 0.5}, 97);
    Normalise(wave, 0.97);
    // The half cycle left over would click in a forward loop, so this one turns round at its ends.
    // It starts at frame 256, four cycles in.
    XmInstrument choir = SingleSampleInstrument("choir", MakeSample({.name = "choir",
                                                                     .relativeNote = MidNote,
                                                                     .loop = XmLoop::PingPong,
                                                                     .loopStart = 256,
                                                                     .volume = 28},
                                                                    wave));
    choir.volumeEnvelope =
        Envelope({{0, 0}, {12, 40}, {30, 56}, {60, 48}}, EnvelopeOn | EnvelopeSustain, 3);
    choir.fadeout = 800;
    choir.vibratoType = 0;
    choir.vibratoSweep = 40;
    choir.vibratoDepth = 4;
    choir.vibratoRate = 10;
    return choir;
}

XmInstrument MakeBell() {
    // Two-operator frequency modulation with a falling index: a struck electric bell.
    std::vector<double> wave =
        AttackThenLoop(RateCycle(HighNote), 40, [](double phase, double cycle) {
            // The index falls from 3 towards 0.5 and is about 1.4 after six cycles. By cycle 40 it
            // has nearly settled, so the looped last cycle carries on the same tone.
            double index = 0.5 + 2.5 * std::exp(-cycle / 6.0);
            double tine = 0.3 * std::exp(-cycle / 3.0) * std::sin(TwoPi * 7 * phase);
            // Carrier and modulator run at the same pitch and the tine at seven times it. These
            // whole ratios make the wave repeat with each cycle, which the one-cycle loop needs.
            return std::sin(TwoPi * phase + index * std::sin(TwoPi * phase)) + tine;
        });
    Normalise(wave, 0.97);
    uint32_t loopStart = static_cast<uint32_t>(wave.size()) - RateCycle(HighNote);
    XmInstrument bell = SingleSampleInstrument("bell", MakeSample({.name = "bell",
                                                                   .sixteenBit = true,
                                                                   .relativeNote = HighNote,
                                                                   .loop = XmLoop::Forward,
                                                                   .loopStart = loopStart,
                                                                   .volume = 30,
                                                                   .panning = 176},
                                                                  wave));
    // A struck sound has nothing to sustain: the level reaches zero at tick 120, 20 rows at speed
    // 6, whether or not the key is released.
    bell.volumeEnvelope = Envelope({{0, 64}, {6, 44}, {24, 26}, {60, 12}, {120, 0}});
    bell.fadeout = 1024;
    return bell;
}

XmInstrument MakeFlute() {
    std::vector<double> wave = Cycle(TrianglePartials(13), RateCycle(MidNote));
    Normalise(wave, 0.97);
    XmInstrument flute = SingleSampleInstrument("flute", MakeSample({.name = "flute",
                                                                     .relativeNote = MidNote,
                                                                     .loop = XmLoop::Forward,
                                                                     .volume = 52,
                                                                     .panning = 112},
                                                                    wave));
    // Point 2, level 48, is held until release, after a three-tick rise and a slight fall that
    // mark the start of the breath.
    flute.volumeEnvelope = Envelope({{0, 0}, {3, 56}, {10, 48}}, EnvelopeOn | EnvelopeSustain, 2);
    flute.fadeout = 1024;
    flute.vibratoType = 0;
    flute.vibratoSweep = 20;
    flute.vibratoDepth = 8;
    flute.vibratoRate = 18;
    return flute;
}

}  // namespace qor
