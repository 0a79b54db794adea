// Key-off: a note without a volume envelope falls silent through the channel volume (so a
// volume in the same or a later cell is heard again while it fades), an instrument beside a
// key-off keeps the playing instrument, K00 is a key-off note and Kxx releases on tick xx.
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

// Sample volume 64, panning 128, no volume envelope, fade-out 2048 a tick.
XmInstrument FadingInstrument() {
    XmInstrument instrument = PlainInstrument(PlainSample(64));
    instrument.fadeout = 1024;
    return instrument;
}

// Row 0 plays C-4 with the fading instrument at speed 6; the placed cells follow. Instrument
// 2 has sample volume 20 and panning 200.
XmSong KeyOffSong(std::vector<XmPlacedCell> cells) {
    cells.insert(cells.begin(), {0, 0, NoteCell(C4)});
    XmSong song = OnePatternSong(std::move(cells));
    XmSample quiet = PlainSample(20);
    quiet.panning = 200;
    song.instruments = {FadingInstrument(), PlainInstrument(quiet)};
    return song;
}

int32_t VoiceVolume(const Channel& channel) {
    return channel.voice->volume;
}
int32_t Released(const Channel& channel) {
    return channel.keyReleased;
}

struct HeardCase {
    std::string name;
    std::vector<XmPlacedCell> cells;
    std::vector<std::pair<int, int32_t>> voiceVolumes;  // (song tick, voice volume)
};

// 32 x 64 x 63488 x 64 x 255 x 2^-35 = 61.76 one tick after the key-off.
TEST(KeyOff, WithoutAVolumeEnvelopeTheChannelVolumeFallsSilent) {
    const HeardCase cases[] = {
        {"a key-off alone", {{1, 0, NoteCell(StoredKeyOff, 0)}}, {{5, 128}, {6, 0}, {11, 0}}},
        {"with a volume byte the note fades at that volume",
         {{1, 0, MakeCell(StoredKeyOff, 0, 0x30, '0', 0)}},
         {{6, 62}, {11, 52}}},
        {"with C20", {{1, 0, MakeCell(StoredKeyOff, 0, 0, 'C', 0x20)}}, {{6, 62}, {11, 52}}},
        {"with the instrument", {{1, 0, NoteCell(StoredKeyOff, 1)}}, {{6, 124}, {11, 104}}},
        {"a later volume brings the fading note back",
         {{1, 0, NoteCell(StoredKeyOff, 0)}, {2, 0, MakeCell(0, 0, 0x38, '0', 0)}},
         {{6, 0}, {11, 0}, {12, 62}}},
    };
    for (const HeardCase& c : cases) {
        SCOPED_TRACE(c.name);
        SongRun run(KeyOffSong(c.cells));
        const Values volumes = run.Collect(13, VoiceVolume);
        for (const auto& [tick, volume] : c.voiceVolumes) {
            EXPECT_EQ(volumes[tick], volume) << "song tick " << tick;
        }
        EXPECT_EQ(run.channel().keyReleased, 1);
        EXPECT_EQ(run.channel().volEnvOutput, 64);
    }
}

// The instrument number beside a key-off resets the playing instrument's sample, whether
// the key-off comes on tick 0 or is delayed.
TEST(KeyOff, AnInstrumentBesideAKeyOffKeepsThePlayingInstrument) {
    const std::pair<XmCell, int> cases[] = {
        {NoteCell(StoredKeyOff, 2), 6},
        {MakeCell(StoredKeyOff, 2, 0, 'E', 0xD3), 9},
    };
    for (const auto& [cell, tick] : cases) {
        SCOPED_TRACE(testing::Message() << "song tick " << tick);
        SongRun run(KeyOffSong({{1, 0, cell}}));
        run.Tick(tick + 1);
        const Channel& channel = run.channel();
        EXPECT_EQ(channel.instrumentIndex, 0);
        EXPECT_EQ(channel.volume, 64);
        EXPECT_EQ(channel.panning, 128);
        EXPECT_EQ(run.voice().slot, 0);
        EXPECT_EQ(run.voice().volume, cell.effect == 0 ? 124 : 128);
    }
}

// K00 plays as a key-off note: a note stored beside it is not played.
TEST(KeyOff, K00IsAKeyOffNote) {
    struct Case {
        std::string name;
        XmCell cell;
        int32_t volume;
    };
    const Case cases[] = {
        {"beside a note", MakeCell(D4, 0, 0, 'K', 0), 0},
        {"alone", EffectCell('K', 0), 0},
        {"beside a note and another instrument", MakeCell(D4, 2, 0, 'K', 0), 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SongRun run(KeyOffSong({{1, 0, c.cell}}));
        run.Tick(7);
        const Channel& channel = run.channel();
        EXPECT_EQ(channel.note, 48);
        EXPECT_EQ(channel.instrumentIndex, 0);
        EXPECT_EQ(channel.period, 4608);
        EXPECT_EQ(channel.keyReleased, 1);
        EXPECT_EQ(channel.volume, c.volume);
        EXPECT_EQ(channel.updateFlags & UpdateTrigger, 0);
        EXPECT_EQ(run.voice().slot, 0);
    }
}

struct ReleaseCase {
    std::string name;
    std::vector<XmPlacedCell> cells;
    Values released;  // from song tick 6 on
};

TEST(KeyOff, KxxReleasesOnTickXx) {
    const ReleaseCase cases[] = {
        {"K03", {{1, 0, EffectCell('K', 3)}}, {0, 0, 0, 1, 1, 1}},
        {"K01", {{1, 0, EffectCell('K', 1)}}, {0, 1, 1, 1, 1, 1}},
        {"K05", {{1, 0, EffectCell('K', 5)}}, {0, 0, 0, 0, 0, 1}},
        {"K06 is never reached", {{1, 0, EffectCell('K', 6)}}, Values(12, 0)},
        {"K08 is reached through a pattern delay",
         {{1, 0, EffectCell('K', 8)}, {1, 1, EffectCell('E', 0xE1)}},
         {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1}},
    };
    for (const ReleaseCase& c : cases) {
        SCOPED_TRACE(c.name);
        SongRun run(KeyOffSong(c.cells));
        run.Tick(6);
        Values released;
        for (size_t i = 0; i < c.released.size(); ++i) {
            run.Tick();
            released.push_back(run.channel().keyReleased);
            EXPECT_EQ(run.voice().volume, released.back() ? 0 : 128) << "row tick " << i;
        }
        EXPECT_EQ(released, c.released);
    }
}

TEST(KeyOff, KxxBesideANoteReleasesItOnTickXx) {
    XmSong song = OnePatternSong({{0, 0, MakeCell(C4, 1, 0, 'K', 5)}});
    SongRun run(song);
    EXPECT_EQ(run.Collect(6, Released), (Values{0, 0, 0, 0, 0, 1}));
}

// The release comes before the envelope step of its tick: the sustain is left and the
// fade-out starts on tick xx itself.
TEST(KeyOff, KxxLeavesTheSustainAndStartsTheFadeoutOnItsTick) {
    XmInstrument instrument = FadingInstrument();
    instrument.volumeEnvelope =
        Envelope({{0, 64}, {2, 64}, {6, 0}}, EnvelopeOn | EnvelopeSustain, 1);
    SongRun run(InstrumentSong(instrument, {NoteCell(C4), EffectCell('K', 3)}));
    run.Tick(8);
    const Values envelope = run.Collect(4, [](const Channel& c) { return c.volEnvOutput; });
    EXPECT_EQ(envelope, (Values{64, 64, 48, 32}));
    EXPECT_EQ(run.channel().fadeoutVolume, 65536 - 3 * 2048);
    EXPECT_EQ(run.channel().volume, 64) << "an envelope keeps the channel volume";
}

}  // namespace
}  // namespace qor
