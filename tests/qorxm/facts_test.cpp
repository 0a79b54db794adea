// The facts of a module without playing it: texts, counts, the initial speed and tempo, one
// pass's length, measured on the side so that play does not move.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "player/module/module.h"
#include "player/sequencer/song_end.h"
#include "tests/qorxm/handle_fixture.h"
#include "tests/support/module_fixture.h"

namespace qor {
namespace {

TEST(Facts, TellTheSongAsStored) {
    // The expected values below come from this song: three channels, speed 3, tempo 140, four
    // orders and three patterns. Only the title and the flags are changed here.
    XmSong song = TwoToneSong();
    song.name = "caf\xE9 tones";  // Latin-1 in the file, UTF-8 out
    song.flags = 0;
    Handle player = LoadHandle(WriteXm(song));
    qorxm_facts facts{};
    ASSERT_EQ(qorxm_get_facts(player.get(), &facts), QORXM_OK);
    EXPECT_STREQ(facts.title, "caf\xC3\xA9 tones");
    EXPECT_STREQ(facts.tracker, "handle fixture");
    EXPECT_EQ(facts.channels, 3);
    EXPECT_EQ(facts.stored_channels, 3);
    // Orders counts the entries of the order table, 0 1 0 2, with the repeated pattern counted
    // twice, while patterns counts the three stored.
    EXPECT_EQ(facts.orders, 4);
    EXPECT_EQ(facts.restart_order, 0);
    EXPECT_EQ(facts.patterns, 3);
    EXPECT_EQ(facts.instruments, 2);
    EXPECT_EQ(facts.samples, 2);
    EXPECT_EQ(facts.linear_frequencies, 0);
    EXPECT_EQ(facts.initial_speed, 3);
    EXPECT_EQ(facts.initial_tempo, 140);
    EXPECT_EQ(facts.complete, 1);
    EXPECT_STREQ(qorxm_instrument_name(player.get(), 0), "saw");
    EXPECT_STREQ(qorxm_instrument_name(player.get(), 1), "drum");
    // Indices run from 0, so 2 is the first one past the end. Names answer a bad index with null,
    // the sample count answers it with -1.
    EXPECT_EQ(qorxm_instrument_name(player.get(), 2), nullptr);
    EXPECT_EQ(qorxm_instrument_name(player.get(), -1), nullptr);
    EXPECT_EQ(qorxm_instrument_samples(player.get(), 1), 1);
    EXPECT_EQ(qorxm_instrument_samples(player.get(), 2), -1);
    EXPECT_STREQ(qorxm_sample_name(player.get(), 0, 0), "saw wave");
    EXPECT_STREQ(qorxm_sample_name(player.get(), 1, 0), "noise");
    EXPECT_EQ(qorxm_sample_name(player.get(), 1, 1), nullptr);
}

TEST(Facts, PassLengthIsTheSequencersAndPlayDoesNotMove) {
    const XmSong song = TwoToneSong();
    ModulePtr module = LoadSong(song);
    auto state = std::make_unique<SequencerState>();
    // The expected length comes from a module and a sequencer state of the test's own, not from
    // the handle.
    const uint64_t pass = MeasurePasses(*module, *state, 1).frames;
    // 4 orders x 8 rows x 3 ticks of 110250 / 140 frames.
    EXPECT_EQ(pass, 4u * 8 * 3 * (110250 / 140));

    Handle player = LoadHandle(WriteXm(song));
    // Playing 5000 frames first puts the handle in the middle of the song, where a measure that
    // touched the play state would show.
    const std::vector<int16_t> start = RenderPieces(player.get(), 5000);
    qorxm_facts facts{};
    ASSERT_EQ(qorxm_get_facts(player.get(), &facts), QORXM_OK);
    EXPECT_EQ(facts.pass_frames, pass);
    qorxm_position position{};
    ASSERT_EQ(qorxm_get_position(player.get(), &position), QORXM_OK);
    EXPECT_EQ(position.frame, 5000u);

    // This handle is never asked for facts. After the same first 5000 frames both must give the
    // same 30000, which also compares sounding voices and not just the reported position.
    Handle unbroken = LoadHandle(WriteXm(song));
    RenderPieces(unbroken.get(), 5000);
    EXPECT_EQ(RenderPieces(player.get(), 30000), RenderPieces(unbroken.get(), 30000));
}

// The loaded facts are the measured ones less the measure; the pattern slots count the
// empty patterns the order table names beyond those stored.
TEST(Facts, LoadedFactsMeasureNothing) {
    XmSong song = TwoToneSong();
    // Order 5 names a pattern that is not stored. The stored count stays 3, but the slots must
    // reach from 0 to 5, which makes 6.
    song.orders = {0, 1, 5, 2};
    Handle player = LoadHandle(WriteXm(song));
    qorxm_facts loaded{};
    ASSERT_EQ(qorxm_get_loaded_facts(player.get(), &loaded), QORXM_OK);
    EXPECT_EQ(loaded.pass_frames, 0u);
    qorxm_facts measured{};
    ASSERT_EQ(qorxm_get_facts(player.get(), &measured), QORXM_OK);
    EXPECT_GT(measured.pass_frames, 0u);
    // The measured length is copied over so that the byte comparison covers the remaining fields
    // alone.
    loaded.pass_frames = measured.pass_frames;
    EXPECT_EQ(std::memcmp(&loaded, &measured, sizeof loaded), 0);
    EXPECT_EQ(measured.patterns, 3);
    EXPECT_EQ(qorxm_pattern_slots(player.get()), 6);
    EXPECT_EQ(qorxm_pattern_slots(nullptr), -1);
    EXPECT_EQ(qorxm_get_loaded_facts(nullptr, &loaded), QORXM_ERROR_ARGUMENT);
    EXPECT_EQ(qorxm_get_loaded_facts(player.get(), nullptr), QORXM_ERROR_ARGUMENT);
}

// The length of one pass as the sequencer measures it on a freshly loaded module, with no handle
// involved.
uint64_t SequencerPass(const XmSong& song) {
    ModulePtr module = LoadSong(song);
    auto state = std::make_unique<SequencerState>();
    return MeasurePasses(*module, *state, 1).frames;
}

TEST(Facts, PassesMeasuredOnTheSide) {
    const XmSong song = TwoToneSong();
    Handle player = LoadHandle(WriteXm(song));
    RenderPieces(player.get(), 1234);
    for (const uint32_t passes : {1u, 2u, 5u}) {
        // A new module and state for each count, so that each measure starts from the beginning of
        // the song.
        ModulePtr module = LoadSong(song);
        auto state = std::make_unique<SequencerState>();
        uint64_t frames = 0;
        ASSERT_EQ(qorxm_measure_passes(player.get(), passes, &frames), QORXM_OK);
        EXPECT_EQ(frames, MeasurePasses(*module, *state, passes).frames) << passes;
    }
    qorxm_position position{};
    ASSERT_EQ(qorxm_get_position(player.get(), &position), QORXM_OK);
    EXPECT_EQ(position.frame, 1234u);

    // A pass of 16 times 256 rows, each held for 16 x 31 ticks at BPM 32: over a day.
    XmSong endless = TwoToneSong();
    // A row lasts 31 ticks and a tick 110250 / 32 = 3445 frames. With 256 rows, 16 times round and
    // each held 16 times, that is 2031616 ticks or 6998917120 frames, about 44 hours at 44100 Hz.
    endless.tempo = 31;
    endless.bpm = 32;
    endless.orders = {0};
    XmPattern& rows = endless.patterns[0];
    rows.rowCount = 256;
    // Effect E with EF delays the pattern by 15 more rows' time, so each row is held 16 times. It
    // sits on channel 1 to leave channel 0 free for the loop commands.
    for (int row = 0; row < 256; ++row) rows.Put(row, 1, {0, 0, 0, 0x0E, 0xEF});
    // E60 on the first row marks the start of the loop, and E6F on the last jumps back to it 15
    // times, so the rows are played 16 times.
    rows.Put(0, 0, {0, 0, 0, 0x0E, 0x60}).Put(255, 0, {0, 0, 0, 0x0E, 0x6F});
    Handle looping = LoadHandle(WriteXm(endless));
    uint64_t frames = 0;
    EXPECT_EQ(qorxm_measure_passes(looping.get(), 1, &frames), QORXM_ERROR_OUT_OF_RANGE);
    // The frame count is written even with the error, and it shows that the measure went past the
    // limit before it gave up.
    EXPECT_GT(frames, PassLengthLimit);
    qorxm_facts facts{};
    ASSERT_EQ(qorxm_get_facts(looping.get(), &facts), QORXM_OK);
    // For the facts a pass too long to measure is no failure: the call succeeds and the length
    // stays 0.
    EXPECT_EQ(facts.pass_frames, 0u);
    // Asked to stop, the measure ends with what it has measured.
    int asked = 0;
    const auto stopOnThirdQuestion = [](void* user) -> int {
        // Any answer but 0 stops the measure. The counter reaches 3 on the third question, and the
        // check on it below shows that no question follows a stop.
        return ++*static_cast<int*>(user) >= 3;
    };
    EXPECT_EQ(qorxm_measure_passes_until(looping.get(), 1, stopOnThirdQuestion, &asked, &frames),
              QORXM_ERROR_STOPPED);
    EXPECT_EQ(asked, 3);
    EXPECT_GT(frames, 0u);
    EXPECT_LT(frames, PassLengthLimit);
    const auto never = [](void*) { return 0; };
    // The user pointer may be null, since it is only handed on to the callback. The callback
    // itself may not, as the null case below shows.
    ASSERT_EQ(qorxm_measure_passes_until(player.get(), 2, never, nullptr, &frames), QORXM_OK);
    EXPECT_EQ(frames, 2 * SequencerPass(song));
    EXPECT_EQ(qorxm_measure_passes_until(player.get(), 1, nullptr, nullptr, &frames),
              QORXM_ERROR_ARGUMENT);
    EXPECT_EQ(qorxm_measure_passes(nullptr, 1, &frames), QORXM_ERROR_ARGUMENT);
    EXPECT_EQ(qorxm_measure_passes(player.get(), 1, nullptr), QORXM_ERROR_ARGUMENT);
}

TEST(Facts, NullHandlesGiveNothing) {
    qorxm_facts facts{};
    qorxm_position position{};
    EXPECT_EQ(qorxm_get_facts(nullptr, &facts), QORXM_ERROR_ARGUMENT);
    EXPECT_EQ(qorxm_get_position(nullptr, &position), QORXM_ERROR_ARGUMENT);
    EXPECT_EQ(qorxm_instrument_name(nullptr, 0), nullptr);
    EXPECT_EQ(qorxm_sample_name(nullptr, 0, 0), nullptr);
    // The warning of a null handle is an empty text rather than a null pointer, unlike the names
    // above.
    EXPECT_STREQ(qorxm_warning(nullptr), "");
    Handle player = LoadHandle(WriteXm(TwoToneSong()));
    EXPECT_EQ(qorxm_get_facts(player.get(), nullptr), QORXM_ERROR_ARGUMENT);
}

TEST(Version, MacrosAndCallsAgree) {
    EXPECT_STREQ(qorxm_version(), QORXM_VERSION_TEXT);
    // The calls answer for the library and the macros for the header, so a mismatch between the
    // two fails here.
    EXPECT_EQ(qorxm_version_number(), static_cast<unsigned>(QORXM_VERSION));
    EXPECT_EQ(QORXM_VERSION,
              QORXM_VERSION_NUMBER(QORXM_VERSION_MAJOR, QORXM_VERSION_MINOR, QORXM_VERSION_PATCH));
    EXPECT_EQ(std::to_string(QORXM_VERSION_MAJOR) + "." + std::to_string(QORXM_VERSION_MINOR) +
                  "." + std::to_string(QORXM_VERSION_PATCH),
              qorxm_version());
    // Walks the codes as one unbroken run of numbers. A code added after QORXM_ERROR_STOPPED is
    // not covered until this end is moved.
    for (int code = QORXM_OK; code <= QORXM_ERROR_STOPPED; ++code)
        EXPECT_STRNE(qorxm_status_text(code), "unknown result") << code;
    EXPECT_STREQ(qorxm_status_text(99), "unknown result");
}

}  // namespace
}  // namespace qor
