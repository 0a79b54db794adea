// The trace: the sequencer alone, tick by tick, on the side. Its positions are those that
// rendering reaches at the frames its ticks add up to, its channels hold what the cells set,
// and the handle's play does not move.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/qorxm/handle_fixture.h"

namespace qor {
namespace {

struct TraceFree {
    void operator()(qorxm_trace* trace) const { qorxm_trace_free(trace); }
};
using Trace = std::unique_ptr<qorxm_trace, TraceFree>;

Trace StartTrace(const qorxm_player* player) {
    qorxm_trace* trace = nullptr;
    EXPECT_EQ(qorxm_trace_start(player, &trace), QORXM_OK);
    return Trace(trace);
}

TEST(Trace, TicksLandWhereRenderingStandsAtEveryRate) {
    for (const uint32_t rate : {44100u, 48000u}) {
        SCOPED_TRACE(rate);
        Handle player = LoadHandle(WriteXm(TwoToneSong()));
        ASSERT_EQ(qorxm_set_rate(player.get(), rate), QORXM_OK);
        Trace trace = StartTrace(player.get());
        Handle rendered = LoadHandle(WriteXm(TwoToneSong()));
        ASSERT_EQ(qorxm_set_rate(rendered.get(), rate), QORXM_OK);
        // 4 orders x 8 rows x 3 ticks: the whole pass and into the next.
        for (int tick = 0; tick < 100; ++tick) {
            SCOPED_TRACE(tick);
            qorxm_tick_state state{};
            ASSERT_EQ(qorxm_trace_tick(trace.get(), &state), QORXM_OK);
            EXPECT_EQ(state.tick_frames, rate * 5 / (2 * 140));
            EXPECT_EQ(state.global_volume, 64);
            qorxm_position position{};
            ASSERT_EQ(qorxm_get_position(rendered.get(), &position), QORXM_OK);
            EXPECT_EQ(state.order, position.order);
            EXPECT_EQ(state.row, position.row);
            EXPECT_EQ(state.speed, position.speed);
            EXPECT_EQ(state.tempo, position.tempo);
            RenderPieces(rendered.get(), state.tick_frames);
        }
        qorxm_position position{};
        ASSERT_EQ(qorxm_get_position(player.get(), &position), QORXM_OK);
        EXPECT_EQ(position.frame, 0u);
    }
}

TEST(Trace, ChannelsHoldWhatTheCellsSet) {
    Handle player = LoadHandle(WriteXm(TwoToneSong()));
    Trace trace = StartTrace(player.get());
    ASSERT_EQ(qorxm_trace_tick(trace.get(), nullptr), QORXM_OK);
    // Row 0: note 49 of instrument 1 on channel 0, note 37 of instrument 1 on channel 1,
    // note 49 of instrument 2 on channel 2.
    const struct {
        int channel;
        int note;
        int instrument;
    } expected[] = {{0, 48, 0}, {1, 36, 0}, {2, 48, 1}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.channel);
        qorxm_channel_state state{};
        ASSERT_EQ(qorxm_trace_channel(trace.get(), e.channel, &state), QORXM_OK);
        EXPECT_EQ(state.note, e.note);
        EXPECT_EQ(state.instrument, e.instrument);
        EXPECT_EQ(state.voice, e.channel);
        EXPECT_GT(state.voice_volume, 0);
        EXPECT_GT(state.step_integer + state.step_fraction, 0u);
    }
    qorxm_channel_state high{}, low{};
    qorxm_trace_channel(trace.get(), 0, &high);
    qorxm_trace_channel(trace.get(), 1, &low);
    EXPECT_LT(high.period, low.period);  // an octave up: a shorter period
    qorxm_channel_state state{};
    EXPECT_EQ(qorxm_trace_channel(trace.get(), 3, &state), QORXM_ERROR_ARGUMENT);
    EXPECT_EQ(qorxm_trace_channel(trace.get(), -1, &state), QORXM_ERROR_ARGUMENT);
    EXPECT_EQ(qorxm_trace_channel(nullptr, 0, &state), QORXM_ERROR_ARGUMENT);
    EXPECT_EQ(qorxm_trace_tick(nullptr, nullptr), QORXM_ERROR_ARGUMENT);
    qorxm_trace* none = nullptr;
    EXPECT_EQ(qorxm_trace_start(nullptr, &none), QORXM_ERROR_ARGUMENT);
    EXPECT_EQ(none, nullptr);
    qorxm_trace_free(nullptr);
}

}  // namespace
}  // namespace qor
