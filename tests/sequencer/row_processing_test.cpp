// A row's first tick: notes, instruments and samples, key-off, the volume column against the
// effect, sample offsets, finetune, and what a note delay leaves on its first tick.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/sequencer/sequencer_fixture.h"

namespace qor {
namespace {

using namespace sequencer_test;

// Flag 1 selects linear periods and 0 Amiga periods. The cell's C4 is 49 but the channel stores
// notes from zero, hence 48, and the linear period is 7680 - 64 x 48 = 4608. The Amiga period 1712
// yields a slightly lower step than the linear one, so each mode has its own expected fraction.
TEST(RowProcessing, ANoteWithAnInstrumentStartsItsSample) {
    struct ModeCase {
        uint16_t flags;
        int32_t period;
        uint32_t stepFraction;
    };
    const ModeCase cases[] = {{1, 4608, Step8363Fraction}, {0, 1712, 814388129}};
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.flags);
        XmSong song = OnePatternSong({{0, 0, NoteCell(C4)}});
        song.flags = c.flags;
        SongRun run(song);
        run.Tick();
        const Channel& channel = run.channel();
        EXPECT_EQ(channel.note, 48);
        EXPECT_EQ(channel.instrumentIndex, 0);
        EXPECT_EQ(channel.period, c.period);
        EXPECT_EQ(channel.notePeriod, c.period);
        EXPECT_EQ(channel.volume, 64);
        EXPECT_EQ(channel.panning, 128);
        EXPECT_EQ(channel.updateFlags,
                  UpdateTrigger | UpdateFrequency | UpdateVolume | UpdatePanning);
        const Voice& voice = run.voice();
        EXPECT_EQ(voice.slot, 0);
        EXPECT_EQ(voice.sample, run.sample());
        EXPECT_EQ(voice.stepInteger, 0u);
        EXPECT_EQ(voice.stepFraction, c.stepFraction);
        // The voice's volume runs to twice the channel's scale, so a channel volume of 64 becomes
        // 128. Panning 128 splits it as 127 x 8192 = 1040384 on the left and 128 x 8192 = 1048576
        // on the right, which add up to the split volume 2088960.
        EXPECT_EQ(voice.volume, 128);
        EXPECT_EQ(voice.splitVolume, 2088960);
        EXPECT_EQ(voice.leftTarget, 1040384);
        EXPECT_EQ(voice.rightTarget, 1048576);
    }
}

// A semitone is 64 period units and the finetune takes off half its value, rounded toward zero.
// Relative note 12 gives 7680 - 64 x 60 = 3840; finetune 127 takes off 63 for 4545; finetune -3
// adds 1 for 4609, where rounding down would add 2 and give 4610.
TEST(RowProcessing, ASampleRelativeNoteAndFinetuneSetTheNotePeriod) {
    struct TuneCase {
        int8_t relativeNote;
        int8_t finetune;
        int32_t linearPeriod;
    };
    const TuneCase cases[] = {{0, 0, 4608},   {12, 0, 3840},   {-1, 0, 4672},
                              {0, 127, 4545}, {0, -128, 4672}, {0, -3, 4609}};
    for (const TuneCase& c : cases) {
        SCOPED_TRACE(testing::Message() << int{c.relativeNote} << " " << int{c.finetune});
        XmSample sample = PlainSample();
        sample.relativeNote = c.relativeNote;
        sample.finetune = c.finetune;
        XmSong song = OnePatternSong({{0, 0, NoteCell(C4)}});
        song.instruments = {PlainInstrument(sample)};
        SongRun run(song);
        run.Tick();
        EXPECT_EQ(run.channel().realNote, 48 + c.relativeNote);
        EXPECT_EQ(run.channel().period, c.linearPeriod);
    }
}

// The instrument or sample that a cell selects, when the module lacks it.
TEST(RowProcessing, MissingInstrumentsAndSamplesPlayTheSilentPlaceholder) {
    struct LookupCase {
        std::string name;
        uint8_t instrument;
        uint8_t mapEntry;
    };
    // The first case fails at the instrument lookup; the other three find the instrument and fail
    // at its sample. Entry 1 lies within the range a map may name but has no sample behind it.
    const LookupCase cases[] = {
        {"instrument 2 of 1", 2, 0},
        {"map entry 16", 1, 16},
        {"map entry 255", 1, 255},
        {"map entry 1 of an instrument with one sample", 1, 1},
    };
    for (const LookupCase& c : cases) {
        SCOPED_TRACE(c.name);
        XmSong song = OnePatternSong({{0, 0, NoteCell(C4, c.instrument)}});
        // Every note gets the same map entry, so the result depends on the entry alone and not on
        // the note played.
        song.instruments[0].sampleMap = UniformSampleMap(c.mapEntry);
        SongRun run(song);
        // Songs run at speed 6 unless told otherwise, so six ticks play the whole of row 0. The
        // placeholder must stay silent through all of them, not just on the first.
        run.Tick(6);
        EXPECT_EQ(run.voice().sample, &dummySample);
        EXPECT_EQ(run.channel().volume, 0);
        EXPECT_EQ(run.voice().volume, 0);
    }
}

TEST(RowProcessing, TheSampleMapChoosesTheInstrumentsSample) {
    XmInstrument instrument = PlainInstrument();
    instrument.samples.push_back(PlainSample(40));
    // The map is indexed by the note counted from zero, so C4 (49) reads entry 48. Only that entry
    // changes; the next semitone still leads to sample 0, and the default volumes 40 and 64 tell
    // the two samples apart.
    instrument.sampleMap[C4 - 1] = 1;
    XmSong song = OnePatternSong({{0, 0, NoteCell(C4)}, {1, 0, NoteCell(C4 + 1)}});
    song.instruments = {instrument};
    SongRun run(song);
    run.Tick();
    EXPECT_EQ(run.voice().sample, run.sample(0, 1));
    EXPECT_EQ(run.channel().volume, 40);
    // One tick has already run, so six more end on the first tick of row 1.
    run.Tick(6);
    EXPECT_EQ(run.voice().sample, run.sample(0, 0));
    EXPECT_EQ(run.channel().volume, 64);
}

// Notes above 96 never index the 96-entry sample map.
TEST(RowProcessing, NotesAboveTheMapPlayTheSilentPlaceholder) {
    for (uint8_t note : {97, 98, 150, 254}) {
        SCOPED_TRACE(int{note});
        ModulePtr module = LoadSong(OnePatternSong({}));
        ASSERT_NE(module, nullptr);
        // The cell is written into the loaded module, past the writer and the loader, and before
        // SongRun takes ownership. In a loaded cell 97 is an ordinary note number, as the expected
        // note 96 shows, while the key-off test sends 97 through loading.
        module->patterns[0].cells[0] = Cell{note, 1, 0, 0, 0};
        SongRun run(std::move(module));
        run.Tick(6);
        EXPECT_EQ(run.channel().note, note - 1);
        EXPECT_EQ(run.voice().sample, &dummySample);
        EXPECT_EQ(run.voice().volume, 0);
    }
}

TEST(RowProcessing, ANoteOnAChannelThatNeverHadAnInstrumentIsSilent) {
    SongRun run(OnePatternSong({{0, 0, NoteCell(C4, 0)}}));
    run.Tick();
    // The voice does get the first instrument's sample. Silence comes from the envelope output and
    // the fadeout, which are still zero because no instrument number has set them up.
    EXPECT_EQ(run.voice().sample, run.sample());
    EXPECT_EQ(run.channel().volEnvOutput, 0);
    EXPECT_EQ(run.channel().fadeoutVolume, 0);
    EXPECT_EQ(run.voice().volume, 0);
}

TEST(RowProcessing, AnInstrumentAloneResetsTheChannelWithoutRestartingTheSample) {
    SongRun run(OnePatternSong({{0, 0, MakeCell(C4, 1, 0, 'C', 16)}, {1, 0, NoteCell(0, 1)}}));
    run.Tick(6);
    EXPECT_EQ(run.channel().volume, 16);
    // Nothing mixes here, so the position moves only when a test or a trigger sets it. A restart
    // on row 1 would replace this 300.
    run.voice().position = 300;
    run.Tick();
    EXPECT_EQ(run.channel().volume, 64);
    EXPECT_EQ(run.voice().slot, 0);
    EXPECT_EQ(run.voice().position, 300u);
    EXPECT_EQ(run.channel().updateFlags & UpdateTrigger, 0);
    EXPECT_EQ(run.voice().volume, 128);
}

TEST(RowProcessing, AKeyOffWithoutVolumeEnvelopeSilencesAtOnceAndAnInstrumentRevivesIt) {
    SongRun run(OnePatternSong(
        {{0, 0, NoteCell(C4)}, {1, 0, NoteCell(StoredKeyOff, 0)}, {2, 0, NoteCell(0, 1)}}));
    run.Tick(6);
    EXPECT_EQ(run.voice().volume, 128);
    run.Tick();
    EXPECT_EQ(run.channel().keyReleased, 1);
    EXPECT_EQ(run.channel().volume, 0);
    // The envelope output stays at 64, so it is the channel volume dropping to 0 that silences the
    // note. The instrument on row 2 therefore has to restore the volume as well as clear the
    // release.
    EXPECT_EQ(run.channel().volEnvOutput, 64);
    EXPECT_EQ(run.voice().volume, 0);
    run.Tick(6);
    EXPECT_EQ(run.channel().keyReleased, 0);
    EXPECT_EQ(run.channel().volume, 64);
    EXPECT_EQ(run.channel().fadeoutVolume, 65536);
    EXPECT_EQ(run.voice().volume, 128);
    // Still slot 0: the revived note is the same voice carrying on, since a trigger over a
    // sounding note would have moved the channel to slot 32.
    EXPECT_EQ(run.voice().slot, 0);
}

// Effect bytes above 35 name no effect: the row plays as if the effect column were empty.
TEST(RowProcessing, EffectNumbersPastZDoNothing) {
    // 'Z' is effect 35, so 36 is the first number without a meaning and 255 the largest a byte
    // holds. The cell is spelled out below because MakeCell takes a letter or digit, and its
    // nonzero parameter would show if some effect did act on it.
    for (uint8_t effect : {36, 37, 128, 255}) {
        SCOPED_TRACE(int{effect});
        SongRun plain(OnePatternSong({{0, 0, NoteCell(C4)}}));
        SongRun odd(OnePatternSong({{0, 0, {C4, 1, 0, effect, 0x21}}}));
        // Two rows are compared tick by tick, so an effect acting only on later ticks, leaving
        // something behind for row 1 or changing the row order would show up too.
        for (int tick = 0; tick < 12; ++tick) {
            plain.Tick();
            odd.Tick();
            EXPECT_EQ(odd.channel().period, plain.channel().period);
            EXPECT_EQ(odd.channel().periodDelta, plain.channel().periodDelta);
            EXPECT_EQ(odd.channel().volume, plain.channel().volume);
            EXPECT_EQ(odd.channel().panning, plain.channel().panning);
            EXPECT_EQ(odd.channel().updateFlags, plain.channel().updateFlags);
            EXPECT_EQ(odd.module().row, plain.module().row);
        }
    }
}

struct VolumeCase {
    std::string name;
    XmCell cell;
    int32_t volume;
    int32_t panning;
    int32_t globalVolume;
};

TEST(RowProcessing, VolumeAndPanningCommandsOfTheFirstTick) {
    // A volume byte from 0x10 to 0x50 sets the byte less 0x10: 0x10 gives 0 and 0x50 gives 64,
    // while 0x51 leaves the sample's own 64. Cxx is stored unclamped, unlike Gxx, which stops at
    // 64. E8F pans to 15 x 16 = 240.
    const VolumeCase cases[] = {
        {"C7F goes above 64", MakeCell(C4, 1, 0, 'C', 0x7F), 127, 128, 64},
        {"CFF", MakeCell(C4, 1, 0, 'C', 0xFF), 255, 128, 64},
        {"G7F is held to 64", MakeCell(C4, 1, 0, 'G', 0x7F), 64, 128, 64},
        {"G20", MakeCell(C4, 1, 0, 'G', 0x20), 64, 128, 32},
        {"the effect wins over the volume column", MakeCell(C4, 1, 0x30, 'C', 0x20), 0x20, 128, 64},
        {"volume column 0x50", MakeCell(C4, 1, 0x50, '0', 0), 64, 128, 64},
        {"volume column 0x10", MakeCell(C4, 1, 0x10, '0', 0), 0, 128, 64},
        {"volume column 0x51 does nothing", MakeCell(C4, 1, 0x51, '0', 0), 64, 128, 64},
        {"8xx", MakeCell(C4, 1, 0, '8', 0x35), 64, 0x35, 64},
        {"E8y", MakeCell(C4, 1, 0, 'E', 0x8F), 64, 240, 64},
        {"volume column panning and 8xx", MakeCell(C4, 1, 0xC2, '8', 0x90), 64, 0x90, 64},
    };
    for (const VolumeCase& c : cases) {
        SCOPED_TRACE(c.name);
        SongRun run(OnePatternSong({{0, 0, c.cell}}));
        run.Tick();
        EXPECT_EQ(run.channel().volume, c.volume);
        EXPECT_EQ(run.channel().panning, c.panning);
        EXPECT_EQ(run.module().globalVolume, c.globalVolume);
    }
}

TEST(RowProcessing, AGlobalVolumeChangeReachesOtherVoicesAtTheirNextVolumeUpdate) {
    SongRun run(
        OnePatternSong({{0, 0, NoteCell(C4)}, {0, 1, NoteCell(C4)}, {1, 1, EffectCell('G', 32)}}));
    run.Tick(6);
    run.Tick();
    EXPECT_EQ(run.module().globalVolume, 32);
    // On the tick of G32 channel 0 still has its old voice volume, while channel 1, which carries
    // the command, is already at 128 x 32 / 64 = 64. By the first tick of row 2 channel 0 has
    // followed.
    EXPECT_EQ(run.voice(0).volume, 128);
    EXPECT_EQ(run.voice(1).volume, 64);
    run.Tick(6);
    EXPECT_EQ(run.voice(0).volume, 64);
}

// The last tremolo offset stays in the volume when a row without tremolo follows.
TEST(RowProcessing, TheTremoloOffsetStaysWhenTheTremoloEnds) {
    // Volume byte 0x30 sets the base volume to 32. The 700 on row 1 continues the tremolo from its
    // remembered parameter, and the empty row 2 ends it.
    XmSong song = OnePatternSong(
        {{0, 0, MakeCell(C4, 1, 0x30, '7', 0x48)}, {1, 0, EffectCell('7', 0)}, {2, 0, {}}});
    SongRun run(song);
    run.Tick(6);
    EXPECT_EQ(run.channel().volume, 32);
    EXPECT_EQ(run.channel().volumeDelta, 32);
    run.Tick();
    // While the tremolo goes on, its offset stays in volumeDelta and the base volume remains 32.
    // Only the row without tremolo folds the offset in.
    EXPECT_EQ(run.channel().volume, 32);
    run.Tick(5);
    // Copied before the next tick, because that tick adds the offset to the volume and clears
    // volumeDelta.
    const int32_t lastDelta = run.channel().volumeDelta;
    EXPECT_NE(lastDelta, 0);
    run.Tick();
    EXPECT_EQ(run.channel().volume, 32 + lastDelta);
    EXPECT_EQ(run.channel().volumeDelta, 0);
}

struct OffsetCase {
    std::string name;
    XmLoop loop;
    uint32_t loopStart;
    uint32_t loopLength;
    uint8_t parameter;
    bool starts;
    uint32_t position;
};

// An offset past the end of the played region starts nothing: the new note is silent while
// the old one fades out in the slot it leaves.
TEST(RowProcessing, SampleOffsetWithinAndPastTheLoopEnd) {
    // The offset is the parameter times 256. It must lie below the end of the played region, which
    // is loopStart + loopLength with a loop and the 1000 frames without one. Parameter 2 gives
    // 512: a loop ending at 512 refuses it, one ending at 513 accepts it.
    const OffsetCase cases[] = {
        {"no loop, offset 512 of 1000", XmLoop::None, 0, 0, 2, true, 512},
        {"no loop, offset 768", XmLoop::None, 0, 0, 3, true, 768},
        {"no loop, offset 1024 is past the end", XmLoop::None, 0, 0, 4, false, 0},
        {"loop ends at 500, offset 256", XmLoop::Forward, 100, 400, 1, true, 256},
        {"offset 512 exactly at the loop end", XmLoop::Forward, 0, 512, 2, false, 0},
        {"offset 512 just inside the loop", XmLoop::Forward, 0, 513, 2, true, 512},
        {"loop ends at 500, offset 512 is past the loop", XmLoop::Forward, 100, 400, 2, false, 0},
        {"ping-pong loop ends at 600, offset 512", XmLoop::PingPong, 100, 500, 2, true, 512},
    };
    for (const OffsetCase& c : cases) {
        SCOPED_TRACE(c.name);
        XmSample sample = PlainSample();
        sample.loop = c.loop;
        sample.loopStart = c.loopStart;
        sample.loopLength = c.loopLength;
        XmSong song =
            OnePatternSong({{0, 0, NoteCell(C4)}, {1, 0, MakeCell(C4, 1, 0, '9', c.parameter)}});
        song.instruments = {PlainInstrument(sample)};
        SongRun run(song);
        run.Tick(6);
        // Marks the old note, so that it can be recognised after the channel has moved to another
        // slot.
        run.voice().position = 300;
        run.Tick();
        // The channel moves from slot 0 to slot 32 even when the offset is refused; its new voice
        // then has no sample. This is what lets the old note ramp down undisturbed.
        EXPECT_EQ(run.voice().slot, 32);
        EXPECT_EQ(run.voice().position, c.position);
        EXPECT_EQ(run.voice().startOffset, 0);
        EXPECT_EQ(run.voice().sample, c.starts ? run.sample() : nullptr);
        // Read from the state by slot, because run.voice() follows the channel's pointer and now
        // gives the new voice.
        const Voice& left = run.state().voices[0];
        EXPECT_EQ(left.sample, run.sample());
        EXPECT_EQ(left.position, 300u) << "the old note runs on";
        EXPECT_EQ(left.leftTarget + left.rightTarget, 0);
    }
}

TEST(RowProcessing, ASampleOffsetPastTheEndOnAnIdleVoiceStaysSilent) {
    SongRun run(OnePatternSong({{0, 0, MakeCell(C4, 1, 0, '9', 4)}}));
    run.Tick();
    // Parameter 4 asks for frame 1024 of 1000. With no old note to fade out, the channel keeps
    // slot 0, unlike the refused offsets over a sounding note.
    EXPECT_EQ(run.voice().slot, 0);
    EXPECT_EQ(run.voice().sample, nullptr);
    EXPECT_EQ(run.voice().startOffset, 0);
}

// A looped sample of `frames` frames.
XmSample LoopedSample(size_t frames) {
    XmSample sample = PlainSample();
    // PlainSample brings 1000 frames: a larger count pads them with zeros and a smaller one cuts
    // them. The loop length follows the count, so the count also decides which offsets are
    // refused.
    sample.frames.resize(frames, 0);
    sample.loop = XmLoop::Forward;
    sample.loopLength = static_cast<uint32_t>(frames);
    return sample;
}

// 9xx acts only beside a note that is played: without a note, or beside a tone-portamento
// target, it touches neither the voice nor the memory.
TEST(RowProcessing, ASampleOffsetBelongsToTheNoteOfItsCell) {
    struct Case {
        std::string name;
        XmCell row0;
        XmCell row1;
        int32_t startOffset;  // after row 1
        uint32_t position;
        int32_t memory;
    };
    const uint8_t D4 = C4 + 2;
    const Case cases[] = {
        {"an offset beside the note", NoteCell(C4), MakeCell(D4, 1, 0, '9', 0x02), 0, 512, 2},
        {"an offset without a note does nothing", MakeCell(0, 1, 0, '9', 0x02), NoteCell(C4, 0), 0,
         0, 0},
        {"nor beside a tone-portamento target", NoteCell(C4), MakeCell(D4, 0, 0xF2, '9', 0x04), 0,
         0, 0},
        {"900 takes the memory of its own earlier note", MakeCell(C4, 1, 0, '9', 0x03),
         MakeCell(D4, 1, 0, '9', 0x00), 0, 768, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With 2048 frames even the largest offset here, 4 x 256 = 1024, lies inside the loop. A
        // position of 0 therefore comes from the rule under test and not from an offset past the
        // end.
        XmSong song = InstrumentSong(PlainInstrument(LoopedSample(2048)), {c.row0, c.row1});
        SongRun run(song);
        // Both rows play in full. As nothing mixes, the position is still the one the last trigger
        // set.
        run.Tick(12);
        EXPECT_EQ(run.voice().startOffset, c.startOffset);
        EXPECT_EQ(run.voice().position, c.position);
        EXPECT_EQ(run.channel().sampleOffsetMemory, c.memory);
    }
}

// Past the end of a 256-frame loop the new note is silent and the old one ramps down; a
// tone portamento after it has nothing to slide.
TEST(RowProcessing, AnOffsetPastTheEndSilencesTheNewNoteUntilTheNextTrigger) {
    const uint8_t D4 = C4 + 2;
    const uint8_t E4 = C4 + 4;
    // Offset 0x01 is frame 256, exactly the loop's end, and so already refused. Row 2 names a note
    // and an instrument, but its tone portamento makes them a target and not a trigger.
    SongRun run(InstrumentSong(
        PlainInstrument(LoopedSample(256)),
        {NoteCell(C4), MakeCell(D4, 1, 0, '9', 0x01), MakeCell(E4, 1, 0, '3', 0x01)}));
    run.Tick(7);
    EXPECT_EQ(run.voice().slot, 32);
    EXPECT_EQ(run.voice().sample, nullptr);
    EXPECT_EQ(run.state().voices[0].sample, run.sample());
    EXPECT_EQ(run.state().voices[0].leftTarget, 0);
    EXPECT_EQ(run.state().voices[0].rightTarget, 0);
    // Eighteen ticks in all, to the end of row 2, so the later ticks on which a portamento slides
    // are covered as well.
    run.Tick(11);
    EXPECT_EQ(run.voice().slot, 32);
    EXPECT_EQ(run.voice().sample, nullptr);
}

// Linear periods of C-4 (4608 without finetune) of a sample whose finetune is -32: each note
// takes the sample's finetune unless an E5y beside it gives (y x 16) - 128; a tone portamento
// keeps the finetune the channel has.
TEST(RowProcessing, TheFinetuneOfANoteComesFromItsE5yOrItsSample) {
    struct Case {
        std::string name;
        std::vector<XmCell> rows;
        std::vector<int32_t> notePeriods;  // after each row's first tick
    };
    // Half the finetune comes off 4608. E50 is -128 and gives 4672, E58 is 0 and gives 4608, E5F
    // is 112 and gives 4552. E52 has no note, so 4552 stays, and the plain note returns to the
    // sample's -32 for 4624.
    const Case cases[] = {
        {"E50, E58, E5F, E52 without a note, a plain note",
         {MakeCell(C4, 1, 0, 'E', 0x50), MakeCell(C4, 0, 0, 'E', 0x58),
          MakeCell(C4, 1, 0, 'E', 0x5F), MakeCell(0, 1, 0, 'E', 0x52), NoteCell(C4, 0)},
         {4672, 4608, 4552, 4552, 4624}},
        {"a tone-portamento target keeps the finetune of E5F",
         {MakeCell(C4, 1, 0, 'E', 0x5F), MakeCell(C4, 0, 0, '3', 0xFF)},
         {4552, 4552}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        XmSample sample = PlainSample();
        sample.finetune = -32;
        SongRun run(InstrumentSong(PlainInstrument(sample), c.rows));
        for (size_t row = 0; row < c.rows.size(); ++row) {
            run.Tick();
            EXPECT_EQ(run.channel().notePeriod, c.notePeriods[row]) << "row " << row;
            // Finishes the row's six ticks, so that each pass begins on a row's first tick.
            run.Tick(5);
        }
        EXPECT_EQ(run.sample()->finetune, -32);
    }
}

// E5y retunes only the note beside it: the sample record and other channels are untouched.
TEST(RowProcessing, SetFinetuneLeavesTheSampleAndOtherChannelsAlone) {
    // E57 is 7 x 16 - 128 = -16, which adds 8 to the period: 4616. Channel 1 plays the same sample
    // a row later and would also get 4616 if the command had written to the sample.
    SongRun run(OnePatternSong({{0, 0, MakeCell(C4, 1, 0, 'E', 0x57)}, {1, 1, NoteCell(C4)}}));
    run.Tick();
    EXPECT_EQ(run.channel(0).notePeriod, 4616);
    run.Tick(6);
    EXPECT_EQ(run.channel(1).notePeriod, 4608);
    EXPECT_EQ(run.sample()->finetune, 0);
}

// On its row's first tick a delayed cell is read as empty: its note, instrument and volume
// byte wait for their tick.
TEST(RowProcessing, ANoteDelayEmptiesTheCellOnTheFirstTick) {
    XmSong song = OnePatternSong(
        {{0, 0, MakeCell(C4, 1, 0x30, '8', 0x40)}, {1, 0, MakeCell(C5, 2, 0x50, 'E', 0xD3)}});
    // The second instrument's volume of 20, the delayed byte's 64 and row 0's 32 all differ, so
    // the volume shows which of them has been applied.
    song.instruments.push_back(PlainInstrument(PlainSample(20)));
    SongRun run(song);
    run.Tick(6);
    run.Tick();
    const Channel& channel = run.channel();
    EXPECT_EQ(channel.note, 48);
    EXPECT_EQ(channel.instrumentIndex, 0);
    EXPECT_EQ(channel.volume, 32);
    EXPECT_EQ(channel.period, 4608);
    EXPECT_EQ(channel.notePeriod, 4608);
    EXPECT_EQ(channel.panning, 0x40);
    EXPECT_EQ(channel.updateFlags & UpdateTrigger, 0);
    EXPECT_EQ(run.voice().slot, 0);
    EXPECT_EQ(run.voice().volume, 64);
}

// A tone-portamento row keeps the channel's note and instrument, resets the volume from the
// current sample and aims at the cell's note tuned by the current sample.
TEST(RowProcessing, AToneportamentoRowWithNoteAndInstrument) {
    // Volume 40 and relative note 1 set this sample apart from the second instrument's, which has
    // volume 20. The results on row 1 thus show which sample was used.
    XmInstrument first = PlainInstrument(PlainSample(40));
    first.samples[0].relativeNote = 1;
    XmSong song = OnePatternSong(
        {{0, 0, MakeCell(C4, 1, 0x20, '0', 0)}, {1, 0, MakeCell(C5, 2, 0, '3', 0x10)}});
    song.instruments = {first, PlainInstrument(PlainSample(20))};
    SongRun run(song);
    run.Tick(6);
    EXPECT_EQ(run.channel().volume, 16);
    run.Tick();
    const Channel& channel = run.channel();
    EXPECT_EQ(channel.note, 48);
    EXPECT_EQ(channel.instrumentIndex, 0);
    // The target is C5 tuned by the first sample: 60 + 1 = 61, for a period of 3776. The channel's
    // period is still that of the sounding note, 7680 - 64 x 49 = 4544, because the slide has not
    // moved it on the first tick.
    EXPECT_EQ(channel.realNote, 61);
    EXPECT_EQ(channel.period, 4544);
    EXPECT_EQ(channel.portaTargetPeriod, 7680 - 64 * 61);
    EXPECT_EQ(channel.volume, 40);
    EXPECT_EQ(run.voice().slot, 0);
    EXPECT_EQ(channel.updateFlags & UpdateTrigger, 0);
}

}  // namespace
}  // namespace qor
