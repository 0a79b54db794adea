// A load that fails part of the way leaves everything it allocated attached to the module,
// so that ReleaseModule frees all of it (the sanitizer build reports any leak or double free).
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/module/song_fixtures.h"

namespace qor {
namespace {

// Makes loads fail at chosen points and checks which pointers and counts the half-built module
// holds. AttemptLoad keeps the module after a failure, so a test can look at it before the attempt
// goes out of scope. Slots the loader did not reach must be null or zero, which lets a release
// walk the arrays at any stage. The last test passes hand-built modules straight to ReleaseModule.
XmInstrument InstrumentWithSamples(int count) {
    XmInstrument instrument;
    instrument.samples.resize(static_cast<size_t>(count));
    for (XmSample& sample : instrument.samples) sample.frames = {1, 2, 3};
    return instrument;
}

TEST(PartialRelease, FailureAtTheThirdInstrumentKeepsTheFirstTwo) {
    XmSong song = EmptySong();
    // Order 3 names a pattern the song does not contain. The slots still run up to the highest
    // order, 3 + 1 = 4, and each gets cells.
    song.orders = {0, 3};
    song.instruments = {InstrumentWithSamples(2), InstrumentWithSamples(16),
                        InstrumentWithSamples(17), InstrumentWithSamples(1)};
    LoadAttempt attempt = AttemptLoad(WriteXm(song));
    ASSERT_FALSE(attempt.loaded);
    EXPECT_EQ(attempt.report.failure, LoadFailure::TooManySamples);
    const Module& module = *attempt.module;
    ASSERT_NE(module.patterns, nullptr);
    EXPECT_EQ(module.patternSlotCount, 4);
    for (int p = 0; p < 4; ++p) EXPECT_NE(module.patterns[p].cells, nullptr) << p;
    ASSERT_NE(module.instruments, nullptr);
    EXPECT_EQ(module.instruments[0].sampleCount, 2);
    EXPECT_EQ(module.instruments[0].samples[1]->data[2], 3 * 256);
    EXPECT_EQ(module.instruments[1].sampleCount, 16);
    // The third instrument has one sample more than the 16 accepted just before, and is refused
    // with its count still 0. The fourth is not reached.
    for (int i = 2; i < 4; ++i) {
        EXPECT_EQ(module.instruments[i].sampleCount, 0) << i;
        EXPECT_EQ(module.instruments[i].samples[0], nullptr) << i;
    }
}

TEST(PartialRelease, FailureInsideAnInstrumentLeavesItsLaterSlotsEmpty) {
    // 25 patterns of 65535 rows at 32 channels take 262 MB; the second sample of the second
    // instrument holds 8 MB more, past the limit.
    XmSong song = DeclaringLongPatterns(25);
    XmInstrument instrument = InstrumentWithSamples(3);
    instrument.samples[1].sixteenBit = true;
    instrument.samples[1].frames.assign(4000000, 1);
    song.instruments = {InstrumentWithSamples(1), instrument};
    LoadAttempt attempt = AttemptLoad(WriteXm(song));
    ASSERT_FALSE(attempt.loaded);
    EXPECT_EQ(attempt.report.failure, LoadFailure::TooLarge);
    const Instrument& failed = attempt.module->instruments[1];
    // The count is already set when a sample fails, so it can exceed the number of filled slots.
    EXPECT_EQ(failed.sampleCount, 3);
    EXPECT_NE(failed.samples[0], nullptr);
    EXPECT_EQ(failed.samples[1], nullptr);
    EXPECT_EQ(failed.samples[2], nullptr);
}

TEST(PartialRelease, FailureAmongThePatternsLeavesNoInstruments) {
    // The short pattern of EmptySong has slot 0 and the long ones slots 1 to 40. At 10.5 MB each
    // they would need 420 MB.
    XmSong song = DeclaringLongPatterns(40);
    song.instruments = {InstrumentWithSamples(1)};
    LoadAttempt attempt = AttemptLoad(WriteXm(song));
    ASSERT_FALSE(attempt.loaded);
    EXPECT_EQ(attempt.report.failure, LoadFailure::TooLarge);
    EXPECT_NE(attempt.module->patterns, nullptr);
    EXPECT_EQ(attempt.module->patterns[40].cells, nullptr) << "the patterns after the refusal";
    EXPECT_EQ(attempt.module->instruments, nullptr);
}

TEST(PartialRelease, ReleasesModulesOfEveryStage) {
    ReleaseModule(nullptr);
    ReleaseModule(new Module{});
    Module* patternsOnly = new Module{};
    patternsOnly->patternSlotCount = 3;
    patternsOnly->patterns = new Pattern[3]();
    // Cells come from calloc but sample data from new[], and each has to be freed by the matching
    // call.
    patternsOnly->patterns[1].cells = static_cast<Cell*>(std::calloc(8, sizeof(Cell)));
    ReleaseModule(patternsOnly);
    Module* instrumentsOnly = new Module{};
    instrumentsOnly->instrumentCount = 2;
    instrumentsOnly->instruments = new Instrument[2]();
    instrumentsOnly->instruments[1].sampleCount = 2;
    // Slot 1 stays null although sampleCount is 2, as after a load that stopped there.
    instrumentsOnly->instruments[1].samples[0] = new Sample();
    instrumentsOnly->instruments[1].samples[0]->data = new int16_t[9]();
    // Slots past the count point to the shared dummySample, which is not a heap object and must
    // not be deleted.
    for (int j = 2; j < SamplesPerInstrument; ++j)
        instrumentsOnly->instruments[1].samples[j] = &dummySample;
    ReleaseModule(instrumentsOnly);
}

}  // namespace
}  // namespace qor
