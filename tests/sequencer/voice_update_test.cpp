// Carrying a channel's update bits into its voice: trigger and slot swap, start offsets,
// volume, panning, frequency and step.
#include "player/sequencer/voice_update.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "player/sequencer/channel_state.h"

namespace qor {
namespace {

// Calls UpdateVoice on one channel whose voice sits in slot 5 of the pool. The partner of slot 5
// is slot 37, and a voice with a null sample counts as idle. A trigger on a sounding voice
// repoints channel.voice, so tests that trigger must tell channel.voice from voices[5].
class VoiceUpdate : public testing::Test {
protected:
    VoiceUpdate() {
        for (int i = 0; i < VoiceCount; ++i) {
            // The slot number must match the index, because the update finds the partner voice
            // through it.
            voices[i].slot = i;
            voices[i].stepInteger = 1;
        }
        channel.voice = &voices[5];
        module.globalVolume = 64;
        sample.data = frames;
        // The loop covers all eight frames, so the loop end that start offsets are checked against
        // is 8.
        sample.length = 8;
        sample.loopLength = 8;
        sample.loopMode = LoopForward;
    }

    // A channel at full volume, envelope and fade-out, centred.
    void SetFullVolume() {
        channel.volume = 64;
        channel.volEnvOutput = 64;
        channel.fadeoutVolume = 65536;
        channel.panning = 128;
        channel.panEnvOutput = 32;
    }

    // Replaces the channel's flags rather than adding to them, so a call carries out just the bits
    // it names. Afterwards updateFlags shows what the update left set.
    void Update(uint8_t flags) {
        channel.updateFlags = flags;
        UpdateVoice(channel, sample, module, voices);
    }

    Voice voices[VoiceCount]{};
    Channel channel{};
    Module module{};
    // The guard frames lie behind the eight that the sample's length counts.
    int16_t frames[8 + SampleGuardFrames]{};
    Sample sample{};
    // Stands for the note that was sounding before; the tests use its address alone.
    Sample previousSample{};
};

struct FrequencyCase {
    int32_t period;
    int32_t periodDelta;
    int32_t frequency;
};

TEST_F(VoiceUpdate, LinearFrequencies) {
    module.flags = ModuleLinearFrequencies;
    // The expected value is 8363 x 2^((4608 - period + delta) / 768), rounded to the nearest
    // integer with halves going to the even one. 768 units make an octave: period 3840 gives 8363
    // x 2 = 16726, and period 5376 gives 4181.5, stored as 4182.
    const FrequencyCase cases[] = {
        {4608, 0, 8363},    {3840, 0, 16726},
        {5376, 0, 4182},     // 4181.5 in single precision, to even
        {3607, 0, 20640},    // 20640.5, to even (down)
        {3353, 0, 25958},    // 25958.5, to even (down)
        {2237, 0, 71074},    // 71074.5, to even; needs the exact product with the twelfth
        {4608, 768, 16726},  // a positive delta raises the pitch
        {4608, -768, 4182}, {9510, 0, 100},
    };
    for (const FrequencyCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "period " << c.period << " delta " << c.periodDelta);
        channel.period = c.period;
        channel.periodDelta = c.periodDelta;
        Update(UpdateFrequency);
        EXPECT_EQ(channel.voice->frequency, c.frequency);
    }
}

TEST_F(VoiceUpdate, AmigaFrequencies) {
    // With no flag set the frequency is 14317056 / (period + delta) with the fraction cut off:
    // 14317056 / 856 = 16725.5 gives 16725. The delta is added to the divisor here, so its effect
    // on pitch is the reverse of the linear mode's.
    const FrequencyCase cases[] = {
        {1712, 0, 8362},                                      // 14317056 / 1712, not 8363
        {856, 0, 16725},  {56, 0, 255661}, {856, 856, 8362},  // a positive delta lowers the pitch
        {143170, 0, 100},
    };
    for (const FrequencyCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "period " << c.period << " delta " << c.periodDelta);
        channel.period = c.period;
        channel.periodDelta = c.periodDelta;
        Update(UpdateFrequency);
        EXPECT_EQ(channel.voice->frequency, c.frequency);
    }
}

struct StepCase {
    uint16_t flags;
    int32_t period;
    int32_t frequency;  // as stored, before the floor
    uint32_t stepInteger;
    uint32_t stepFraction;
};

TEST_F(VoiceUpdate, StepIsThe3232RatioToTheOutputRateWithA100HzFloor) {
    // The step is frequency x 2^32 / 44100, rounded down and split into its upper and lower 32
    // bits. For 255661 Hz the integer part is 5 and the remainder 35161 / 44100 becomes the
    // fraction 3424384242. The floor of 100 Hz gives 9739154.
    const StepCase cases[] = {
        {ModuleLinearFrequencies, 4608, 8363, 0, 814485521},
        {0, 143170, 100, 0, 9739154},
        {0, 56, 255661, 5, 3424384242},
        {0, 200000, 71, 0, 9739154},    // below the floor: played at 100 Hz
        {0, -1712, -8362, 0, 9739154},  // a negative frequency too
        {ModuleLinearFrequencies, 1000000, 0, 0, 9739154},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << c.flags << " period " << c.period);
        module.flags = c.flags;
        channel.period = c.period;
        Update(UpdateFrequency);
        // The floor applies to the step alone; the voice keeps the frequency as computed, even
        // when it is 0 or negative.
        EXPECT_EQ(channel.voice->frequency, c.frequency);
        EXPECT_EQ(channel.voice->stepInteger, c.stepInteger);
        EXPECT_EQ(channel.voice->stepFraction, c.stepFraction);
    }
}

TEST_F(VoiceUpdate, LinearFrequencyBeyondTheIntegerRangeIsHeldAtItsTop) {
    module.flags = ModuleLinearFrequencies;
    channel.period = -2000000000;
    // The exponent's numerator is 4608 + 2000000000 + 1999999999 = 4000004607. In 32 bits it would
    // wrap to a negative number and give a very low pitch instead of the highest. Period plus
    // delta is -1, not 0, so the update is not skipped.
    channel.periodDelta = 1999999999;  // 4608 - period + delta is past the 32-bit range
    Update(UpdateFrequency);
    EXPECT_EQ(channel.voice->frequency, std::numeric_limits<int32_t>::max());
    // 2147483647 / 44100 is 48695 whole frames per output frame.
    EXPECT_EQ(channel.voice->stepInteger, 2147483647u / 44100u);
}

TEST_F(VoiceUpdate, ZeroPeriodSumLeavesFrequencyAndStepAlone) {
    for (uint16_t flags : {uint16_t{0}, ModuleLinearFrequencies}) {
        SCOPED_TRACE(testing::Message() << "flags " << flags);
        module.flags = flags;
        channel.voice->frequency = 1234;
        channel.voice->stepInteger = 3;
        channel.voice->stepFraction = 77;
        channel.period = 1712;
        // The sum is 0, which cannot serve as a divisor in the Amiga mode; the linear mode skips
        // the update as well.
        channel.periodDelta = -1712;
        Update(UpdateFrequency | UpdateVolume);
        // The skipped frequency bit is cleared, so the caller does not see it as a change; the
        // volume bit stays.
        EXPECT_EQ(channel.updateFlags, UpdateVolume);
        EXPECT_EQ(channel.voice->frequency, 1234);
        EXPECT_EQ(channel.voice->stepInteger, 3u);
        EXPECT_EQ(channel.voice->stepFraction, 77u);
    }
}

TEST_F(VoiceUpdate, OtherUpdateBitsAreLeftForTheCaller) {
    channel.period = 1712;
    const uint8_t flags = UpdateFrequency | UpdateVolume | UpdatePanning | UpdateTrigger;
    // The period is not zero here, so the frequency bit survives along with the other three.
    Update(flags);
    EXPECT_EQ(channel.updateFlags, flags);
}

struct VolumeCase {
    int32_t volume;
    int32_t volumeDelta;
    int32_t envelope;
    int32_t fadeout;
    int32_t globalVolume;
    int32_t voiceVolume;
    int32_t weight;  // the same volume in units of 1/16384, rounded from the same product
};

TEST_F(VoiceUpdate, VolumeIsTheRoundedProductOfTheFourFactors) {
    const VolumeCase cases[] = {
        {64, 0, 64, 65536, 64, 128, 2088960},   // 127.5, to even; 127.5 x 16384 exactly
        {192, 0, 64, 65536, 64, 382, 6266880},  // 382.5 after C-effect volume 192, to even
        {127, 0, 64, 65536, 64, 253, 4145280},  // volumes above 64 are not cut here
        {255, 0, 64, 65536, 64, 508, 8323200},  // the largest weight there is
        {32, 0, 64, 65536, 64, 64, 1044480},    // 63.75 rounds up
        {64, 0, 32, 65536, 64, 64, 1044480},
        {64, 0, 64, 32768, 64, 64, 1044480},
        {64, 0, 64, 65536, 32, 64, 1044480},
        {48, 0, 64, 65536, 64, 96, 1566720},  // 95.625
        {1, 0, 64, 65536, 64, 2, 32640},      // 1.99
        // A quiet note near the end of its envelope: 1.2208, but 20,001.5625 in weight units.
        {5, 0, 8, 64256, 64, 1, 20002},
        // Weights half-way between two integers go to the even one: 127.5 up, 382.5 down.
        {64, 0, 64, 256, 1, 0, 128},
        {48, 0, 64, 1024, 1, 0, 382},
        {60, 4, 64, 65536, 64, 128, 2088960},
        {64, -64, 64, 65536, 64, 0, 0},
        {64, 0, 0, 65536, 64, 0, 0},
        {64, 0, 64, 0, 64, 0, 0},
        {64, 0, 64, 65536, 0, 0, 0},
    };
    for (const VolumeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.volume << "+" << c.volumeDelta << " env " << c.envelope
                                        << " fade " << c.fadeout << " global " << c.globalVolume);
        channel.volume = c.volume;
        channel.volumeDelta = c.volumeDelta;
        channel.volEnvOutput = c.envelope;
        channel.fadeoutVolume = c.fadeout;
        module.globalVolume = c.globalVolume;
        Update(UpdateVolume);
        EXPECT_EQ(channel.voice->volume, c.voiceVolume);
        EXPECT_EQ(channel.voice->splitVolume, c.weight);
    }
}

struct TargetCase {
    int32_t panning;
    int32_t left;
    int32_t right;
};

// Panning 0 is heard on the left and 255 on the right. At full volume the weight is
// 2,088,960 = 255 x 8192, so both divisions are exact.
TEST_F(VoiceUpdate, TargetsSplitTheVolumeByPanning) {
    const TargetCase cases[] = {
        {128, 1040384, 1048576},  // gains 0.2490196 and 0.2509804, where 63/255 and 64/255 were
        {0, 2088960, 0},         {255, 0, 2088960}, {64, 1564672, 524288}, {192, 516096, 1572864},
    };
    SetFullVolume();
    for (const TargetCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "panning " << c.panning);
        channel.panning = c.panning;
        Update(UpdateVolume | UpdatePanning);
        EXPECT_EQ(channel.voice->panning, c.panning);
        EXPECT_EQ(channel.voice->leftTarget, c.left);
        EXPECT_EQ(channel.voice->rightTarget, c.right);
    }
}

TEST_F(VoiceUpdate, VolumeAloneSplitsByThePanningTheVoiceHolds) {
    SetFullVolume();
    channel.panning = 255;  // not carried into the voice without UpdatePanning
    channel.voice->panning = 0;
    Update(UpdateVolume);
    EXPECT_EQ(channel.voice->leftTarget, 2088960);
    EXPECT_EQ(channel.voice->rightTarget, 0);
}

// A quiet note (volume 5, envelope 8, fade-out 64256) at panning 240: the 0..128 volume
// rounds to 1, whose split truncates to 0 on both sides; the weight of 20,002 is heard on both.
TEST_F(VoiceUpdate, AQuietNoteKeepsItsWeightOnBothSides) {
    channel.volume = 5;
    channel.volEnvOutput = 8;
    channel.fadeoutVolume = 64256;
    channel.panning = 240;
    channel.panEnvOutput = 32;
    Update(UpdateVolume | UpdatePanning);
    EXPECT_EQ(channel.voice->volume, 1);
    EXPECT_EQ(channel.voice->splitVolume, 20002);
    EXPECT_EQ(channel.voice->leftTarget, 1176);    // 300,030 / 255 = 1,176.59
    EXPECT_EQ(channel.voice->rightTarget, 18825);  // 4,800,480 / 255 = 18,825.41
}

// The split of the largest weight stays inside 32 bits: 255 x 8,323,200 = 2,122,416,000.
TEST_F(VoiceUpdate, TheLargestWeightSplitsWithoutOverflow) {
    SetFullVolume();
    channel.volume = 255;
    channel.panning = 1;
    Update(UpdateVolume | UpdatePanning);
    EXPECT_EQ(channel.voice->splitVolume, 8323200);
    EXPECT_EQ(channel.voice->leftTarget, 8290560);  // 254 x 8,323,200 / 255
    EXPECT_EQ(channel.voice->rightTarget, 32640);
}

TEST_F(VoiceUpdate, PanningAloneSplitsTheVolumeTheVoiceHolds) {
    SetFullVolume();
    channel.volume = 0;  // not carried into the voice without UpdateVolume
    // The voice's `volume` is still 0, so a left target of 100 can come from splitVolume alone.
    channel.voice->splitVolume = 100;
    channel.panning = 0;
    Update(UpdatePanning);
    EXPECT_EQ(channel.voice->leftTarget, 100);
    EXPECT_EQ(channel.voice->rightTarget, 0);
}

struct PanningCase {
    int32_t panning;
    int32_t envelope;
    int32_t voicePanning;
};

TEST_F(VoiceUpdate, PanningEnvelopeReachIsLargestAtTheCentre) {
    // The reach is (128 - |panning - 128|) / 32 without its fraction, and the result is panning +
    // (envelope - 32) x reach, held to 0..255. For panning 64 and envelope 40 the reach is 64 / 32
    // = 2, so the voice gets 64 + 8 x 2 = 80.
    const PanningCase cases[] = {
        {128, 32, 128}, {128, 64, 255},  // 128 + 4 x 32 = 256, clamped
        {128, 0, 0},                     // 128 - 4 x 32
        {0, 64, 0},     {255, 0, 255},  {0, 0, 0},    {255, 64, 255}, {64, 40, 80},  // reach 2
        {160, 33, 163},                                                              // reach 3
        {100, 20, 64},                                                               // reach 3
        {250, 40, 250},  // reach 0 this close to the edge
        {300, 32, 255},  // volume-column slides can leave 0..255
        {-20, 32, 0},   {300, 40, 255}, {-40, 20, 0},
    };
    SetFullVolume();
    for (const PanningCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "panning " << c.panning << " envelope " << c.envelope);
        channel.panning = c.panning;
        channel.panEnvOutput = c.envelope;
        Update(UpdatePanning);
        EXPECT_EQ(channel.voice->panning, c.voicePanning);
    }
}

// A tail under way stays on the slot where it started: the voice copied onto the partner slot
// replaces the tail running there with none, and the slot left behind keeps its own.
TEST_F(VoiceUpdate, ASwapLeavesTheTailsOnTheirSlots) {
    voices[5].sample = &previousSample;
    voices[5].tailValue = 700;
    voices[5].tailFramesLeft = 30;
    voices[37].tailValue = 900;
    voices[37].tailFramesLeft = 50;
    Update(UpdateTrigger);
    ASSERT_EQ(channel.voice, &voices[37]);
    EXPECT_EQ(voices[37].tailFramesLeft, 0);
    EXPECT_EQ(voices[5].tailFramesLeft, 30);
    EXPECT_EQ(voices[5].tailValue, 700);
}

// The slot's tail under way is left alone: the mixer mixes it before the new note.
TEST_F(VoiceUpdate, TriggerOnAnIdleVoiceReusesItsSlot) {
    voices[5].tailValue = 700;
    voices[5].tailLeft = 0.5f;
    voices[5].tailFramesLeft = 30;
    Update(UpdateTrigger);
    EXPECT_EQ(channel.voice, &voices[5]);
    EXPECT_EQ(voices[5].sample, &sample);
    EXPECT_EQ(voices[37].sample, nullptr);
    EXPECT_EQ(voices[5].tailValue, 700);
    EXPECT_EQ(voices[5].tailLeft, 0.5f);
    EXPECT_EQ(voices[5].tailFramesLeft, 30);
}

TEST_F(VoiceUpdate, TriggerOnASoundingVoiceMovesToThePartnerSlotAndBack) {
    // A sample in the voice is what makes it sounding and forces the move to slot 37.
    voices[5].sample = &previousSample;
    voices[5].position = 6;
    voices[5].stepFraction = 99;
    voices[5].currentLeft = 40;
    voices[5].currentRight = 30;
    voices[5].leftTarget = 40;
    voices[5].rightTarget = 30;
    voices[5].volume = 70;
    voices[5].splitVolume = 70;
    voices[5].panning = 100;
    Update(UpdateTrigger);

    ASSERT_EQ(channel.voice, &voices[37]);
    const Voice& moved = voices[37];
    // The slot number is the one field that must not be copied with the rest, or the next trigger
    // would look for the wrong partner.
    EXPECT_EQ(moved.slot, 37);
    EXPECT_EQ(moved.sample, &sample);
    EXPECT_EQ(moved.stepFraction, 99u);  // the whole record came along
    EXPECT_EQ(moved.panning, 100);
    EXPECT_EQ(moved.splitVolume, 70);
    EXPECT_EQ(moved.currentLeft, 0);  // the new note fades in from 0
    EXPECT_EQ(moved.currentRight, 0);

    const Voice& left = voices[5];
    EXPECT_EQ(left.slot, 5);
    EXPECT_EQ(left.sample, &previousSample);  // fades out and runs on at weight 0
    EXPECT_EQ(left.position, 6u);
    // The current weights stay at 40 and 30 while the targets drop to 0, so the old note can ramp
    // down without a jump.
    EXPECT_EQ(left.currentLeft, 40);
    EXPECT_EQ(left.currentRight, 30);
    EXPECT_EQ(left.volume, 0);
    EXPECT_EQ(left.splitVolume, 0);
    EXPECT_EQ(left.leftTarget, 0);
    EXPECT_EQ(left.rightTarget, 0);

    // Slot 37 is sounding now, so the second trigger goes back to slot 5 and replaces the note
    // that was fading there.
    Update(UpdateTrigger);
    ASSERT_EQ(channel.voice, &voices[5]);
    EXPECT_EQ(voices[5].slot, 5);
    EXPECT_EQ(voices[5].sample, &sample);
    EXPECT_EQ(voices[37].sample, &sample);
    EXPECT_EQ(voices[37].leftTarget, 0);
}

TEST_F(VoiceUpdate, NewNoteWithInstrumentRampsToTheNewPanningWhileTheOldFadesOut) {
    SetFullVolume();
    channel.panning = 0;
    voices[5].sample = &previousSample;
    voices[5].panning = 255;
    voices[5].leftTarget = 0;
    voices[5].rightTarget = 2088960;
    channel.period = 1712;
    Update(UpdateTrigger | UpdateVolume | UpdatePanning | UpdateFrequency);
    ASSERT_EQ(channel.voice, &voices[37]);
    EXPECT_EQ(voices[37].leftTarget, 2088960);
    EXPECT_EQ(voices[37].rightTarget, 0);
    EXPECT_EQ(voices[37].frequency, 8362);
    EXPECT_EQ(voices[5].leftTarget, 0);
    EXPECT_EQ(voices[5].rightTarget, 0);
    EXPECT_EQ(voices[5].frequency, 0);
}

TEST_F(VoiceUpdate, TriggerRestartsThePlayState) {
    // The voice is idle, so it restarts in place and this reference keeps naming the channel's
    // voice.
    Voice& voice = voices[5];
    voice.position = 5;
    voice.positionFraction = 123;
    voice.backwards = 1;
    voice.currentLeft = 12;
    voice.currentRight = 13;
    voice.rampFramesLeft = 50;
    Update(UpdateTrigger);
    EXPECT_EQ(voice.position, 0u);
    EXPECT_EQ(voice.positionFraction, 0u);
    EXPECT_EQ(voice.backwards, 0);
    EXPECT_EQ(voice.currentLeft, 0);
    EXPECT_EQ(voice.currentRight, 0);
    EXPECT_EQ(voice.rampFramesLeft, 0);
}

// `starts` tells whether the voice gets the sample; if not, its position is expected to be 0.
struct OffsetCase {
    int32_t startOffset;
    uint32_t loopStart;
    uint32_t loopLength;
    bool starts;
    uint32_t position;
};

// An offset at or past the loop end leaves the voice idle: the note is silent.
TEST_F(VoiceUpdate, TriggerStartsAtTheOffsetOnlyBeforeTheLoopEnd) {
    // The loop end is loopStart + loopLength: with 50 + 100 = 150, offset 149 starts and 150 does
    // not. An offset of -1 compares as 4294967295. Offset 0 starts even when the loop end is 0
    // too.
    const OffsetCase cases[] = {
        {100, 0, 200, true, 100},  {199, 0, 200, true, 199}, {200, 0, 200, false, 0},
        {149, 50, 100, true, 149}, {150, 50, 100, false, 0}, {-1, 0, 200, false, 0},  // unsigned
        {0, 0, 0, true, 0},  // a sample without frames
        {0, 50, 100, true, 0},
    };
    for (const OffsetCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << c.startOffset << " loop " << c.loopStart
                                        << "+" << c.loopLength);
        sample.loopStart = c.loopStart;
        sample.loopLength = c.loopLength;
        channel.voice->startOffset = c.startOffset;
        // The case before may have left a sample here, and a sounding voice would move to slot 37.
        channel.voice->sample = nullptr;
        channel.voice->position = 77;
        Update(UpdateTrigger);
        EXPECT_EQ(channel.voice, &voices[5]);
        EXPECT_EQ(channel.voice->sample, c.starts ? &sample : nullptr);
        EXPECT_EQ(channel.voice->position, c.position);
        // The offset is used up whether or not the note starts, so it cannot carry over to the
        // next trigger.
        EXPECT_EQ(channel.voice->startOffset, 0);
    }
}

TEST_F(VoiceUpdate, LoopEndBeyondThe32BitRangeDoesNotWrap) {
    // The end is 0xFFFFFF00 + 0x200 = 0x100000100. Cut to 32 bits it would be 0x100, and the
    // offset 0x1000 would be refused as past the end.
    sample.loopStart = 0xFFFFFF00u;
    sample.loopLength = 0x200u;
    channel.voice->startOffset = 0x1000;
    Update(UpdateTrigger);
    EXPECT_EQ(channel.voice->position, 0x1000u);
}

// The sounding note still moves to the partner slot and ramps down there; the new one, with
// its offset past the end, is silent.
TEST_F(VoiceUpdate, AnOffsetPastTheEndReleasesTheSoundingNoteAndStartsNone) {
    SetFullVolume();
    // Starts the first note in the idle slot 5 and gives it targets above 0 or equal to it at this
    // centred panning, ready to be released below.
    Update(UpdateTrigger | UpdateVolume | UpdatePanning);
    ASSERT_EQ(voices[5].sample, &sample);
    voices[5].position = 6;
    // Offset 8 equals the loop end, the first value that is refused. It is set on the old voice
    // and must be cleared in the new one too.
    voices[5].startOffset = 8;
    Update(UpdateTrigger | UpdateVolume);
    EXPECT_EQ(channel.voice, &voices[37]);
    EXPECT_EQ(voices[37].sample, nullptr);
    EXPECT_EQ(voices[37].position, 0u);
    EXPECT_EQ(voices[37].startOffset, 0);
    EXPECT_EQ(voices[5].sample, &sample);
    EXPECT_EQ(voices[5].position, 6u);
    EXPECT_EQ(voices[5].leftTarget, 0);
    EXPECT_EQ(voices[5].rightTarget, 0);
}

TEST_F(VoiceUpdate, AVoiceWhoseSlotLiesOutsideThePoolRestartsInPlace) {
    voices[5].sample = &previousSample;
    // Slot 99 has no partner in the pool, so the sounding note is replaced at once instead of
    // fading out in another voice.
    voices[5].slot = 99;
    Update(UpdateTrigger);
    EXPECT_EQ(channel.voice, &voices[5]);
    EXPECT_EQ(voices[5].sample, &sample);
}

TEST_F(VoiceUpdate, AChannelWithoutAVoiceIsLeftAlone) {
    channel.voice = nullptr;
    // With all four bits set, each part of the update would need the voice, so the null check has
    // to come before them.
    Update(UpdateTrigger | UpdateVolume | UpdatePanning | UpdateFrequency);
    EXPECT_EQ(channel.voice, nullptr);
}

}  // namespace
}  // namespace qor
