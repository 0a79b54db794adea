// What the rest of the player relies on in every loaded module, checked record by record.
#pragma once

#include <gtest/gtest.h>

#include "player/module/module.h"

namespace qor {

// Checks a loaded module from the top down: its own fields, the order table and patterns, then the
// instruments with their envelopes and samples. ExpectPlayableModule passes each instrument to
// ExpectPlayableInstrument, which passes its filled slots to ExpectPlayableSample; that last one
// can also be called alone. ASSERT checks come before pointers are followed and leave only the
// function they are in, so the caller goes on with the next record. The traces name the record
// that failed.
inline void ExpectPlayableSample(const Sample& sample, const std::string& where) {
    SCOPED_TRACE(where);
    EXPECT_TRUE(sample.loopMode == LoopNone || sample.loopMode == LoopForward ||
                sample.loopMode == LoopPingPong);
    // Widened to 64 bits first, because the sum of two large 32-bit values could wrap and pass.
    EXPECT_LE(uint64_t{sample.loopStart} + sample.loopLength, sample.length);
    if (sample.loopMode == LoopNone) {
        EXPECT_EQ(sample.loopStart, 0u);
        EXPECT_EQ(sample.loopLength, sample.length);
    } else {
        EXPECT_GT(sample.loopLength, 0u);
    }
    EXPECT_EQ(sample.length == 0, sample.data == nullptr);
    if (sample.data == nullptr) return;
    EXPECT_EQ(sample.bits, 16);
    // The frame after the loop may hold a copied frame instead of zero, so it is left out of the
    // zero check. With length 10 and loop 2 + 8 that is index 10; a shorter loop has its guard
    // inside the data, where this loop does not look.
    uint32_t guard = sample.loopStart + sample.loopLength;
    for (uint32_t k = sample.length; k < sample.length + SampleGuardFrames; ++k)
        if (k != guard || sample.loopMode == LoopNone) {
            EXPECT_EQ(sample.data[k], 0) << "frame " << k;
        }
}

inline void ExpectPlayableInstrument(const Instrument& instrument, const std::string& where) {
    SCOPED_TRACE(where);
    ASSERT_GE(instrument.sampleCount, 0);
    ASSERT_LE(instrument.sampleCount, SamplesPerInstrument);
    for (int j = 0; j < SamplesPerInstrument; ++j) {
        ASSERT_NE(instrument.samples[j], nullptr) << "slot " << j;
        // Slots beyond the count share the one dummySample, so code that picks a slot never meets
        // a null pointer.
        if (j >= instrument.sampleCount) {
            EXPECT_EQ(instrument.samples[j], &dummySample);
        } else {
            EXPECT_NE(instrument.samples[j], &dummySample);
            ExpectPlayableSample(*instrument.samples[j], where + " sample " + std::to_string(j));
        }
    }
    // Gives both envelopes one shape so that the same checks serve for each; points only refers to
    // the instrument's array.
    struct Envelope {
        uint8_t count, sustain, loopStart, loopEnd, type;
        const EnvelopePoint* points;
    };
    for (Envelope e : {Envelope{instrument.volumePointCount, instrument.volumeSustain,
                                instrument.volumeLoopStart, instrument.volumeLoopEnd,
                                instrument.volumeType, instrument.volumeEnvelope},
                       Envelope{instrument.panningPointCount, instrument.panningSustain,
                                instrument.panningLoopStart, instrument.panningLoopEnd,
                                instrument.panningType, instrument.panningEnvelope}}) {
        EXPECT_LE(e.count, EnvelopePointLimit);
        if (e.count == 0) {
            EXPECT_EQ(e.type, 0);
        }
        // An index has to be in range only while its flag is set. An envelope without points has
        // type 0 and so needs no valid index.
        if ((e.type & EnvelopeSustain) != 0) {
            EXPECT_LT(e.sustain, e.count);
        }
        if ((e.type & EnvelopeLoop) != 0) {
            EXPECT_LT(e.loopStart, e.count);
            EXPECT_LT(e.loopEnd, e.count);
        }
        // Covers the points beyond count as well.
        for (int i = 0; i < EnvelopePointLimit; ++i) EXPECT_LE(e.points[i].y, 64);
    }
}

inline void ExpectPlayableModule(const Module& module) {
    EXPECT_GE(module.songLength, 1);
    EXPECT_LE(module.songLength, 256);
    EXPECT_GE(module.restartPosition, 0);
    EXPECT_LT(module.restartPosition, module.songLength);
    EXPECT_GE(module.channelCount, 0);
    EXPECT_LE(module.channelCount, 32);
    EXPECT_GT(module.defaultBpm, 0);
    EXPECT_GE(module.instrumentCount, 0);
    EXPECT_LE(module.instrumentCount, 128);
    ASSERT_NE(module.patterns, nullptr);
    ASSERT_GE(module.patternSlotCount, module.usedPatternCount);
    // Together with the check above, this makes each order entry an index of an existing pattern
    // slot.
    for (int i = 0; i < module.songLength; ++i)
        EXPECT_LT(module.orderTable[i], module.usedPatternCount) << "order " << i;
    for (int p = 0; p < module.patternSlotCount; ++p) {
        const Pattern& pattern = module.patterns[p];
        ASSERT_GE(pattern.rowCount, 1) << "pattern " << p;
        ASSERT_NE(pattern.cells, nullptr) << "pattern " << p;
        // With no channels there are no cells to visit, but the cell pointer must still not be
        // null.
        size_t cells = static_cast<size_t>(pattern.rowCount) * module.channelCount;
        for (size_t c = 0; c < cells; ++c) {
            const Cell& cell = pattern.cells[c];
            EXPECT_NE(cell.note, 97) << "pattern " << p << ": stored key-off not turned into 255";
            EXPECT_LE(cell.instrument, 128) << "pattern " << p;
        }
    }
    ASSERT_NE(module.instruments, nullptr);
    for (int i = 0; i < module.instrumentCount; ++i)
        ExpectPlayableInstrument(module.instruments[i], "instrument " + std::to_string(i));
}

}  // namespace qor
