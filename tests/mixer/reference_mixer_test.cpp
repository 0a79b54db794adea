// The mixer, with each implementation of its frame loops, against the slow reference in
// reference_mixer.h, bit for bit: the floats it adds and every field of every voice, on
// voices built by hand for each rule and on many random voices and calls.
#include "tests/mixer/reference_mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "player/mixer/mixer.h"

namespace qor {
namespace {

using Pool = std::array<Voice, VoiceCount>;

// A sample laid out as the loader lays it out: the frames, then zeros to the guard frames'
// end, with the guard frame at the loop end; no data at all for length 0.
struct TestSample {
    std::vector<int16_t> data;
    Sample sample{};
};

std::unique_ptr<TestSample> BuildSample(const std::vector<int16_t>& frames, uint8_t loopMode,
                                        uint32_t loopStart = 0, uint32_t loopLength = 0) {
    auto built = std::make_unique<TestSample>();
    Sample& sample = built->sample;
    sample.length = static_cast<uint32_t>(frames.size());
    sample.loopMode = loopMode;
    const bool loops = (loopMode & (LoopForward | LoopPingPong)) != 0;
    sample.loopStart = loops ? loopStart : 0;
    sample.loopLength = loops ? loopLength : sample.length;
    if (frames.empty()) return built;
    built->data.assign(frames.size() + SampleGuardFrames, 0);
    std::copy(frames.begin(), frames.end(), built->data.begin());
    const uint32_t loopEnd = sample.loopStart + sample.loopLength;
    if (loopMode == LoopForward) built->data[loopEnd] = built->data[sample.loopStart];
    if (loopMode == LoopPingPong) built->data[loopEnd] = built->data[loopEnd - 1];
    sample.data = built->data.data();
    return built;
}

Pool IdlePool() {
    Pool pool{};
    for (int i = 0; i < VoiceCount; ++i) {
        pool[i].slot = i;
        pool[i].stepInteger = 1;
    }
    return pool;
}

std::string Describe(const Voice& v) {
    std::ostringstream out;
    out << "slot " << v.slot << " sample " << v.sample;
    if (v.sample != nullptr)
        out << " (length " << v.sample->length << " loop " << v.sample->loopStart << "+"
            << v.sample->loopLength << " mode " << int{v.sample->loopMode} << ")";
    out << std::hex << " position 0x" << v.position << "." << v.positionFraction << " step 0x"
        << v.stepInteger << "." << v.stepFraction << std::dec << " backwards " << v.backwards
        << " targets " << v.leftTarget << "/" << v.rightTarget << " current " << v.currentLeft
        << "/" << v.currentRight << " ramp targets " << v.rampLeftTarget << "/" << v.rampRightTarget
        << " steps " << std::hexfloat << v.rampLeftStep << "/" << v.rampRightStep
        << std::defaultfloat << " frames left " << v.rampFramesLeft << " tail " << v.tailValue
        << " at " << std::hexfloat << v.tailLeft << "/" << v.tailRight << std::defaultfloat
        << " frames left " << v.tailFramesLeft;
    return out.str();
}

bool SameVoice(const Voice& a, const Voice& b) {
    return a.slot == b.slot && a.sample == b.sample && a.leftTarget == b.leftTarget &&
           a.rightTarget == b.rightTarget && a.position == b.position &&
           a.positionFraction == b.positionFraction && a.stepFraction == b.stepFraction &&
           a.stepInteger == b.stepInteger && a.backwards == b.backwards &&
           a.rampLeftTarget == b.rampLeftTarget && a.rampRightTarget == b.rampRightTarget &&
           a.currentLeft == b.currentLeft && a.currentRight == b.currentRight &&
           std::memcmp(&a.rampLeftStep, &b.rampLeftStep, sizeof(float)) == 0 &&
           std::memcmp(&a.rampRightStep, &b.rampRightStep, sizeof(float)) == 0 &&
           a.rampFramesLeft == b.rampFramesLeft && a.tailValue == b.tailValue &&
           std::memcmp(&a.tailLeft, &b.tailLeft, sizeof(float)) == 0 &&
           std::memcmp(&a.tailRight, &b.tailRight, sizeof(float)) == 0 &&
           a.tailFramesLeft == b.tailFramesLeft;
}

// One implementation of the mixer under test.
struct Mixer {
    std::string name;
    void (*mix)(const FrameKernels* kernels, Voice* pool, float* destination, uint32_t frames);
    const FrameKernels* kernels;
};

std::vector<Mixer> MixersUnderTest() {
    std::vector<Mixer> mixers;
    mixers.push_back({"MixVoices",
                      [](const FrameKernels*, Voice* pool, float* destination, uint32_t frames) {
                          MixVoices(pool, destination, frames);
                      },
                      nullptr});
    int count = 0;
    const FrameKernels* const* kernels = SupportedKernels(count);
    for (int i = 0; i < count; ++i)
        mixers.push_back(
            {std::string("MixVoicesWith ") + kernels[i]->name,
             [](const FrameKernels* chosen, Voice* pool, float* destination, uint32_t frames) {
                 MixVoicesWith(*chosen, pool, destination, frames);
             },
             kernels[i]});
    return mixers;
}

// The first difference between the reference's result and a mixer's, or "" when none.
std::string FirstDifference(const Pool& expectedPool, const std::vector<float>& expected,
                            const Pool& actualPool, const std::vector<float>& actual) {
    for (size_t i = 0; i < expected.size(); ++i) {
        if (std::memcmp(&expected[i], &actual[i], sizeof(float)) == 0) continue;
        std::ostringstream out;
        out << "float " << i << " (frame " << i / 2 << (i % 2 ? " right" : " left")
            << "): expected " << std::hexfloat << expected[i] << " got " << actual[i];
        return out.str();
    }
    for (int slot = 0; slot < VoiceCount; ++slot) {
        if (SameVoice(expectedPool[slot], actualPool[slot])) continue;
        return "voice after the call:\n  expected " + Describe(expectedPool[slot]) +
               "\n  got      " + Describe(actualPool[slot]);
    }
    return "";
}

// Runs one call on the reference and on every mixer from the same voices and destination;
// returns the reference's result in pool and destination and "" when all agree, otherwise
// a reproducer of the first mismatch.
std::string CompareCall(Pool& pool, std::vector<float>& destination, uint32_t frameCount,
                        reference::Notes& notes) {
    const Pool before = pool;
    const std::vector<float> start = destination;
    reference::MixVoices(pool.data(), destination.data(), frameCount, notes);
    for (const Mixer& mixer : MixersUnderTest()) {
        Pool tested = before;
        std::vector<float> out = start;
        mixer.mix(mixer.kernels, tested.data(), out.data(), frameCount);
        const std::string difference = FirstDifference(pool, destination, tested, out);
        if (difference.empty()) continue;
        std::ostringstream report;
        report << mixer.name << ", frameCount " << frameCount << ", voices before the call:";
        for (const Voice& voice : before)
            if (voice.sample != nullptr) report << "\n  " << Describe(voice);
        report << "\n" << difference;
        return report.str();
    }
    return "";
}

// ---------------------------------------------------------------------------------------
// Voices built by hand for each rule.

constexpr uint64_t Unit = reference::Unit;
constexpr uint64_t Epsilon = reference::Epsilon;
constexpr uint64_t Half = Unit / 2;
constexpr uint64_t Quarter = Unit / 4;
constexpr uint64_t Hz100 = 9739155;  // just above 100 / 44,100 frame

std::vector<int16_t> Rising(uint32_t count, int first, int increment) {
    std::vector<int16_t> values(count);
    for (uint32_t i = 0; i < count; ++i) values[i] = static_cast<int16_t>(first + i * increment);
    return values;
}

// Alternating extremes: the largest differences between neighbours.
std::vector<int16_t> Extremes(uint32_t count) {
    std::vector<int16_t> values(count);
    for (uint32_t i = 0; i < count; ++i) values[i] = i % 2 ? int16_t{32767} : int16_t{-32768};
    return values;
}

// The sample of a case: its frames and loop.
struct CaseSample {
    std::vector<int16_t> frames;
    uint8_t loopMode = LoopNone;
    uint32_t loopStart = 0;
    uint32_t loopLength = 0;
};

CaseSample NoLoop(std::vector<int16_t> frames) {
    return {std::move(frames)};
}

CaseSample Forward(std::vector<int16_t> frames, uint32_t start, uint32_t length) {
    return {std::move(frames), LoopForward, start, length};
}

CaseSample PingPong(std::vector<int16_t> frames, uint32_t start, uint32_t length) {
    return {std::move(frames), LoopPingPong, start, length};
}

// Where the voice stands and how it moves.
struct Motion {
    uint64_t position;
    uint64_t step;
    int32_t backwards;
};

Motion Ahead(uint64_t position, uint64_t step) {
    return {position, step, 0};
}

Motion Back(uint64_t position, uint64_t step) {
    return {position, step, 1};
}

// Targets, current weights, and a ramp under way when framesLeft is not 0 (planned from
// the weights rampFrom towards the targets).
struct Weights {
    int32_t leftTarget;
    int32_t rightTarget;
    int32_t currentLeft;
    int32_t currentRight;
    int32_t framesLeft = 0;
    int32_t rampFrom = 0;
};

Weights Steady(int32_t left, int32_t right) {
    return {left, right, left, right};
}

Weights ToPlan(int32_t left, int32_t right, int32_t fromLeft, int32_t fromRight) {
    return {left, right, fromLeft, fromRight};
}

Weights UnderWay(int32_t left, int32_t right, int32_t currentLeft, int32_t currentRight,
                 int32_t framesLeft, int32_t rampFrom) {
    return {left, right, currentLeft, currentRight, framesLeft, rampFrom};
}

struct HandCase {
    const char* name;
    CaseSample sample;
    Motion motion;
    Weights weights;
    std::vector<uint32_t> calls;  // frame counts of the calls, one after another
};

Voice HandVoice(const HandCase& c, const Sample& sample) {
    Voice voice{};
    voice.sample = &sample;
    reference::SetPosition(voice, c.motion.position);
    voice.stepInteger = static_cast<uint32_t>(c.motion.step >> 32);
    voice.stepFraction = static_cast<uint32_t>(c.motion.step);
    voice.backwards = c.motion.backwards;
    const Weights& w = c.weights;
    voice.leftTarget = w.leftTarget;
    voice.rightTarget = w.rightTarget;
    voice.currentLeft = w.currentLeft;
    voice.currentRight = w.currentRight;
    if (w.framesLeft != 0) {
        voice.rampLeftTarget = w.leftTarget;
        voice.rampRightTarget = w.rightTarget;
        voice.rampLeftStep = static_cast<float>(w.leftTarget - w.rampFrom) * (1.0f / 534773760.0f);
        voice.rampRightStep =
            static_cast<float>(w.rightTarget - w.rampFrom) * (1.0f / 534773760.0f);
        voice.rampFramesLeft = w.framesLeft;
    }
    return voice;
}

template <typename... Frames>
std::vector<uint32_t> Calls(Frames... frames) {
    return {static_cast<uint32_t>(frames)...};
}

class HandBuiltVoices : public testing::TestWithParam<HandCase> {};

TEST_P(HandBuiltVoices, EveryMixerMixesAsTheReference) {
    const HandCase& c = GetParam();
    const CaseSample& s = c.sample;
    const auto owned = BuildSample(s.frames, s.loopMode, s.loopStart, s.loopLength);
    Pool pool = IdlePool();
    pool[3] = HandVoice(c, owned->sample);
    pool[3].slot = 3;
    reference::Notes notes;
    for (size_t call = 0; call < c.calls.size(); ++call) {
        // Something already in the floats, as an earlier voice leaves it.
        const auto earlier = [](size_t i) {
            return i % 3 == 0 ? 0.0f : static_cast<float>(i) * 0.3f - 7.0f;
        };
        std::vector<float> destination(2 * size_t{c.calls[call]} + 2);
        for (size_t i = 0; i < destination.size(); ++i) destination[i] = earlier(i);
        const std::string difference = CompareCall(pool, destination, c.calls[call], notes);
        ASSERT_EQ(difference, "") << "call " << call;
        const size_t after = 2 * size_t{c.calls[call]};
        EXPECT_EQ(destination[after], earlier(after)) << "the frame after the call";
    }
    EXPECT_EQ(notes.outsideReads, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, HandBuiltVoices,
    testing::Values(
        // Sample ends, no loop.
        HandCase{"EndsTenFramesIntoACallOf100", NoLoop(Rising(10, 500, 100)), Ahead(0, Unit),
                 Steady(200, 50), Calls(100, 100)},
        HandCase{"LastFrameInterpolatesTowardsTheZeroGuard", NoLoop({1000, 2000}),
                 Ahead(Unit + Half, Unit), Steady(255, 255), Calls(3)},
        HandCase{"LengthZeroEndsWithoutARead", NoLoop({}), Ahead(0, Unit), ToPlan(100, 100, 0, 0),
                 Calls(10)},
        HandCase{"LengthOne", NoLoop({12345}), Ahead(0, Quarter), Steady(128, 64), Calls(7)},
        HandCase{"LengthOneForwardLoopFastStep", Forward({-9876}, 0, 1),
                 Ahead(0, 37 * Unit + 12345), Steady(100, 90), Calls(50, 1, 0, 884)},
        HandCase{"LengthOnePingPongLoop", PingPong({-9876}, 0, 1), Ahead(0, 3 * Unit + Quarter + 1),
                 Steady(100, 90), Calls(50, 1, 0, 884)},
        HandCase{"Exactly44100HzAddsEachValue", NoLoop(Rising(300, -15000, 97)), Ahead(0, Unit),
                 Steady(77, 33), Calls(256)},
        HandCase{"At100Hz", Forward(Extremes(8), 2, 5), Ahead(Unit + 1, Hz100), Steady(128, 128),
                 Calls(884, 884)},
        // Calls of 0 frames on a boundary: wrapped, mirrored or ended all the same.
        HandCase{"ZeroFramesOnTheEndOfASample", NoLoop(Rising(8, 1, 1)), Ahead(8 * Unit, Unit),
                 Steady(90, 90), Calls(0)},
        HandCase{"ZeroFramesOnTheEndOfAForwardLoop", Forward(Rising(8, 1, 1), 2, 4),
                 Ahead(6 * Unit + 7, Unit), Steady(90, 90), Calls(0)},
        HandCase{"ZeroFramesOnTheEndOfAPingPongLoop", PingPong(Rising(8, 1, 1), 2, 4),
                 Ahead(6 * Unit, Unit), Steady(90, 90), Calls(0)},
        HandCase{"ZeroFramesOnTheStartOfAPingPongLoop", PingPong(Rising(8, 1, 1), 2, 4),
                 Back(2 * Unit, Unit), Steady(90, 90), Calls(0)},
        HandCase{"ZeroFramesOnABoundaryWithARampJustPlanned", Forward(Rising(8, 1, 1), 2, 4),
                 Ahead(6 * Unit, Unit), ToPlan(90, 10, 0, 0), Calls(0, 5)},
        HandCase{"ZeroFramesOnABoundaryWithARampUnderWay", PingPong(Rising(8, 1, 1), 2, 4),
                 Ahead(6 * Unit, Unit), UnderWay(90, 10, 40, 40, 77, 3), Calls(0, 100)},
        // Ramps.
        HandCase{"NewNoteRampsOver50FramesThenTheRest",
                 Forward(std::vector<int16_t>(4096, 1000), 0, 4096), Ahead(0, Unit),
                 ToPlan(100, 100, 0, 0), Calls(50, 100)},
        HandCase{"RampCarriedAcrossManyWrapsAndCalls", Forward(Rising(5, 100, 3000), 1, 3),
                 Ahead(0, Unit + Half + 3), ToPlan(128, 7, 0, 120), Calls(3, 1, 17, 0, 40, 200)},
        HandCase{"RampCarriedAcrossMirrors", PingPong(Rising(5, 100, 3000), 1, 3),
                 Ahead(0, 2 * Unit + 5), ToPlan(128, 7, 0, 120), Calls(3, 1, 17, 0, 40, 200)},
        HandCase{"RampEndsBeforeTheBoundaryAndTheCallGoesOn",
                 Forward(Rising(2000, -900, 1), 100, 1000), Ahead(500 * Unit, Unit),
                 ToPlan(64, 64, 0, 0), Calls(884)},
        HandCase{"RampEndsExactlyOnTheBoundary", Forward(Rising(300, -900, 7), 0, 128),
                 Ahead(0, Unit), ToPlan(64, 0, 0, 64), Calls(300)},
        HandCase{"RampUnderWayWithFramesLeft1", NoLoop(Rising(300, -900, 7)), Ahead(0, Unit - 1),
                 UnderWay(64, 0, 63, 1, 1, 0), Calls(300)},
        HandCase{"RampDownToSilence", NoLoop(Rising(300, 9000, -60)), Ahead(0, Unit + 77),
                 ToPlan(0, 0, 128, 128), Calls(200)},
        HandCase{"WeightsBeyondTheUsualRange", Forward(Extremes(64), 0, 64), Ahead(0, 3 * Half + 1),
                 ToPlan(3000000, -4000000, 1, 2500000), Calls(60, 200)},
        // Forward loops.
        HandCase{"ForwardLoopOf3AtAStepOf7AndAHalf", Forward(Rising(10, 100, 100), 4, 3),
                 Ahead(0, 7 * Unit + Half), Steady(255, 0), Calls(4, 30)},
        HandCase{"ForwardLoopOf1", Forward(Rising(10, 100, 100), 9, 1), Ahead(0, Half + 1),
                 Steady(255, 7), Calls(30, 300)},
        HandCase{"ForwardLoopEndingBeforeTheSampleEnds", Forward(Rising(50, 100, 100), 10, 20),
                 Ahead(0, Unit + Quarter), Steady(60, 70), Calls(884)},
        // Short forward loops wrapped many times in one call: from one wrap to the next the
        // chunks' frame counts change by a frame at most, or jump where the step is longer
        // than the loop; steps a few epsilon off whole frames, odd positions next to the
        // loop end.
        HandCase{"ForwardLoopOf2AtOneFrameLessEpsilon", Forward(Rising(6, 100, 2000), 2, 2),
                 Ahead(3 * Unit + 1, Unit - 1), Steady(200, 90), Calls(884, 1, 884)},
        HandCase{"ForwardLoopOf2AtOneFrameAndEpsilon", Forward(Rising(6, 100, 2000), 2, 2),
                 Ahead(4 * Unit - 3, Unit + 1), Steady(200, 90), Calls(884, 2, 884)},
        HandCase{"ForwardLoopOf5AtTwoFramesLessEpsilon", Forward(Extremes(9), 3, 5),
                 Ahead(7 * Unit + 5, 2 * Unit - 1), Steady(150, 150), Calls(884, 884)},
        HandCase{"ForwardLoopOf3AtExactlyItsLength", Forward(Rising(8, -3000, 700), 4, 3),
                 Ahead(6 * Unit + 3, 3 * Unit), Steady(150, 70), Calls(100, 884)},
        HandCase{"ForwardLoopOf3AtItsLengthAndEpsilon", Forward(Rising(8, -3000, 700), 4, 3),
                 Ahead(6 * Unit + Half, 3 * Unit + 1), Steady(150, 70), Calls(100, 884)},
        HandCase{"ForwardLoopOf2AtFiveFramesLessEpsilon", Forward(Rising(6, 100, 2000), 1, 2),
                 Ahead(2 * Unit + 7, 5 * Unit - 1), Steady(200, 90), Calls(884, 884)},
        HandCase{"ForwardLoopOf64AtAnIrrationalStep", Forward(Extremes(100), 30, 64),
                 Ahead(93 * Unit + 0xFFFFFFFF, 0x16A09E667), Steady(80, 200), Calls(884, 3, 884)},
        HandCase{"ForwardLoopAt0OfLength4FromJustShortOfItsEnd",
                 Forward(Rising(8, 100, 1000), 0, 4), Ahead(4 * Unit - 2, Quarter + 1),
                 Steady(0, 0), Calls(884, 884)},
        // Silent voices on short forward loops, moved on without mixing: from before the loop,
        // at even steps shorter and longer than the loop, from an odd position.
        HandCase{"SilentFromBeforeAForwardLoopOf3AtTwoFrames", Forward(Rising(8, 100, 1000), 4, 3),
                 Ahead(0, 2 * Unit), Steady(0, 0), Calls(1, 2, 884, 884)},
        HandCase{"SilentOnAForwardLoopOf3AtSevenFramesAndAHalf",
                 Forward(Rising(8, 100, 1000), 4, 3), Ahead(5 * Unit + Half, 7 * Unit + Half),
                 Steady(0, 0), Calls(1, 884, 884)},
        HandCase{"SilentCallsEndingOnTheLoopEnd", Forward(Rising(8, 100, 1000), 2, 4),
                 Ahead(2 * Unit, 2 * Unit), Steady(0, 0), Calls(2, 1, 3, 6)},
        HandCase{"SilentOnAForwardLoopOf64FromAnOddPosition", Forward(Extremes(100), 30, 64),
                 Ahead(93 * Unit + 3, 0x16A09E666), Steady(0, 0), Calls(884, 884)},
        // A forward chunk ends a few epsilon short of the loop end (odd fraction, odd step,
        // each advance loses the lowest bit): the wrap still runs, below 0 it wraps around.
        HandCase{"ShortOfTheEndForwardLoopAt0LengthPowerOf2", Forward(Rising(8, 100, 1000), 0, 4),
                 Ahead(3 * Unit + 3, Half - 1), Steady(200, 100), Calls(3, 10)},
        HandCase{"ShortOfTheEndForwardLoopAt0Length3", Forward(Rising(8, 100, 1000), 0, 3),
                 Ahead(2 * Unit + 3, Half - 1), Steady(200, 100), Calls(3, 10)},
        HandCase{"ShortOfTheEndForwardLoopAt0Length1", Forward(Rising(8, 100, 1000), 0, 1),
                 Ahead(3, Half - 1), Steady(200, 100), Calls(5, 10)},
        HandCase{"ShortOfTheEndForwardLoopAt2", Forward(Rising(8, 100, 1000), 2, 4),
                 Ahead(5 * Unit + 3, Half - 1), Steady(200, 100), Calls(3, 10)},
        HandCase{"ShortOfTheEndOfASample", NoLoop(Rising(8, 100, 1000)),
                 Ahead(7 * Unit + 3, Half - 1), Steady(200, 100), Calls(5)},
        // A loop of length 0 (the loader never makes one) would wrap or mirror forever.
        HandCase{"ForwardLoopOfLength0Ends", Forward(Rising(8, 100, 1000), 3, 0),
                 Ahead(Unit + 5, Unit + Quarter), Steady(90, 90), Calls(10)},
        HandCase{"PingPongLoopOfLength0Ends", PingPong(Rising(8, 100, 1000), 3, 0),
                 Ahead(Unit + 5, Unit + Quarter), Steady(90, 90), Calls(10)},
        // Ping-pong loops.
        HandCase{"PingPongForwardsPastTheEnd", PingPong(std::vector<int16_t>(300, 5), 100, 100),
                 Ahead(199 * Unit + 3 * Quarter, Half), Steady(10, 10), Calls(1, 400)},
        HandCase{"PingPongBackwardsPastTheStart", PingPong(Rising(300, -3000, 21), 100, 100),
                 Back(100 * Unit + Quarter, 3 * Quarter), Steady(10, 10), Calls(1, 400)},
        HandCase{"PingPongStepLongerThanTheLoop", PingPong(Rising(10, 100, 700), 2, 3),
                 Ahead(4 * Unit, 8 * Unit + Quarter), Steady(100, 50), Calls(1, 1, 30)},
        HandCase{"PingPongStepOf33LoopLengths", PingPong(Rising(10, 100, 700), 2, 3),
                 Back(2 * Unit + 3 * Quarter, 100 * Unit + Quarter), Steady(100, 50), Calls(1, 60)},
        HandCase{"PingPongLoopOf1", PingPong(Rising(10, 100, 700), 4, 1), Ahead(4 * Unit, Quarter),
                 Steady(100, 50), Calls(20, 100)},
        HandCase{"PingPongShortOfTheEndGoesBackFromAboveIt", PingPong(Extremes(10), 2, 8),
                 Ahead(8 * Unit + Half + 3, Half - 1), Steady(100, 50), Calls(3, 20)},
        HandCase{"PingPongBackwardsFromAFewEpsilonAboveTheEnd", PingPong(Extremes(10), 2, 8),
                 Back(10 * Unit + 3, Half + 1), Steady(100, 50), Calls(3, 20)},
        // Beside a loop start of 0.
        HandCase{"MirrorAtStart0LeavesMinusEpsilonAndReadsFrame0",
                 PingPong(Rising(10, 1000, 1000), 0, 4), Back(Unit, Unit), Steady(255, 0),
                 Calls(3, 9, 40)},
        HandCase{"MirrorAtStart0WithLoopUpToTheSampleEnd", PingPong(Rising(10, 1000, 1000), 0, 10),
                 Back(Unit, Unit), Steady(255, 0), Calls(3, 9, 40)},
        HandCase{"BackwardReadJustBelowFrame0ReadsFrame0",
                 PingPong({3000, -3000, 500, 0, 0, 0}, 0, 4), Back(2 * Unit + 3, Unit + 1),
                 Steady(255, 0), Calls(3, 20)},
        HandCase{"SlowMirrorAtStart0", PingPong(Extremes(6), 0, 6), Back(Quarter + 5, Hz100 + 1),
                 Steady(120, 80), Calls(884, 884, 884)},
        HandCase{"MirrorAtStart0DuringARamp", PingPong(Extremes(6), 0, 3),
                 Back(Half + 5, Quarter + 1), ToPlan(120, 80, 0, 0), Calls(5, 200)},
        // Positions past their boundary at the start of a chunk, handled at once. Backwards:
        // the ramp ends after 4 of the 5 frames to the loop start, and the cleared lowest
        // bits have taken the position 3 epsilon below it.
        HandCase{"RampEndLeavesABackwardPositionBelowALoopStartOf0",
                 PingPong(Rising(8, 100, 1000), 0, 8), Back(4 * Unit + 5, Unit + 1),
                 UnderWay(50, 60, 50, 60, 4, 0), Calls(20)},
        HandCase{"RampEndLeavesABackwardPositionBelowALoopStartOf3",
                 PingPong(Rising(12, 100, 1000), 3, 8), Back(7 * Unit + 5, Unit + 1),
                 UnderWay(50, 60, 50, 60, 4, 0), Calls(20)},
        // Forwards: the mirror at a loop start of 0 sends the voice on to the sample's
        // length; a call that ends between E and E + 1 leaves the next one past E.
        HandCase{"ACallEndsJustPastTheLoopEndAfterAMirrorAt0",
                 PingPong(Rising(10, 1000, 1000), 0, 4), Back(Unit, Unit), Steady(255, 0),
                 Calls(6, 6, 20)},
        HandCase{"ForwardsBetweenTheLoopEndAndTheNextFrame", PingPong(Rising(10, 1000, 1000), 0, 4),
                 Ahead(4 * Unit + Quarter, Unit), Steady(255, 0), Calls(3)}),
    [](const auto& info) { return std::string(info.param.name); });

// Runs the voice alone through the calls on the reference and every mixer; returns the
// reference's voice and last call's floats.
struct Mixed {
    Voice voice;
    std::vector<float> floats;
};

Mixed MixChecked(const Voice& voice, const std::vector<uint32_t>& calls) {
    Pool pool = IdlePool();
    pool[0] = voice;
    pool[0].slot = 0;
    reference::Notes notes;
    std::vector<float> destination;
    for (const uint32_t frames : calls) {
        destination.assign(2 * size_t{frames}, 0.0f);
        const std::string difference = CompareCall(pool, destination, frames, notes);
        EXPECT_EQ(difference, "");
    }
    EXPECT_EQ(notes.outsideReads, 0u);
    return {pool[0], destination};
}

Voice SteadyVoice(const Sample& sample, uint64_t position, uint64_t step, int32_t left,
                  int32_t right) {
    Voice voice{};
    voice.sample = &sample;
    reference::SetPosition(voice, position);
    voice.stepInteger = static_cast<uint32_t>(step >> 32);
    voice.stepFraction = static_cast<uint32_t>(step);
    voice.leftTarget = voice.currentLeft = left;
    voice.rightTarget = voice.currentRight = right;
    return voice;
}

double Gain(int32_t weight) {
    return static_cast<float>(weight) * (1.0f / 4177920.0f);
}

float Added(float before, double product) {
    return static_cast<float>(static_cast<double>(before) + product);
}

// The worked numbers of the mixing rules, on the reference and every mixer alike.
TEST(ReferenceMixer, ANewNoteRampsTo640000In50FramesAndReachesTheTargetsExactly) {
    const auto owned = BuildSample(std::vector<int16_t>(4096, 1000), LoopForward, 0, 4096);
    Voice voice = SteadyVoice(owned->sample, 0, Unit, 1638400, 1638400);
    voice.currentLeft = voice.currentRight = 0;
    const Mixed first = MixChecked(voice, {50});
    EXPECT_EQ(first.voice.currentLeft, 640000);
    EXPECT_EQ(first.voice.currentRight, 640000);
    EXPECT_EQ(first.voice.rampFramesLeft, 78);
    const Mixed second = MixChecked(first.voice, {100});
    EXPECT_EQ(second.voice.currentLeft, 1638400);
    EXPECT_EQ(second.voice.rampFramesLeft, 0);
    EXPECT_EQ(second.floats[2 * 78], Added(0.0f, 1000 * Gain(1638400)));
    EXPECT_NE(second.floats[2 * 77], Added(0.0f, 1000 * Gain(1638400)));
}

TEST(ReferenceMixer, ATargetChangeDuringARampStartsANewOneAndAChangeBackEndsIt) {
    const auto owned = BuildSample(std::vector<int16_t>(4096, -700), LoopForward, 0, 4096);
    Voice voice = SteadyVoice(owned->sample, 0, Unit, 100, 100);
    voice.currentLeft = voice.currentRight = 0;
    Voice ramping = MixChecked(voice, {64}).voice;
    ASSERT_EQ(ramping.rampFramesLeft, 64);
    ramping.leftTarget = 20;
    const Voice replanned = MixChecked(ramping, {10}).voice;
    EXPECT_EQ(replanned.rampFramesLeft, 118);
    EXPECT_EQ(replanned.rampLeftTarget, 20);
    Voice back = replanned;
    back.leftTarget = back.currentLeft;
    back.rightTarget = back.currentRight;
    const Voice ended = MixChecked(back, {1}).voice;
    EXPECT_EQ(ended.rampFramesLeft, 0);
    EXPECT_EQ(ended.rampLeftStep, 0.0f);
    EXPECT_EQ(ended.currentLeft, back.leftTarget);
}

TEST(ReferenceMixer, PingPongFrom100To200TurnsAtBothEndsOneEpsilonInside) {
    const auto owned = BuildSample(std::vector<int16_t>(300, 5), LoopPingPong, 100, 100);
    Voice forwards = SteadyVoice(owned->sample, 199 * Unit + 3 * Quarter, Half, 10, 10);
    const Voice turned = MixChecked(forwards, {1}).voice;
    EXPECT_EQ(reference::PositionOf(turned), 199 * Unit + 3 * Quarter - Epsilon);
    EXPECT_EQ(turned.backwards, 1);
    Voice backwards = SteadyVoice(owned->sample, 100 * Unit + Quarter, 3 * Quarter, 10, 10);
    backwards.backwards = 1;
    const Voice returned = MixChecked(backwards, {1}).voice;
    EXPECT_EQ(reference::PositionOf(returned), 100 * Unit + Half - Epsilon);
    EXPECT_EQ(returned.backwards, 0);
}

TEST(ReferenceMixer, AForwardChunkShortOfALoopEndAt0WrapsBelow0AndBack) {
    // Loop 0..3 from 2 + 3e at 0.5 - e: the cleared lowest bits leave the chunk of 2 frames
    // at 3 - e; 2 - 3 wraps to 2^32 - 1, and the repeated subtraction leaves (2^32 - 1)
    // mod 3 = 0, with the fraction kept.
    const auto owned = BuildSample(Rising(8, 100, 1000), LoopForward, 0, 3);
    const Voice voice = SteadyVoice(owned->sample, 2 * Unit + 3, Half - 1, 200, 100);
    const Voice wrapped = MixChecked(voice, {2}).voice;
    EXPECT_EQ(reference::PositionOf(wrapped), Unit - Epsilon);
}

TEST(ReferenceMixer, AVoiceFreedFromAPingPongLoopAt0PlaysOnWhereverCallsBegin) {
    // The mirror at a loop start of 0 leaves -epsilon, and the voice plays on past the loop
    // end towards the sample's end; a call that begins with the position just past the
    // loop end goes on the same way.
    const auto owned = BuildSample(Rising(10, 1000, 1000), LoopPingPong, 0, 4);
    Voice voice = SteadyVoice(owned->sample, Unit, Unit, 255, 0);
    voice.backwards = 1;
    const Mixed whole = MixChecked(voice, {12});
    const Mixed split = MixChecked(voice, {6, 6});  // the floats of the second call
    EXPECT_EQ(split.floats, std::vector<float>(whole.floats.begin() + 12, whole.floats.end()));
    EXPECT_EQ(reference::PositionOf(split.voice), reference::PositionOf(whole.voice));
    EXPECT_EQ(whole.floats[2 * 6], Added(0.0f, 6000 * Gain(255)));
}

TEST(ReferenceMixer, PanningExtremesAddToOneSideOnly) {
    const auto owned = BuildSample(Rising(100, -5000, 100), LoopForward, 0, 100);
    for (const bool left : {true, false}) {
        const Voice voice =
            SteadyVoice(owned->sample, Quarter, Unit + 5, left ? 128 : 0, left ? 0 : 128);
        const Mixed mixed = MixChecked(voice, {300});
        for (size_t frame = 0; frame < 300; ++frame)
            ASSERT_EQ(mixed.floats[2 * frame + (left ? 1 : 0)], 0.0f) << frame;
    }
}

TEST(ReferenceMixer, VoicesAddInSlotOrder) {
    // Near 10^8 the floats are 8 apart: the quiet voices' values added after the loud one's
    // round away, the one added before it does not, so another order gives other floats.
    const auto loud = BuildSample(std::vector<int16_t>(64, 32767), LoopForward, 0, 64);
    const auto quiet = BuildSample(std::vector<int16_t>(64, 3), LoopForward, 0, 64);
    Pool pool = IdlePool();
    pool[0] = SteadyVoice(quiet->sample, 0, Unit, 255, 255);
    pool[1] = SteadyVoice(loud->sample, 0, Unit, 800000, 800000);
    pool[2] = SteadyVoice(quiet->sample, 0, Unit, 255, 255);
    pool[63] = SteadyVoice(quiet->sample, 0, Unit, 290, 100);
    for (int slot : {0, 1, 2, 63}) pool[slot].slot = slot;
    std::vector<float> destination(2 * 40, 0.5f);
    reference::Notes notes;
    EXPECT_EQ(CompareCall(pool, destination, 40, notes), "");
}

// A one-shot sample of 10 frames whose last frame is 8,000, at gain 0.5 on the left: its last
// value falls to 0 over the 128 frames after its end, on into the next call.
TEST(ReferenceMixer, AOneShotSampleFadesItsLastValueOver128Frames) {
    std::vector<int16_t> frames(10, 3000);
    frames[9] = 8000;
    const auto owned = BuildSample(frames, LoopNone);
    const Mixed first = MixChecked(SteadyVoice(owned->sample, 0, Unit, 2088960, 0), {100});
    EXPECT_EQ(first.floats[2 * 8], 1500.0f);
    EXPECT_EQ(first.floats[2 * 9], 4000.0f);
    EXPECT_EQ(first.floats[2 * 10], 3968.75f);
    EXPECT_EQ(first.floats[2 * 11], 3937.5f);
    EXPECT_EQ(first.floats[2 * 12], 3906.25f);
    EXPECT_EQ(first.floats[2 * 99], 1187.5f);
    EXPECT_EQ(first.voice.tailFramesLeft, 38);
    const Mixed second = MixChecked(first.voice, {100});
    EXPECT_EQ(second.floats[0], 1156.25f);
    EXPECT_EQ(second.floats[2 * 36], 31.25f);
    EXPECT_EQ(second.floats[2 * 37], 0.0f);
    EXPECT_EQ(second.voice.tailFramesLeft, 0);
}

// A sample without frames that ends under a tail still under way leaves that tail to go on
// as it was: mixed once over the call's first frames, not again.
TEST(ReferenceMixer, ASampleWithoutFramesEndingUnderATailLeavesThatTail) {
    const auto empty = BuildSample({}, LoopNone);
    Voice voice = SteadyVoice(empty->sample, 0, Unit, 4177920, 4177920);
    voice.currentLeft = voice.currentRight = 0;
    voice.tailValue = -1024;
    voice.tailLeft = 0.5f;
    voice.tailRight = 0.25f;
    voice.tailFramesLeft = 100;
    const Mixed mixed = MixChecked(voice, {10});
    for (int k = 0; k < 10; ++k) EXPECT_EQ(mixed.floats[2 * k], -4.0f * (99 - k)) << k;
    EXPECT_EQ(mixed.voice.tailFramesLeft, 90);
}

// A voice at weight 0 costs mixing time like any other: it moves on and its sample ends.
TEST(ReferenceMixer, AVoiceAtWeight0MovesOnAndEnds) {
    const auto owned = BuildSample(Rising(500, 1, 1), LoopNone);
    const Voice voice = SteadyVoice(owned->sample, 3 * Unit + 5, Unit + Quarter + 1, 0, 0);
    const Voice moved = MixChecked(voice, {100}).voice;
    EXPECT_EQ(moved.position, 128u);
    EXPECT_EQ(MixChecked(moved, {884}).voice.sample, nullptr);
}

// A boundary 2^24 frames or more away is not considered: reached within a call only by a
// step of more than 2^24 / 884 frames. The reference considers it all the same, as the
// mixer does, so that no read passes the sample's end.
TEST(ReferenceMixer, ABoundaryFarAwayReachedByAVeryFastStep) {
    const uint32_t length = (1u << 24) + 64;
    std::vector<int16_t> frames(length);
    for (uint32_t i = 0; i < length; ++i) frames[i] = static_cast<int16_t>(i * 7919);
    const auto owned = BuildSample(frames, LoopForward, 0, length);
    const Voice voice = SteadyVoice(owned->sample, 5 * Unit, 40000 * Unit + 3, 100, 100);
    const Voice wrapped = MixChecked(voice, {884}).voice;
    EXPECT_LT(wrapped.position, length);
}

// ---------------------------------------------------------------------------------------
// Random voices and calls, with the changes between calls that the voice update makes.

class Random {
public:
    explicit Random(uint32_t seed) : engine_(seed) {}
    uint64_t Below(uint64_t bound) {  // 0 .. bound - 1
        return std::uniform_int_distribution<uint64_t>(0, bound - 1)(engine_);
    }
    int64_t Between(int64_t low, int64_t high) {
        return std::uniform_int_distribution<int64_t>(low, high)(engine_);
    }
    bool Chance(int percent) { return Below(100) < static_cast<uint64_t>(percent); }
    double Real(double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(engine_);
    }

private:
    std::mt19937_64 engine_;
};

std::vector<int16_t> RandomFrames(Random& random, uint32_t length) {
    std::vector<int16_t> frames(length);
    const uint64_t kind = random.Below(4);
    int32_t value = static_cast<int32_t>(random.Between(-32768, 32767));
    for (uint32_t i = 0; i < length; ++i) {
        if (kind == 0) value = static_cast<int32_t>(random.Between(-32768, 32767));
        if (kind == 1)
            value = std::clamp<int32_t>(value + static_cast<int32_t>(random.Between(-900, 900)),
                                        -32768, 32767);
        if (kind == 2) value = i % 2 ? 32767 : -32768;
        frames[i] = static_cast<int16_t>(value);  // kind 3: one value throughout
    }
    return frames;
}

std::unique_ptr<TestSample> RandomSample(Random& random) {
    const uint64_t size = random.Below(100);
    const uint32_t length = static_cast<uint32_t>(size < 3    ? 0
                                                  : size < 8  ? 1
                                                  : size < 20 ? random.Between(2, 8)
                                                  : size < 70 ? random.Between(9, 200)
                                                              : random.Between(201, 4000));
    const std::vector<int16_t> frames = RandomFrames(random, length);
    const uint64_t mode = random.Below(100);
    uint8_t loopMode = mode < 30 ? LoopNone : mode < 64 ? LoopForward : LoopPingPong;
    if (mode >= 98) loopMode = LoopForward | LoopPingPong;  // the forward bit is tested first
    if (length == 0) return BuildSample(frames, LoopNone);
    const uint32_t loopStart = random.Chance(35) ? 0 : static_cast<uint32_t>(random.Below(length));
    const uint32_t room = length - loopStart;
    const uint64_t span = random.Below(100);
    const uint32_t loopLength = span < 15   ? 1
                                : span < 50 ? room
                                            : static_cast<uint32_t>(random.Between(1, room));
    return BuildSample(frames, loopMode, loopStart, loopLength);
}

// Steps from the 100 Hz floor to many frames per frame; ping-pong steps stay below 512
// loop lengths, so that the reference's one mirror at a time stays quick.
uint64_t RandomStep(Random& random, const Sample& sample) {
    const uint64_t kind = random.Below(100);
    uint64_t step = 0;
    if (kind < 10) {
        step = Unit;
    } else if (kind < 15) {
        step = Hz100 + random.Below(3);
    } else if (kind < 75) {
        const double frames = std::exp2(random.Real(-8.8, 2.5));
        step = static_cast<uint64_t>(frames * 0x1p32) | random.Below(2);
    } else {
        step = random.Between(2, 300) * Unit + random.Below(Unit);
    }
    if ((sample.loopMode & LoopPingPong) && !(sample.loopMode & LoopForward))
        step = std::min<uint64_t>(step, 512 * uint64_t{std::max(sample.loopLength, 1u)} * Unit);
    return std::max<uint64_t>(step, Hz100);
}

// Weights in units of 1/16384: up to 2,088,960 at volumes up to 64, up to 8,323,200 with a
// Cxx volume of 255, a few thousand for quiet notes; the wide ones lie beyond every limit.
int32_t RandomWeight(Random& random, bool wide) {
    if (wide) return static_cast<int32_t>(random.Between(-(1 << 25), 1 << 25));
    const uint64_t kind = random.Below(10);
    if (kind == 0) return 0;
    if (kind == 1) return static_cast<int32_t>(random.Between(0, 8323200));
    if (kind == 2) return static_cast<int32_t>(random.Between(0, 20000));
    return static_cast<int32_t>(random.Between(0, 2088960));
}

// A position where the voice can stand at the start of a call, including the rare ones
// a few epsilon off a boundary, and on a ping-pong loop either direction. Returns the
// frames after which a ramp under way should end to leave the voice past its boundary
// (0: any).
uint32_t PlaceRandomly(Random& random, Voice& voice) {
    const Sample& sample = *voice.sample;
    const uint64_t start = uint64_t{sample.loopStart} << 32;
    const uint64_t end = uint64_t{sample.loopStart + sample.loopLength} << 32;
    const bool pingPong = (sample.loopMode & (LoopForward | LoopPingPong)) == LoopPingPong;
    const bool mirrorsAt0 = pingPong && start == 0;
    const uint64_t kind = random.Below(100);
    // Kinds 10 to 24 walk whole odd steps from odd positions: each advance loses the
    // fraction's lowest bit.
    if (kind >= 10 && kind < 25) voice.stepFraction |= 1;
    const uint64_t step = reference::StepOf(voice);
    voice.backwards = 0;
    uint64_t position = 0;
    uint32_t rampEnd = 0;
    if (end == 0) {
        position = 0;
    } else if (kind < 10) {
        position = end - 1 - random.Below(1000);  // just short of the loop end
    } else if (kind < 20) {
        // n steps before the loop end: the chunk ends up to n epsilon short of it.
        const uint64_t n = 1 + random.Below(6);
        position = (end - std::min(end, n * step) + random.Below(n)) | 1;
    } else if (kind < 25 && pingPong && (end - start) / (step + 1) >= 2) {
        // Backwards k steps and a few epsilon above the loop start, with the ramp ending
        // after those k: the lost bits leave the position below the loop start.
        const uint64_t most = std::min<uint64_t>((end - start) / (step + 1), 6);
        const uint64_t k = 2 + random.Below(most - 1);
        voice.backwards = 1;
        position = (start + k * step + 1 + random.Below(k - 1)) | 1;
        rampEnd = static_cast<uint32_t>(k);
    } else if (kind < 30 && mirrorsAt0) {
        position = 0 - Epsilon;  // mirrored at the start of 0
    } else if (kind < 35 && mirrorsAt0 && end < uint64_t{sample.length} << 32) {
        position = end + 1 + random.Below(Unit - 1);  // on from -epsilon past the loop end
    } else if (kind < 50 && pingPong) {
        voice.backwards = 1;  // anywhere above the loop start, or a few epsilon above its end
        position =
            random.Chance(20) ? end + random.Below(4) : start + 1 + random.Below(end - start);
    } else if (kind < 55) {
        position = random.Below(end >> 32) << 32;  // as a trigger leaves it
    } else {
        position = random.Below(end);
    }
    reference::SetPosition(voice, position);
    return rampEnd;
}

// Weights and ramp: steady, a ramp to plan, or one under way (sometimes towards targets
// that have changed since), ending after rampEnd frames when that is not 0.
void WeighRandomly(Random& random, Voice& voice, uint32_t rampEnd) {
    const bool wide = random.Chance(5);
    voice.leftTarget = RandomWeight(random, wide);
    voice.rightTarget = RandomWeight(random, wide);
    voice.currentLeft = voice.leftTarget;
    voice.currentRight = voice.rightTarget;
    voice.rampFramesLeft = 0;
    voice.rampLeftStep = voice.rampRightStep = 0.0f;
    voice.rampLeftTarget = voice.rampRightTarget = 0;
    const uint64_t kind = rampEnd != 0 ? 2 : random.Below(3);
    if (kind == 0) return;
    voice.currentLeft = random.Chance(50) ? voice.leftTarget : RandomWeight(random, wide);
    voice.currentRight = random.Chance(50) ? voice.rightTarget : RandomWeight(random, wide);
    if (kind == 1) return;
    const int32_t fromLeft = RandomWeight(random, wide);
    const int32_t fromRight = RandomWeight(random, wide);
    voice.rampLeftTarget = random.Chance(80) ? voice.leftTarget : RandomWeight(random, wide);
    voice.rampRightTarget = random.Chance(80) ? voice.rightTarget : RandomWeight(random, wide);
    voice.rampLeftStep =
        static_cast<float>(voice.rampLeftTarget - fromLeft) * (1.0f / 534773760.0f);
    voice.rampRightStep =
        static_cast<float>(voice.rampRightTarget - fromRight) * (1.0f / 534773760.0f);
    voice.rampFramesLeft = static_cast<int32_t>(random.Between(1, 128));
    if (rampEnd != 0) {
        voice.rampFramesLeft = static_cast<int32_t>(rampEnd);
        voice.rampLeftTarget = voice.leftTarget;
        voice.rampRightTarget = voice.rightTarget;
    }
}

void StepRandomly(Random& random, Voice& voice) {
    const uint64_t step = RandomStep(random, *voice.sample);
    voice.stepInteger = static_cast<uint32_t>(step >> 32);
    voice.stepFraction = static_cast<uint32_t>(step);
}

// A note start: a sample, a start offset inside its loop end, weights from 0.
void Trigger(Random& random, Voice& voice, const Sample& sample) {
    voice.sample = &sample;
    const uint32_t end = sample.loopStart + sample.loopLength;
    voice.position = end == 0 || random.Chance(50) ? 0 : static_cast<uint32_t>(random.Below(end));
    voice.positionFraction = 0;
    voice.backwards = 0;
    StepRandomly(random, voice);
    voice.leftTarget = RandomWeight(random, false);
    voice.rightTarget = RandomWeight(random, false);
    voice.currentLeft = voice.currentRight = 0;
    voice.rampFramesLeft = 0;
}

// What the voice update may change between two calls.
void UpdateBetweenCalls(Random& random, Voice& voice,
                        const std::vector<std::unique_ptr<TestSample>>& samples) {
    if (voice.sample == nullptr) {
        if (random.Chance(10))
            Trigger(random, voice, samples[random.Below(samples.size())]->sample);
        return;
    }
    if (random.Chance(3))
        return Trigger(random, voice, samples[random.Below(samples.size())]->sample);
    if (random.Chance(2)) {  // rewind
        voice.position = voice.positionFraction = 0;
        voice.backwards = 0;
    }
    if (random.Chance(15)) StepRandomly(random, voice);
    const uint64_t targets = random.Below(100);
    if (targets < 20) {
        voice.leftTarget = RandomWeight(random, false);
        if (random.Chance(50)) voice.rightTarget = RandomWeight(random, false);
    } else if (targets < 25) {  // back to the weights reached
        voice.leftTarget = voice.currentLeft;
        voice.rightTarget = voice.currentRight;
    }
}

uint32_t RandomFrameCount(Random& random) {
    const uint64_t kind = random.Below(100);
    if (kind < 5) return 0;
    if (kind < 10) return 1;
    if (kind < 20) return static_cast<uint32_t>(random.Between(2, 16));
    return static_cast<uint32_t>(random.Between(0, 884));
}

// Floats a block holds before a call: 0 (a fresh block) or earlier sums, never -0.
void FillDestination(Random& random, std::vector<float>& destination, uint32_t frames) {
    destination.assign(2 * size_t{frames}, 0.0f);
    if (random.Chance(40)) return;
    for (float& value : destination) {
        const uint64_t kind = random.Below(4);
        if (kind == 0) continue;
        if (kind == 1) value = static_cast<float>(random.Between(-80000, 80000)) / 2;
        if (kind >= 2) value = static_cast<float>(random.Real(-40000.0, 40000.0));
        if (value == 0.0f) value = 0.0f;
    }
}

struct RandomRun {
    uint64_t voiceCalls = 0;
    reference::Notes notes;
};

// One scene: a few samples and voices in random slots, then calls with changes between
// them. Returns "" or the reproducer of the first mismatch.
std::string RunScene(uint32_t seed, RandomRun& run) {
    Random random(seed);
    std::vector<std::unique_ptr<TestSample>> samples;
    const uint64_t sampleCount = 1 + random.Below(4);
    for (uint64_t i = 0; i < sampleCount; ++i) samples.push_back(RandomSample(random));
    Pool pool = IdlePool();
    // The scene's slots; the others stay idle.
    std::vector<int> slots(1 + random.Below(5));
    for (int& slot : slots) {
        slot = static_cast<int>(random.Below(VoiceCount));
        Voice& voice = pool[slot];
        voice.sample = &samples[random.Below(samples.size())]->sample;
        StepRandomly(random, voice);
        WeighRandomly(random, voice, PlaceRandomly(random, voice));
    }
    std::vector<float> destination;
    for (int call = 0; call < 40; ++call) {
        if (call > 0)
            for (const int slot : slots) UpdateBetweenCalls(random, pool[slot], samples);
        const uint32_t frames = RandomFrameCount(random);
        FillDestination(random, destination, frames);
        for (const Voice& voice : pool) run.voiceCalls += voice.sample != nullptr;
        const std::string difference = CompareCall(pool, destination, frames, run.notes);
        if (!difference.empty())
            return "seed " + std::to_string(seed) + " call " + std::to_string(call) + ": " +
                   difference;
    }
    return "";
}

class RandomVoices : public testing::TestWithParam<uint32_t> {};

TEST_P(RandomVoices, EveryMixerMixesAsTheReference) {
    constexpr uint32_t ScenesPerGroup = 300;
    RandomRun run;
    for (uint32_t scene = 0; scene < ScenesPerGroup; ++scene) {
        const std::string difference = RunScene(GetParam() * ScenesPerGroup + scene, run);
        ASSERT_EQ(difference, "");
    }
    EXPECT_EQ(run.notes.outsideReads, 0u);
    RecordProperty("voiceCalls", std::to_string(run.voiceCalls));
    RecordProperty("pastBoundary", std::to_string(run.notes.pastBoundary));
    RecordProperty("beforeData", std::to_string(run.notes.beforeData));
    RecordProperty("shortOfBoundary", std::to_string(run.notes.shortOfBoundary));
}

INSTANTIATE_TEST_SUITE_P(Groups, RandomVoices, testing::Range(0u, 10u));

}  // namespace
}  // namespace qor
