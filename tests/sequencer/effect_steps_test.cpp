// The volume column's first tick, tone portamento, vibrato, tremolo, tremor, the shared
// volume slide and the waveform shapes.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "player/sequencer/channel_state.h"
#include "player/sequencer/pitch_effects.h"
#include "player/sequencer/volume_column.h"
#include "player/sequencer/volume_effects.h"
#include "player/sequencer/waveforms.h"

namespace qor {
namespace {

TEST(WaveformMagnitude, SineQuarterFromTheDoublePrecisionAngle) {
    // Entry p is 256 x sin(p x pi / 32), rounded to the nearest integer: position 8 gives 181.02
    // and so 181, position 9 gives 197.9 and so 198.
    const int32_t quarter[] = {0,   25,  50,  74,  98,  121, 142, 162, 181,
                               198, 213, 226, 237, 245, 251, 255, 256};
    for (int32_t p = 0; p <= 16; ++p) {
        SCOPED_TRACE(testing::Message() << "position " << p);
        EXPECT_EQ(WaveformMagnitude(0, p), quarter[p]);
        EXPECT_EQ(WaveformMagnitude(0, -p), quarter[p]);
        // The half wave mirrors about its peak at 16, so position 31 equals position 1. For p = 0
        // the mirror would be 32, which lies outside the range -32 to 31 that the positions wrap
        // into.
        if (p > 0) {
            EXPECT_EQ(WaveformMagnitude(0, 32 - p), quarter[p]);
        }
    }
    // -32 has no positive counterpart in that range, so the zero at this end is checked by itself.
    EXPECT_EQ(WaveformMagnitude(0, -32), 0);
}

TEST(WaveformMagnitude, RampAndSquare) {
    struct Case {
        int waveform;
        int32_t position;
        int32_t magnitude;
    };
    // From 0 up the ramp is 8 x position, so 31 gives 248. Below 0 it is one less than 8 x the
    // distance from 0: -1 gives 7 and -32 gives 255, not 256. The sign of the position is not part
    // of the magnitude; the vibrato and tremolo apply it themselves.
    const Case cases[] = {
        {1, 0, 0},   {1, 1, 8},    {1, 31, 248},  {1, -1, 7},  {1, -32, 255},
        {2, 0, 255}, {2, 31, 255}, {2, -32, 255}, {3, 5, 255},  // every waveform but sine and ramp
                                                                // is the square
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "waveform " << c.waveform << " position " << c.position);
        EXPECT_EQ(WaveformMagnitude(c.waveform, c.position), c.magnitude);
    }
}

// The low nibble of waveControl belongs to the vibrato: its two low bits choose the shape and the
// next is the restart bit. periodDelta is the expected result, not an input.
struct VibratoCase {
    uint8_t waveControl;
    int8_t position;
    uint8_t depth;
    int32_t periodDelta;
};

TEST(ApplyVibrato, OffsetIsAMultipleOfFourAgainstThePositionsSign) {
    // The magnitude times the depth is shifted right by 5 and the two low bits are cleared before
    // the sign is applied. Ramp at -16 with depth 15: 127 x 15 = 1905, shifted 59, cleared 56, and
    // positive because the position is negative. Position 0 counts as positive, as the square
    // shows with -116.
    const VibratoCase cases[] = {
        {0x00, 8, 8, -44},  // (181 x 8) >> 5 = 45, two low bits cleared
        {0x00, -8, 8, 44},    {0x00, 0, 15, 0},
        {0x00, 16, 15, -120}, {0x01, 16, 15, -60},  // ramp: 128
        {0x01, -16, 15, 56},                        // ramp: 127
        {0x02, 0, 15, -116},                        // square: (255 x 15) >> 5 = 119
        {0x03, 0, 15, -116},  // waveform 3 of the vibrato is the square as well
        {0x04, 8, 8, -44},    // the restart bit does not change the shape
        {0xF2, 8, 1, -4},     // the tremolo's nibble is not read
        {0x00, 8, 0, 0},
    };
    for (const VibratoCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "wave control " << int{c.waveControl} << " position "
                                        << int{c.position} << " depth " << int{c.depth});
        Channel channel{};
        channel.waveControl = c.waveControl;
        channel.vibratoPosition = c.position;
        channel.vibratoDepth = c.depth;
        channel.vibratoSpeed = 9;
        // A leftover offset that must be replaced, not added to; even depth 0 has to write a 0
        // over it.
        channel.periodDelta = 1000;
        ApplyVibrato(channel);
        EXPECT_EQ(channel.periodDelta, c.periodDelta);
        // Applying the vibrato does not move it, although a speed is set; AdvanceVibratoPosition
        // is the separate step for that.
        EXPECT_EQ(channel.vibratoPosition, c.position);
        EXPECT_EQ(channel.updateFlags, UpdateFrequency);
    }
}

TEST(AdvanceVibratoPosition, WrapsIntoMinus32To31) {
    struct Case {
        int8_t position;
        uint8_t speed;
        int8_t next;
    };
    // The positions form a ring of 64: 28 + 8 = 36 becomes 36 - 64 = -28, and 31 + 15 = 46 becomes
    // -18. 24 + 7 = 31 is the highest sum that does not wrap.
    const Case cases[] = {{28, 8, -28},  {0, 15, 15},  {31, 1, -32}, {24, 7, 31},
                          {-32, 0, -32}, {-5, 15, 10}, {31, 15, -18}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int{c.position} << " + " << int{c.speed});
        Channel channel{};
        channel.vibratoPosition = c.position;
        channel.vibratoSpeed = c.speed;
        AdvanceVibratoPosition(channel);
        EXPECT_EQ(channel.vibratoPosition, c.next);
    }
}

// Here the high nibble of waveControl chooses the shape. The position's sign is the sign of the
// offset, the opposite of the vibrato's rule for periods.
struct TremoloCase {
    uint8_t waveControl;
    int8_t position;
    uint8_t depth;
    int32_t volume;
    int32_t volumeDelta;
};

// The offset also ends a tremor's mute; the position stays where it is.
TEST(ApplyTremolo, OffsetKeepsTheVolumeWithin0To64) {
    // The magnitude times the depth is shifted right by 6, and the offset is then trimmed until
    // volume plus offset lies within 0 to 64. In the case at volume 127 the square gives 3825 >> 6
    // = 59; 127 + 59 is held to 64, which leaves an offset of -63.
    const TremoloCase cases[] = {
        {0x10, 16, 5, 30, 10},    // ramp: (128 x 5) >> 6
        {0x10, 16, 5, 60, 4},     // +10 held to 64
        {0x10, -17, 5, 30, -10},  // ramp: (135 x 5) >> 6
        {0x10, -17, 5, 5, -5},    // -10 held to 0
        {0x00, 8, 8, 30, 22},     // sine: (181 x 8) >> 6
        {0x30, 8, 8, 30, 22},     // waveform 3 of the tremolo is the sine
        {0x20, 8, 8, 30, 31},     // square: (255 x 8) >> 6
        {0x07, 8, 8, 30, 22},     // the vibrato's nibble is not read
        {0x20, 0, 15, 127, -63},  // above 64 (after C7F) the offset brings it down to 64
        {0x00, 0, 15, 30, 0},     // the sine is 0 at position 0
    };
    for (const TremoloCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "wave control " << int{c.waveControl} << " position "
                                        << int{c.position} << " volume " << c.volume);
        Channel channel{};
        channel.waveControl = c.waveControl;
        channel.tremoloPosition = c.position;
        channel.tremoloDepth = c.depth;
        channel.tremoloSpeed = 9;
        channel.volume = c.volume;
        // Both start values must be overwritten: the leftover offset by the new one, the mute by
        // 0. The volume itself stays, since the tremolo works through volumeDelta alone.
        channel.volumeDelta = 1000;
        channel.tremorMuted = 1;
        ApplyTremolo(channel);
        EXPECT_EQ(channel.volumeDelta, c.volumeDelta);
        EXPECT_EQ(channel.volume, c.volume);
        EXPECT_EQ(channel.tremoloPosition, c.position);
        EXPECT_EQ(channel.tremorMuted, 0);
        EXPECT_EQ(channel.updateFlags, UpdateVolume);
    }
}

TEST(AdvanceTremoloPosition, WrapsIntoMinus32To31) {
    Channel channel{};
    channel.tremoloPosition = 28;
    channel.tremoloSpeed = 8;
    AdvanceTremoloPosition(channel);
    EXPECT_EQ(channel.tremoloPosition, -28);
    AdvanceTremoloPosition(channel);
    EXPECT_EQ(channel.tremoloPosition, -20);
    // Moving the position changes nothing audible by itself, so it requests no update.
    EXPECT_EQ(channel.updateFlags, 0);
}

// The sequencer clears volumeDelta at the start of each tick.
std::vector<int32_t> TremorDeltas(Channel& channel, int ticks) {
    // Runs the tremor for the given number of calls and collects the offset each leaves. Offset
    // and flags are cleared before each call, so a value seen afterwards was set by that call and
    // not left from the one before.
    std::vector<int32_t> deltas;
    for (int tick = 0; tick < ticks; ++tick) {
        channel.volumeDelta = 0;
        channel.updateFlags = 0;
        ApplyTremor(channel);
        EXPECT_EQ(channel.updateFlags, UpdateVolume);
        // A silent tick is recognized by its offset of minus the volume, so this check needs a
        // channel whose volume is not 0; the tests here use 40.
        EXPECT_EQ(channel.tremorMuted, channel.volumeDelta != 0 ? 1 : 0);
        deltas.push_back(channel.volumeDelta);
    }
    return deltas;
}

// Bit 7 of the counter marks the sounding phase and the lower bits hold the calls left in the
// current phase. deltas lists the expected offset of each call, 0 while sounding and -40 while
// silent.
struct TremorCase {
    const char* name;
    uint8_t on;
    uint8_t off;
    uint8_t counter;
    std::vector<int32_t> deltas;
};

// A phase lasts its length + 1 calls; a fresh counter starts the sounding phase.
TEST(ApplyTremor, PhasesOfOnPlusOneAndOffPlusOneCalls) {
    // With 0x82, two sounding calls are left; then off 1 gives two silent ones and the sound
    // returns. With 0x01, one silent call is left, then on 2 gives three sounding calls. A counter
    // of 0 starts with on + 1 sounding calls.
    const TremorCase cases[] = {
        {"on 1, off 2", 1, 2, 0, {0, 0, -40, -40, -40, 0, 0, -40, -40, -40, 0}},
        {"on 0, off 0 alternates", 0, 0, 0, {0, -40, 0, -40}},
        {"on 3, off 0", 3, 0, 0, {0, 0, 0, 0, -40, 0}},
        {"sounding with 2 ticks left", 0, 1, 0x82, {0, 0, -40, -40, 0}},
        {"silent with 1 tick left", 2, 0, 0x01, {-40, 0, 0, 0, -40}},
    };
    for (const TremorCase& c : cases) {
        SCOPED_TRACE(c.name);
        Channel channel{};
        channel.volume = 40;
        channel.tremorOn = c.on;
        channel.tremorOff = c.off;
        channel.tremorCounter = c.counter;
        EXPECT_EQ(TremorDeltas(channel, static_cast<int>(c.deltas.size())), c.deltas);
    }
}

// The next phase's length is read when that phase starts.
TEST(ApplyTremor, ANewSettingTakesEffectWithTheNextPhase) {
    Channel channel{};
    channel.volume = 40;
    EXPECT_EQ(TremorDeltas(channel, 1), (std::vector<int32_t>{0}));
    // The sounding phase with on 0 ended with the single call above, so the silent phase starting
    // next already reads the 3 and lasts four calls.
    channel.tremorOff = 3;
    EXPECT_EQ(TremorDeltas(channel, 5), (std::vector<int32_t>{-40, -40, -40, -40, 0}));
}

TEST(HoldTremorMute, SilencesOnlyAMutedChannel) {
    Channel muted{};
    muted.volume = 127;
    muted.tremorMuted = 1;
    HoldTremorMute(muted);
    // The offset cancels the whole volume, also one above 64. A channel that is not muted keeps
    // its offset, here 12, and gets no update flag.
    EXPECT_EQ(muted.volumeDelta, -127);
    EXPECT_EQ(muted.updateFlags, UpdateVolume);
    Channel sounding{};
    sounding.volume = 40;
    sounding.volumeDelta = 12;
    HoldTremorMute(sounding);
    EXPECT_EQ(sounding.volumeDelta, 12);
    EXPECT_EQ(sounding.updateFlags, 0);
}

TEST(ApplyTonePortamento, SlidesTowardsTheTargetAndStopsOnIt) {
    struct Case {
        int32_t period;
        int32_t target;
        uint8_t speed;
        std::vector<int32_t> periods;
    };
    // A tick moves the period by 4 x the speed: speed 10 goes from 1712 to 1672 and 1632, and the
    // next step, 1592, would pass the target and is held at 1600. Speed 240 moves up to 960, more
    // than the 768 between 4608 and 3840, so one tick is enough.
    const Case cases[] = {
        {1712, 1600, 10, {1672, 1632, 1600, 1600}},
        {1600, 1712, 10, {1640, 1680, 1712, 1712}},
        {1600, 1600, 10, {1600}},
        {4608, 3840, 16 * 15, {3840}},  // volume column F speed: 64 x y per tick
        {1700, 1600, 0, {1700}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.period << " to " << c.target);
        Channel channel{};
        channel.period = c.period;
        channel.portaTargetPeriod = c.target;
        channel.portaSpeed = c.speed;
        for (int32_t expected : c.periods) {
            channel.updateFlags = 0;
            ApplyTonePortamento(channel);
            EXPECT_EQ(channel.period, expected);
            // The frequency update is requested even when the period does not move, at the target
            // or with speed 0.
            EXPECT_EQ(channel.updateFlags, UpdateFrequency);
        }
    }
}

// Before any note has named a target the period stays where it is.
TEST(ApplyTonePortamento, WithoutATargetLeavesThePeriod) {
    for (int32_t period : {4608, 56, 0}) {
        // The zeroed channel has target period 0, which stands for no target. Taken as a real
        // target, it would pull 4608 down by 4 x 255 = 1020 on this call.
        Channel channel{};
        channel.period = period;
        channel.portaSpeed = 0xFF;
        ApplyTonePortamento(channel);
        EXPECT_EQ(channel.period, period);
        EXPECT_EQ(channel.updateFlags, UpdateFrequency);
    }
}

TEST(ApplyVolumeSlide, UpFirstElseDownAlwaysUpdatingTheVolumeAndEndingATremorMute) {
    struct Case {
        uint8_t memory;
        int32_t volume;
        int32_t after;
    };
    // The high nibble slides up and is held at 64, the low nibble slides down and is held at 0.
    // From 127 an upward step therefore lands on 64, while a downward step of 1 gives 126, because
    // it is held only at the bottom.
    const Case cases[] = {
        {0x40, 30, 34}, {0x40, 62, 64},  {0x04, 30, 26},
        {0x04, 2, 0},   {0x43, 30, 34},  // both nibbles: only the upward slide counts
        {0x00, 30, 30}, {0x10, 127, 64}, {0x01, 127, 126},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "memory " << int{c.memory} << " volume " << c.volume);
        Channel channel{};
        channel.volumeSlideMemory = c.memory;
        channel.volume = c.volume;
        channel.tremorMuted = 1;
        ApplyVolumeSlide(channel);
        EXPECT_EQ(channel.volume, c.after);
        EXPECT_EQ(channel.tremorMuted, 0);  // whatever the memory
        EXPECT_EQ(channel.updateFlags, UpdateVolume);
    }
}

// A channel between rows, as the volume column finds it on tick 0, muted by a tremor.
Channel RowChannel() {
    // The three periods differ, 1000 for the target, 1712 for the note and 1800 for the current
    // one, so a test can tell which was copied or moved. The trigger flag is set beforehand to
    // show when the volume column takes it away.
    Channel channel{};
    channel.volume = 30;
    channel.panning = 128;
    channel.vibratoSpeed = 7;
    channel.vibratoDepth = 7;
    channel.portaSpeed = 5;
    channel.portaTargetPeriod = 1000;
    channel.notePeriod = 1712;
    channel.period = 1800;
    channel.tremorMuted = 1;
    channel.updateFlags = UpdateTrigger | UpdateFrequency;
    return channel;
}

// volumeByte is the input; the other fields are what the channel from RowChannel must hold
// afterwards.
struct VolumeColumnCase {
    uint8_t volumeByte;
    int32_t volume;
    int32_t panning;
    uint8_t vibratoSpeed;
    uint8_t vibratoDepth;
    uint8_t portaSpeed;
    int32_t portaTargetPeriod;
    uint8_t updateFlags;
    uint8_t tremorMuted;
};

// The plain volume and panning slides wait for the later ticks; setting the volume and the
// fine slides end a tremor's mute.
TEST(ApplyVolumeColumn, FirstTickActionsByTheHighNibble) {
    constexpr uint8_t Start = UpdateTrigger | UpdateFrequency;
    // 0x10 to 0x50 set the volume to the byte minus 16, so 0x30 gives 32. 0xA0 and 0xB0 store
    // their 0 as vibrato speed and depth, unlike 0xF0, which keeps the old speed. 0xCy sets the
    // panning to 16 x y, so 0xC4 gives 64, and leaves the mute alone. 0xF3 sets speed 3 x 16 = 48
    // and takes the note's period as target. 0x80 moves nothing but still ends the mute.
    const VolumeColumnCase cases[] = {
        {0x05, 30, 128, 7, 7, 5, 1000, Start, 1},  // nothing
        {0x10, 0, 128, 7, 7, 5, 1000, Start | UpdateVolume, 0},
        {0x30, 32, 128, 7, 7, 5, 1000, Start | UpdateVolume, 0},
        {0x50, 64, 128, 7, 7, 5, 1000, Start | UpdateVolume, 0},
        {0x51, 30, 128, 7, 7, 5, 1000, Start, 1},  // nothing
        {0x5F, 30, 128, 7, 7, 5, 1000, Start, 1},  // nothing
        {0x63, 30, 128, 7, 7, 5, 1000, Start, 1},  // slides wait for tick 1
        {0x6F, 30, 128, 7, 7, 5, 1000, Start, 1},
        {0x75, 30, 128, 7, 7, 5, 1000, Start, 1},
        {0x7F, 30, 128, 7, 7, 5, 1000, Start, 1},
        {0x83, 27, 128, 7, 7, 5, 1000, Start | UpdateVolume, 0},
        {0x80, 30, 128, 7, 7, 5, 1000, Start | UpdateVolume, 0},
        {0x92, 32, 128, 7, 7, 5, 1000, Start | UpdateVolume, 0},
        {0xA0, 30, 128, 0, 7, 5, 1000, Start, 1},
        {0xA9, 30, 128, 9, 7, 5, 1000, Start, 1},
        {0xB0, 30, 128, 7, 0, 5, 1000, Start, 1},
        {0xB4, 30, 128, 7, 4, 5, 1000, Start, 1},
        {0xC4, 30, 64, 7, 7, 5, 1000, Start | UpdatePanning, 1},
        {0xCF, 30, 240, 7, 7, 5, 1000, Start | UpdatePanning, 1},
        {0xD5, 30, 128, 7, 7, 5, 1000, Start, 1},
        {0xE5, 30, 128, 7, 7, 5, 1000, Start, 1},
        {0xF3, 30, 128, 7, 7, 48, 1712, UpdateFrequency, 1},  // the note is not started again
        {0xF0, 30, 128, 7, 7, 5, 1712, UpdateFrequency, 1},   // 0 keeps the last speed
    };
    for (const VolumeColumnCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "volume byte " << std::hex << int{c.volumeByte});
        Channel channel = RowChannel();
        // The last argument says that the cell holds a note, which lets 0xFy take a new target.
        ApplyVolumeColumn(channel, c.volumeByte, true);
        EXPECT_EQ(channel.volume, c.volume);
        EXPECT_EQ(channel.panning, c.panning);
        EXPECT_EQ(channel.vibratoSpeed, c.vibratoSpeed);
        EXPECT_EQ(channel.vibratoDepth, c.vibratoDepth);
        EXPECT_EQ(channel.portaSpeed, c.portaSpeed);
        EXPECT_EQ(channel.portaTargetPeriod, c.portaTargetPeriod);
        EXPECT_EQ(channel.updateFlags, c.updateFlags);
        EXPECT_EQ(channel.tremorMuted, c.tremorMuted);
        // Even 0xFy leaves the period alone here; it only prepares the slide.
        EXPECT_EQ(channel.period, 1800);
    }
}

// Without a note in the cell 0xFy sets only the speed: the target stays.
TEST(ApplyVolumeColumn, TonePortamentoWithoutANoteKeepsTheTarget) {
    for (uint8_t volumeByte : {0xF3, 0xF0}) {
        SCOPED_TRACE(testing::Message() << "volume byte " << std::hex << int{volumeByte});
        Channel channel = RowChannel();
        ApplyVolumeColumn(channel, volumeByte, false);
        EXPECT_EQ(channel.portaSpeed, volumeByte == 0xF3 ? 48 : 5);
        EXPECT_EQ(channel.portaTargetPeriod, 1000);
        // The trigger flag goes even without a note in the cell.
        EXPECT_EQ(channel.updateFlags, UpdateFrequency);
        EXPECT_EQ(channel.period, 1800);
    }
}

TEST(ApplyVolumeColumn, FineSlidesStopAtTheVolumeBoundsPlainSlidesWaitEvenAtTheEnds) {
    struct Case {
        uint8_t volumeByte;
        int32_t volume;
        int32_t panning;
        int32_t volumeAfter;
        int32_t panningAfter;
    };
    // Fine slides are held to 0 and 64: 0x85 takes 3 to 0 and 0x95 takes 62 to 64. Plain slides
    // change nothing here, so 0x7F leaves even a volume of 127 as it is, and 0xDF and 0xEF leave
    // pannings close to their ends.
    const Case cases[] = {
        {0x63, 30, 100, 30, 100},   {0x7F, 30, 100, 30, 100}, {0xDF, 30, 5, 30, 5},
        {0xEF, 30, 250, 30, 250},   {0x8F, 30, 100, 15, 100}, {0x9F, 30, 100, 45, 100},
        {0x65, 3, 128, 3, 128},     {0x85, 3, 128, 0, 128},   {0x95, 62, 128, 64, 128},
        {0x9F, 127, 128, 64, 128},  // above 64 after C7F
        {0x7F, 127, 128, 127, 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "volume byte " << std::hex << int{c.volumeByte});
        Channel channel{};
        channel.volume = c.volume;
        channel.panning = c.panning;
        ApplyVolumeColumn(channel, c.volumeByte, true);
        EXPECT_EQ(channel.volume, c.volumeAfter);
        EXPECT_EQ(channel.panning, c.panningAfter);
    }
}

}  // namespace
}  // namespace qor
