// An instrument number beside a key-off or alone: the key-off keeps the envelopes, the
// fade-out and the waveforms running and only recalls the sample's volume and panning; an
// instrument without a note keeps the channel's instrument. And a released sustain point that
// also ends the envelope's loop lets the envelope go on past it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/sequencer/sequencer_fixture.h"
#include "tests/support/xm_envelope.h"

namespace qor {
namespace {

using namespace sequencer_test;

// A volume envelope of 8 ticks from 64 to 0, looped; a fade-out of 512 a tick.
XmInstrument LoopedFallInstrument() {
    XmInstrument instrument = PlainInstrument();
    instrument.volumeEnvelope = Envelope({{0, 64}, {8, 0}}, EnvelopeOn | EnvelopeLoop, 0, 0, 1);
    instrument.fadeout = 256;
    return instrument;
}

// Row 0 C-4 01, row 1 === 01 at speed 6: the envelope runs on through the key-off (16, 8, then
// the loop back to 64), where a restart would give 64, 56, 48, 40.
TEST(KeyOffWithInstrument, TheEnvelopesAndTheFadeOutRunOn) {
    SongRun run(InstrumentSong(LoopedFallInstrument(), {NoteCell(C4), NoteCell(StoredKeyOff, 1)}));
    EXPECT_EQ(run.Collect(6, VolumeEnvelope), (Values{64, 56, 48, 40, 32, 24}));
    std::vector<int32_t> fades;
    std::vector<int32_t> envelope;
    for (int tick = 0; tick < 4; ++tick) {
        run.Tick();
        envelope.push_back(run.channel().volEnvOutput);
        fades.push_back(run.channel().fadeoutVolume);
    }
    EXPECT_EQ(envelope, (Values{16, 8, 64, 56}));
    EXPECT_EQ(fades, (Values{65024, 64512, 64000, 63488}));
    EXPECT_EQ(run.channel().keyReleased, 1);
}

// The key-off's instrument brings back the sample's volume and panning, which the row before
// had changed; the note is not started again.
TEST(KeyOffWithInstrument, RecallsTheSamplesVolumeAndPanning) {
    SongRun run(InstrumentSong(LoopedFallInstrument(),
                               {MakeCell(C4, 1, 0x30, '8', 0x40), NoteCell(StoredKeyOff, 1)}));
    run.Tick(6);
    EXPECT_EQ(run.channel().volume, 32);
    EXPECT_EQ(run.channel().panning, 0x40);
    run.Tick();
    const Channel& channel = run.channel();
    EXPECT_EQ(channel.volume, 64);
    EXPECT_EQ(channel.panning, 128);
    EXPECT_NE(channel.updateFlags & UpdateVolume, 0);
    EXPECT_NE(channel.updateFlags & UpdatePanning, 0);
    EXPECT_EQ(channel.updateFlags & UpdateTrigger, 0);
    EXPECT_EQ(run.voice().slot, 0);
}

// The auto-vibrato (rate 10, sweep 8) and the vibrato (448) run on through === 01: on its
// tick 0 the phase is 70 and the sweep 7, where a restart would give 10 and 1, and the vibrato
// position stays 20 (four a tick on row 0's ticks 1 to 5) where a restart would give 0.
TEST(KeyOffWithInstrument, TheVibratosRunOn) {
    XmInstrument instrument = LoopedFallInstrument();
    instrument.vibratoRate = 10;
    instrument.vibratoSweep = 8;
    instrument.vibratoDepth = 4;
    SongRun run(
        InstrumentSong(instrument, {MakeCell(C4, 1, 0, '4', 0x48), NoteCell(StoredKeyOff, 1)}));
    run.Tick(7);
    EXPECT_EQ(run.channel().autoVibratoPhase, 70);
    EXPECT_EQ(run.channel().autoVibratoSweep, 7);
    EXPECT_EQ(run.channel().vibratoPosition, 20);
}

// Without a volume envelope: rows C-4 01, ===, === 01 with a fade-out of 2048 a tick. The
// instrument on row 2 brings the volume back while the fade goes on: on song tick 12 the
// fade-out is 51,200, the voice volume 100 and its weight 1,632,000.
TEST(KeyOffWithInstrument, ANoteAlreadyFadingFadesOn) {
    XmInstrument instrument = PlainInstrument();
    instrument.fadeout = 1024;
    SongRun run(InstrumentSong(
        instrument, {NoteCell(C4), NoteCell(StoredKeyOff, 0), NoteCell(StoredKeyOff, 1)}));
    run.Tick(13);
    EXPECT_EQ(run.channel().volume, 64);
    EXPECT_EQ(run.channel().fadeoutVolume, 51200);
    EXPECT_EQ(run.voice().volume, 100);
    EXPECT_EQ(run.voice().splitVolume, 1632000);
}

// Points (0,64), (24,0), (48,64), (72,0): sustain on point 2, which also ends the loop 1-2;
// speed 24, the note on row 0.
XmInstrument SustainAtLoopEndInstrument() {
    XmInstrument instrument = PlainInstrument();
    instrument.volumeEnvelope = Envelope({{0, 64}, {24, 0}, {48, 64}, {72, 0}},
                                         EnvelopeOn | EnvelopeSustain | EnvelopeLoop, 2, 1, 2);
    return instrument;
}

struct ReleaseState {
    int32_t output;
    int32_t point;
    int32_t done;
};

ReleaseState StateOf(const Channel& channel) {
    return {channel.volEnvOutput, channel.volEnvPoint, channel.volEnvDone};
}

bool operator==(const ReleaseState& a, const ReleaseState& b) {
    return a.output == b.output && a.point == b.point && a.done == b.done;
}

// While the key is held the loop is taken at point 2 (song tick 48 goes back to point 1). The
// key-off on row 3 (song tick 72) comes exactly as the envelope arrives at point 2 again:
// released, it is not looped but goes on to the last point, with or without an instrument
// beside the key-off.
TEST(ReleasedSustain, AtTheLoopEndTheEnvelopeGoesOnToItsEnd) {
    const std::pair<std::string, XmCell> keyOffs[] = {
        {"===", NoteCell(StoredKeyOff, 0)},
        {"=== 01", NoteCell(StoredKeyOff, 1)},
    };
    for (const auto& [name, keyOff] : keyOffs) {
        SCOPED_TRACE(name);
        XmSong song = InstrumentSong(SustainAtLoopEndInstrument(), {NoteCell(C4), {}, {}, keyOff});
        song.tempo = 24;
        SongRun run(song);
        run.Tick(49);
        EXPECT_EQ(StateOf(run.channel()), (ReleaseState{0, 2, 0})) << "looped back at tick 48";
        run.Tick(19);
        EXPECT_EQ(run.Collect(4, VolumeEnvelope), (Values{53, 55, 58, 61}));  // ticks 68..71
        EXPECT_EQ(run.channel().volEnvPoint, 2);
        run.Tick();
        EXPECT_EQ(StateOf(run.channel()), (ReleaseState{64, 3, 0}));
        EXPECT_EQ(run.Collect(5, VolumeEnvelope), (Values{61, 58, 56, 53, 50}));
        run.Tick(7);
        EXPECT_EQ(StateOf(run.channel()), (ReleaseState{32, 3, 0}));
        run.Tick(12);
        EXPECT_EQ(StateOf(run.channel()), (ReleaseState{0, 3, 1}));
    }
}

// Instrument 1: sample volume 32, no envelope, the longest fade-out; instrument 2: sample
// volume 64 under a flat volume envelope.
XmSong TwoInstrumentSong(const std::vector<XmCell>& rows) {
    XmInstrument quiet = PlainInstrument(PlainSample(32));
    quiet.fadeout = 32767;
    XmInstrument enveloped = PlainInstrument(PlainSample(64));
    enveloped.volumeEnvelope = Envelope({{0, 64}, {200, 64}}, EnvelopeOn);
    XmSong song = InstrumentSong(quiet, rows);
    song.instruments.push_back(enveloped);
    return song;
}

// Row 0 C-5 02, row 8 ===, row 0x10 ... 02, row 0x18 ... 01: the lone instrument numbers reset
// the playing instrument 2 and do not switch to instrument 1.
TEST(LoneInstrument, KeepsThePlayingInstrument) {
    std::vector<XmCell> rows(0x19);
    rows[0] = NoteCell(C5, 2);
    rows[8] = NoteCell(StoredKeyOff, 0);
    rows[0x10] = NoteCell(0, 2);
    rows[0x18] = NoteCell(0, 1);
    SongRun run(TwoInstrumentSong(rows));
    run.Tick(0x18 * 6 + 1);
    const Channel& channel = run.channel();
    EXPECT_EQ(channel.instrumentIndex, 1);
    EXPECT_EQ(channel.volume, 64);
    EXPECT_EQ(channel.keyReleased, 0);
    EXPECT_EQ(channel.fadeoutVolume, 65536);
    EXPECT_EQ(channel.volEnvOutput, 64);
    EXPECT_EQ(channel.volEnvPoint, 1);  // instrument 2's envelope runs
}

struct InstrumentCellCase {
    std::string name;
    XmCell cell;
    Values instrumentIndex;  // on song ticks 6, 7, 8
    Values volume;
};

// After C-5 02, on row 1: only a note (a stored note above the key-off's included) takes the
// cell's instrument. A delayed cell still switches on its own tick.
TEST(LoneInstrument, OnlyANoteTakesTheCellsInstrument) {
    const InstrumentCellCase cases[] = {
        {"... 01", NoteCell(0, 1), {1, 1, 1}, {64, 64, 64}},
        {"C-5 01", NoteCell(C5, 1), {0, 0, 0}, {32, 32, 32}},
        {"=== 01", NoteCell(StoredKeyOff, 1), {1, 1, 1}, {64, 64, 64}},
        {"stored note 100 with 01: the silent placeholder of instrument 1",
         NoteCell(100, 1),
         {0, 0, 0},
         {0, 0, 0}},
        {"... 01 .. ED2", MakeCell(0, 1, 0, 'E', 0xD2), {1, 1, 0}, {64, 64, 32}},
    };
    for (const InstrumentCellCase& c : cases) {
        SCOPED_TRACE(c.name);
        SongRun run(TwoInstrumentSong({NoteCell(C5, 2), c.cell}));
        run.Tick(6);
        Values instruments;
        Values volumes;
        for (int tick = 0; tick < 3; ++tick) {
            run.Tick();
            instruments.push_back(run.channel().instrumentIndex);
            volumes.push_back(run.channel().volume);
        }
        EXPECT_EQ(instruments, c.instrumentIndex);
        EXPECT_EQ(volumes, c.volume);
    }
}

}  // namespace
}  // namespace qor
