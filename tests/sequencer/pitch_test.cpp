// Note periods of the Amiga table and the power-of-two primitive behind every pitch.
#include "player/sequencer/pitch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace qor {
namespace {

TEST(ScaledExp2, OneOctaveUpOrDownDoublesOrHalves) {
    EXPECT_EQ(ScaledExp2(0.0f), 13.375f);
    EXPECT_EQ(ScaledExp2(12.0f), 26.75f);
    EXPECT_EQ(ScaledExp2(-12.0f), 6.6875f);
}

// The single-precision twelfth is slightly too large and its product with x is kept exact,
// so two octaves land just beside the exact multiples; a product rounded to single
// precision would give exactly 53.5 and 3.34375.
TEST(ScaledExp2, TheTwelfthIsSlightlyTooLargeAndNotRoundedAway) {
    EXPECT_EQ(ScaledExp2(24.0f), std::nextafter(53.5f, 100.0f));
    EXPECT_EQ(ScaledExp2(-24.0f), std::nextafter(3.34375f, 0.0f));
}

TEST(ScaledExp2, OneSemitoneIsTheTwelfthRootOfTwo) {
    EXPECT_FLOAT_EQ(ScaledExp2(1.0f), 13.375f * 1.0594631f);
    EXPECT_FLOAT_EQ(ScaledExp2(-6.0f), 13.375f * 0.70710678f);
}

TEST(ScaledExp2, ArgumentsFarOutsideTheRangeGiveZeroOrInfinity) {
    EXPECT_EQ(ScaledExp2(-1.0e30f), 0.0f);
    EXPECT_EQ(ScaledExp2(1.0e30f), std::numeric_limits<float>::infinity());
}

struct PeriodCase {
    int32_t note;
    int32_t finetune;
    int32_t period;
};

TEST(NotePeriod, WorkedNotesAndFinetunes) {
    const PeriodCase cases[] = {
        {48, 0, 1712},                       // the note that plays at 8362 Hz
        {0, 0, 27392},                       // the lowest note
        {95, 0, 113},                        // the highest note
        {48, 1, 1711},                       // the shift rounds the small correction down to -1
        {48, -1, 1712},                      // ... and a small upward correction down to 0
        {48, -128, 1814},                    // a whole semitone down: the period of note 47
        {47, 0, 1814},    {0, -128, 28929},  // note 0 extrapolates with the interval above
        {48, 127, 1616},                     // the largest finetune reaches note 49 exactly
        {49, 0, 1616},    {60, 0, 856},      // one octave above note 48 halves the period
        {36, 0, 3424},
    };
    for (const PeriodCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "note " << c.note << " finetune " << c.finetune);
        EXPECT_EQ(NotePeriod(c.note, c.finetune), c.period);
    }
}

TEST(NotePeriod, FallsWithEveryNoteAndEveryFinetuneStep) {
    for (int32_t note = 1; note < 96; ++note) {
        SCOPED_TRACE(testing::Message() << "note " << note);
        EXPECT_LT(NotePeriod(note, 0), NotePeriod(note - 1, 0));
        EXPECT_LE(NotePeriod(note, 127), NotePeriod(note, 0));
        EXPECT_GE(NotePeriod(note, -128), NotePeriod(note, 0));
    }
}

TEST(NotePeriod, NotesPastTheTableStayDefined) {
    // Arpeggio offsets can reach 255 + 15; such notes are far above hearing, period 0.
    EXPECT_EQ(NotePeriod(270, 0), 0);
    EXPECT_EQ(NotePeriod(270, -128), 0);
    // Periods of notes far below the table saturate instead of overflowing.
    EXPECT_EQ(NotePeriod(-1000, 127), std::numeric_limits<int32_t>::max());
}

}  // namespace
}  // namespace qor
