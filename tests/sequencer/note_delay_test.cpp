// The note delay EDy: the whole cell (note, instrument, volume byte) is held back to tick y
// of each pass of the row, and a delayed key-off keeps the key held.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/sequencer/sequencer_fixture.h"
#include "tests/support/xm_envelope.h"

namespace qor {
namespace {

using namespace sequencer_test;

constexpr uint8_t D4 = 51;

int32_t Triggered(const Channel& channel) {
    return (channel.updateFlags & UpdateTrigger) != 0;
}

// Row 0 plays `first` with an instrument of the given sample volume, row 1 holds `delayed`.
// Instrument 2 has sample volume 20 and panning 200.
XmSong DelaySong(XmCell first, XmCell delayed, uint8_t sampleVolume = 40) {
    XmInstrument instrument = PlainInstrument(PlainSample(sampleVolume));
    instrument.fadeout = 1024;
    XmSample quiet = PlainSample(20);
    quiet.panning = 200;
    XmSong song = InstrumentSong(instrument, {first, delayed});
    song.instruments.push_back(PlainInstrument(quiet));
    return song;
}

// Until its tick the delay leaves the playing note alone; the restarted note keeps the
// channel's volume, and its envelope starts again on that tick.
TEST(NoteDelay, ADelayedRetriggerKeepsTheVolumeAndRestartsTheEnvelope) {
    XmSong song = DelaySong(MakeCell(C4, 1, 0x1A, '0', 0), EffectCell('E', 0xD2));
    song.instruments[0].volumeEnvelope = Envelope({{0, 64}, {4, 0}}, EnvelopeOn);
    SongRun run(song);
    run.Tick(6);
    Values triggers;
    Values volumes;
    Values envelope;
    for (int tick = 0; tick < 3; ++tick) {
        run.Tick();
        triggers.push_back(Triggered(run.channel()));
        volumes.push_back(run.channel().volume);
        envelope.push_back(run.channel().volEnvOutput);
    }
    EXPECT_EQ(triggers, (Values{0, 0, 1}));
    EXPECT_EQ(volumes, (Values{10, 10, 10}));
    EXPECT_EQ(envelope, (Values{0, 0, 64}));
    EXPECT_EQ(run.voice().slot, 32);
}

// The volume byte waits too: on tick 0 nothing, a slide on the later ticks, and at the
// delayed note only a set volume or a set panning.
TEST(NoteDelay, TheVolumeByteWaitsForTheNote) {
    const std::pair<uint8_t, Values> cases[] = {
        {0x64, {40, 36, 40, 36, 32, 28}},  // the slide runs before the note on tick 2
        {0x84, Values(6, 40)},             // a fine slide acts on tick 0 only: dropped
        {0x30, {40, 40, 32, 32, 32, 32}},
    };
    for (const auto& [volumeByte, volumes] : cases) {
        SCOPED_TRACE(int{volumeByte});
        SongRun run(DelaySong(NoteCell(C4), MakeCell(C4, 1, volumeByte, 'E', 0xD2)));
        run.Tick(6);
        EXPECT_EQ(run.Collect(6, [](const Channel& c) { return c.volume; }), volumes);
    }
}

struct HeldBackCase {
    std::string name;
    XmCell cell;
    int32_t instrumentIndex;
    int32_t volume;
    int32_t panning;
    int32_t period;
};

// On tick 2 the held-back cell plays; without a note the channel's last note starts again.
TEST(NoteDelay, TheHeldBackCellChoosesNoteAndInstrumentOnItsTick) {
    const HeldBackCase cases[] = {
        {"a note alone", MakeCell(D4, 0, 0, 'E', 0xD2), 0, 40, 128, 4480},
        {"a note with an instrument", MakeCell(D4, 2, 0, 'E', 0xD2), 1, 20, 200, 4480},
        {"an instrument alone", MakeCell(0, 2, 0, 'E', 0xD2), 1, 20, 200, 4608},
        {"a set panning", MakeCell(D4, 0, 0xC4, 'E', 0xD2), 0, 40, 64, 4480},
    };
    for (const HeldBackCase& c : cases) {
        SCOPED_TRACE(c.name);
        SongRun run(DelaySong(NoteCell(C4), c.cell));
        run.Tick(8);
        const Channel& before = run.channel();
        EXPECT_EQ(before.instrumentIndex, 0);
        EXPECT_EQ(before.period, 4608);
        EXPECT_EQ(run.voice().slot, 0);
        run.Tick();
        const Channel& channel = run.channel();
        EXPECT_EQ(channel.instrumentIndex, c.instrumentIndex);
        EXPECT_EQ(channel.volume, c.volume);
        EXPECT_EQ(channel.panning, c.panning);
        EXPECT_EQ(channel.period, c.period);
        EXPECT_EQ(channel.notePeriod, c.period);
        EXPECT_EQ(run.voice().slot, 32);
        EXPECT_EQ(run.voice().sample, run.sample(c.instrumentIndex));
        EXPECT_EQ(run.voice().panning, c.panning);
    }
}

// A delayed note has the period and frequency the same note has on a row's first tick, in
// both frequency modes.
TEST(NoteDelay, ADelayedNoteIsTunedAsAPlainNote) {
    for (uint16_t flags : {uint16_t{0}, uint16_t{1}}) {
        SCOPED_TRACE(flags);
        XmSong delayedSong = DelaySong(NoteCell(C4), MakeCell(D4, 0, 0, 'E', 0xD1));
        XmSong plainSong = DelaySong(NoteCell(C4), NoteCell(D4, 0));
        delayedSong.flags = flags;
        plainSong.flags = flags;
        SongRun delayed(delayedSong);
        SongRun plain(plainSong);
        delayed.Tick(8);
        plain.Tick(7);
        EXPECT_EQ(delayed.channel().realNote, plain.channel().realNote);
        EXPECT_EQ(delayed.channel().period, plain.channel().period);
        EXPECT_EQ(delayed.voice().frequency, plain.voice().frequency);
    }
}

struct DelayedKeyOffCase {
    std::string name;
    XmCell cell;
    bool sustainedEnvelope;
    Values voiceVolumes;  // on song ticks 8, 9 and 11
    int32_t panning;      // on song tick 9
};

// A delayed key-off starts no sample and leaves the key held; the envelopes and fade-out
// restart, and only a note without a volume envelope falls silent, unless an instrument or
// a volume byte in the cell sets the volume again.
TEST(NoteDelay, ADelayedKeyOffKeepsTheKeyHeld) {
    const DelayedKeyOffCase cases[] = {
        {"alone", MakeCell(StoredKeyOff, 0, 0, 'E', 0xD3), false, {128, 0, 0}, 128},
        {"with a volume", MakeCell(StoredKeyOff, 0, 0x30, 'E', 0xD3), false, {128, 64, 64}, 128},
        {"a panning beside it is ignored",
         MakeCell(StoredKeyOff, 0, 0xC0, 'E', 0xD3),
         false,
         {128, 0, 0},
         128},
        {"with an instrument",
         MakeCell(StoredKeyOff, 1, 0, 'E', 0xD3),
         false,
         {128, 128, 128},
         128},
        {"with a sustained envelope",
         MakeCell(StoredKeyOff, 0, 0, 'E', 0xD3),
         true,
         {64, 128, 96},
         128},
    };
    for (const DelayedKeyOffCase& c : cases) {
        SCOPED_TRACE(c.name);
        XmSong song = DelaySong(NoteCell(C4), c.cell, 64);
        if (c.sustainedEnvelope) {
            song.instruments[0].volumeEnvelope =
                Envelope({{0, 64}, {4, 32}, {8, 0}}, EnvelopeOn | EnvelopeSustain, 1);
        }
        SongRun run(song);
        Values voiceVolumes;
        run.Tick(9);
        voiceVolumes.push_back(run.voice().volume);
        run.Tick();
        voiceVolumes.push_back(run.voice().volume);
        const Channel& channel = run.channel();
        EXPECT_EQ(channel.keyReleased, 0);
        EXPECT_EQ(channel.fadeoutVolume, 65536);
        EXPECT_EQ(channel.volEnvOutput, 64);
        EXPECT_EQ(channel.panning, c.panning);
        EXPECT_EQ(run.voice().slot, 0);
        run.Tick(2);
        voiceVolumes.push_back(run.voice().volume);
        EXPECT_EQ(voiceVolumes, c.voiceVolumes);
    }
}

TEST(NoteDelay, ASetPanningBesideADelayedNoteActsOnItsTick) {
    SongRun run(DelaySong(NoteCell(C4), MakeCell(D4, 0, 0xC0, 'E', 0xD3)));
    const Values pannings = run.Collect(10, [](const Channel& c) { return c.panning; });
    EXPECT_EQ(pannings[8], 128);
    EXPECT_EQ(pannings[9], 0);
    EXPECT_EQ(run.voice().slot, 32);
}

// The delay counts the ticks of each pass of `speed` ticks, so it repeats in a row stretched
// by a pattern delay; ED0 is no delay.
TEST(NoteDelay, TheDelayRepeatsInEachPassOfARowWithAPatternDelay) {
    const std::pair<uint8_t, Values> cases[] = {
        {0xD2, {0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0}},
        {0xD6, Values(12, 0)},
        {0xD0, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& [parameter, triggers] : cases) {
        SCOPED_TRACE(int{parameter});
        XmSong song = OnePatternSong(
            {{0, 0, MakeCell(C4, 1, 0, 'E', parameter)}, {0, 1, EffectCell('E', 0xE1)}});
        SongRun run(song);
        EXPECT_EQ(run.Collect(12, Triggered), triggers);
        EXPECT_EQ(run.module().row, 0);
    }
}

}  // namespace
}  // namespace qor
