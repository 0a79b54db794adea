// Small songs for the sequencer's tests and a runner that plays them tick by tick from the
// start of play, without mixing.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "player/sequencer/channel_state.h"
#include "player/sequencer/tick_driver.h"
#include "tests/support/module_fixture.h"
#include "tests/support/one_sample_instrument.h"
#include "tools/xmwriter/xm_writer.h"

namespace qor::sequencer_test {

// The values SongRun::Collect gives, one a tick.
using Values = std::vector<int32_t>;

// Cell notes. C-4 gives note 48: linear period 4608 (8,363 Hz), Amiga period 1712.
constexpr uint8_t C4 = 49;
constexpr uint8_t C5 = 61;
constexpr uint8_t StoredKeyOff = 97;

// The step of a voice at 8,363 Hz: 0 frames and 814,485,521 / 2^32.
constexpr uint32_t Step8363Fraction = 814485521;

// The effect number of an effect letter or digit ('A' is 10).
constexpr uint8_t Fx(char name) {
    return static_cast<uint8_t>(name <= '9' ? name - '0' : name - 'A' + 10);
}

inline XmCell MakeCell(uint8_t note, uint8_t instrument, uint8_t volume, char effect,
                       uint8_t parameter) {
    return {note, instrument, volume, Fx(effect), parameter};
}

inline XmCell NoteCell(uint8_t note, uint8_t instrument = 1) {
    return {note, instrument, 0, 0, 0};
}

inline XmCell EffectCell(char effect, uint8_t parameter) {
    return MakeCell(0, 0, 0, effect, parameter);
}

// 1000 frames of 8-bit sound without a loop, panning at the centre.
inline XmSample PlainSample(uint8_t volume = 64) {
    XmSample sample;
    sample.frames.assign(1000, 0);
    for (size_t i = 0; i < sample.frames.size(); ++i) sample.frames[i] = (i % 16) * 8 - 64;
    sample.volume = volume;
    return sample;
}

inline XmInstrument PlainInstrument(XmSample sample = PlainSample()) {
    return OneSampleInstrument(std::move(sample));
}

// The channel's volume envelope output, for SongRun::Collect.
inline int32_t VolumeEnvelope(const Channel& channel) {
    return channel.volEnvOutput;
}

// One pattern of `rows` rows holding the given cells, played once at `speed`.
inline XmSong OnePatternSong(std::vector<XmPlacedCell> cells, uint16_t speed = 6,
                             uint16_t channels = 2, uint16_t rows = 64) {
    XmSong song;
    song.channelCount = channels;
    song.tempo = speed;
    song.orders = {0};
    XmPattern pattern;
    pattern.rowCount = rows;
    pattern.cells = std::move(cells);
    song.patterns.push_back(std::move(pattern));
    song.instruments.push_back(PlainInstrument());
    return song;
}

// Rows 0, 1, 2, ... of channel 0 hold the cells, played by the one instrument.
inline XmSong InstrumentSong(const XmInstrument& instrument, const std::vector<XmCell>& rows) {
    std::vector<XmPlacedCell> cells;
    for (size_t i = 0; i < rows.size(); ++i) cells.push_back({static_cast<int>(i), 0, rows[i]});
    XmSong song = OnePatternSong(cells);
    song.instruments = {instrument};
    return song;
}

// An effect in pattern `pattern`, row `row`, channel `channel`.
struct PlacedEffect {
    int pattern;
    int row;
    int channel;
    char effect;
    uint8_t parameter;
};

// Order entry i plays pattern orders[i]; `patterns` empty patterns of 16 rows and two channels,
// at `speed`, holding the effects.
inline XmSong EffectsSong(std::vector<uint8_t> orders, int patterns,
                          const std::vector<PlacedEffect>& effects, uint16_t restart,
                          uint16_t speed) {
    XmSong song;
    song.channelCount = 2;
    song.tempo = speed;
    song.restartPosition = restart;
    song.orders = std::move(orders);
    for (int i = 0; i < patterns; ++i) {
        XmPattern pattern;
        pattern.rowCount = 16;
        song.patterns.push_back(pattern);
    }
    for (const PlacedEffect& e : effects) {
        song.patterns[e.pattern].Put(e.row, e.channel, EffectCell(e.effect, e.parameter));
    }
    song.instruments.push_back(PlainInstrument());
    return song;
}

// Plays a loaded song from the start of play, one AdvanceTick per Tick.
class SongRun {
public:
    explicit SongRun(const XmSong& song) : SongRun(LoadSong(song)) {}

    explicit SongRun(ModulePtr module)
        : module_(std::move(module)), state_(std::make_unique<SequencerState>()) {
        if (module_ == nullptr) throw std::runtime_error("the fixture song does not load");
        ResetPlaybackState(*module_, *state_);
    }

    void Tick(int count = 1) {
        for (int i = 0; i < count; ++i) AdvanceTick(*module_, *state_);
    }

    // Runs `count` ticks and gives a channel's value after each of them.
    std::vector<int32_t> Collect(int count, const std::function<int32_t(const Channel&)>& value,
                                 int channelIndex = 0) {
        std::vector<int32_t> values;
        for (int i = 0; i < count; ++i) {
            Tick();
            values.push_back(value(channel(channelIndex)));
        }
        return values;
    }

    // Runs `count` ticks and gives the (order, row) after each of them.
    std::vector<std::pair<int, int>> Positions(int count) {
        std::vector<std::pair<int, int>> positions;
        for (int i = 0; i < count; ++i) {
            Tick();
            positions.emplace_back(module_->orderPosition, module_->row);
        }
        return positions;
    }

    Module& module() { return *module_; }
    SequencerState& state() { return *state_; }
    Channel& channel(int index = 0) { return state_->channels[index]; }
    Voice& voice(int index = 0) { return *channel(index).voice; }
    Sample* sample(int instrument = 0, int slot = 0) {
        return module_->instruments[instrument].samples[slot];
    }

private:
    ModulePtr module_;
    std::unique_ptr<SequencerState> state_;
};

// A cell on the row after a T03 that ended muted, and what it leaves on song ticks 6 and 7.
struct TremorMuteCase {
    std::string name;
    XmCell cell;
    std::vector<int32_t> deltas;  // volumeDelta
    std::vector<int32_t> muted;   // tremorMuted
};

// Plays each case's cell on row 1, after row 0's T03 with instrument 1 of the song's, and
// checks the channel on song ticks 6 and 7.
inline void ExpectTremorMuteCases(const XmInstrument& instrument,
                                  const std::vector<TremorMuteCase>& cases) {
    for (const TremorMuteCase& c : cases) {
        SCOPED_TRACE(c.name);
        SongRun run(InstrumentSong(instrument, {MakeCell(C4, 1, 0, 'T', 0x03), c.cell}));
        run.Tick(6);
        ASSERT_EQ(run.channel().tremorMuted, 1);
        std::vector<int32_t> deltas;
        std::vector<int32_t> muted;
        for (int tick = 0; tick < 2; ++tick) {
            run.Tick();
            deltas.push_back(run.channel().volumeDelta);
            muted.push_back(run.channel().tremorMuted);
        }
        EXPECT_EQ(deltas, c.deltas);
        EXPECT_EQ(muted, c.muted);
    }
}

}  // namespace qor::sequencer_test
