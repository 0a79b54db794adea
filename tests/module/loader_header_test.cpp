// The module header: signature, header size, the two header refusals and the bounds that
// make a module playable.
#include <gtest/gtest.h>

#include "tests/module/module_invariants.h"
#include "tests/module/song_fixtures.h"

namespace qor {
namespace {

// Each test builds a song in memory, turns it into file bytes, loads those and compares the result
// with what was stored. EmptySong supplies a small valid song and the test changes the fields it
// is about. LoadSong and LoadFixture hand back just the module, while AttemptLoad also gives a
// report and keeps the module reachable after a refusal, so its pointers can be checked.
// Signature, tempo and song length cases run from tables. Loads meant to give a playable result
// mostly finish in ExpectPlayableModule.
TEST(LoaderHeader, ReadsTheHeaderFields) {
    XmSong song = EmptySong();
    song.channelCount = 6;
    song.orders = {0, 0, 0};
    // With three orders the valid restart positions are 0 to 2, so 2 is the highest that survives
    // the bounds check.
    song.restartPosition = 2;
    song.flags = 1;
    song.tempo = 3;
    song.bpm = 150;
    ModulePtr module = LoadSong(song);
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->channelCount, 6);
    EXPECT_EQ(module->songLength, 3);
    EXPECT_EQ(module->restartPosition, 2);
    EXPECT_EQ(module->flags & ModuleLinearFrequencies, 1);
    EXPECT_EQ(module->defaultTempo, 3);
    EXPECT_EQ(module->defaultBpm, 150);
    EXPECT_EQ(module->instrumentCount, 0);
    ExpectPlayableModule(*module);
}

TEST(LoaderHeader, KeepsAllOfTheOrderTable) {
    XmSong song = EmptySong();
    song.orders.assign(256, 0);
    song.orders[255] = 7;
    // The song length covers one entry, so the 7 in the last entry must be kept but not counted.
    // Were it counted, the module would need 8 pattern slots instead of 1.
    song.songLengthOverride = 1;
    ModulePtr module = LoadSong(song);
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->orderTable[255], 7);
    EXPECT_EQ(module->usedPatternCount, 1) << "entries past the song length are not looked at";
    EXPECT_EQ(module->patternSlotCount, 1);
}

TEST(LoaderHeader, IgnoresBytesFourToFiftyNine) {
    std::vector<uint8_t> bytes = WriteXm(EmptySong());
    // The signature ends at byte 3 and the header size starts at byte 60, so the loop stops short
    // of both. As i stays below 60, the xor never gives zero: byte 4 becomes 0xA1.
    for (size_t i = 4; i < 60; ++i) bytes[i] = static_cast<uint8_t>(0xA5 ^ i);
    EXPECT_NE(LoadFixture(bytes), nullptr);
}

struct SignatureCase {
    const char* name;
    std::vector<uint8_t> start;
};

class LoaderSignatureTest : public testing::TestWithParam<SignatureCase> {};

TEST_P(LoaderSignatureTest, RefusesAnythingButExte) {
    std::vector<uint8_t> bytes = WriteXm(EmptySong());
    const std::vector<uint8_t>& start = GetParam().start;
    // A start shorter than four bytes must end the file there. Without the cut, the three-byte
    // case would still be followed by the fourth byte from WriteXm and would no longer be a
    // truncated signature.
    if (start.size() < 4) bytes.resize(start.size());
    std::copy(start.begin(), start.end(), bytes.begin());
    LoadAttempt attempt = AttemptLoad(bytes);
    EXPECT_FALSE(attempt.loaded);
    EXPECT_EQ(attempt.report.failure, LoadFailure::BadSignature);
    EXPECT_EQ(attempt.module->patterns, nullptr) << "nothing is allocated before the signature";
    EXPECT_EQ(attempt.module->instruments, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, LoaderSignatureTest,
                         testing::Values(SignatureCase{"Lowercase", {'e', 'x', 't', 'e'}},
                                         SignatureCase{"OneByteOff", {'E', 'x', 't', 'f'}},
                                         SignatureCase{"Zeros", {0, 0, 0, 0}},
                                         SignatureCase{"ThreeBytesOnly", {'E', 'x', 't'}},
                                         SignatureCase{"EmptySource", {}}),
                         [](const auto& info) { return info.param.name; });

TEST(LoaderHeader, HeaderSizeMovesTheFirstPattern) {
    // The size counts from byte 60, so 276 puts the first pattern at byte 336, 277 at the odd byte
    // 337 and 400 at byte 460.
    for (uint32_t headerSize : {276u, 277u, 400u}) {
        XmSong song = EmptySong();
        song.headerSizeOverride = headerSize;
        song.patterns[0].rowCount = 3;
        song.patterns[0].Put(2, 1, {50, 0, 0, 0, 0});
        ModulePtr module = LoadSong(song);
        ASSERT_NE(module, nullptr) << headerSize;
        EXPECT_EQ(module->patterns[0].rowCount, 3) << headerSize;
        // Cells lie row by row, so row 2, channel 1 of a four-channel song is cell 9.
        EXPECT_EQ(module->patterns[0].cells[2 * 4 + 1].note, 50) << headerSize;
    }
}

TEST(LoaderHeader, HeaderSizeOfFourGigabytesLeavesAModuleWithoutPatternData) {
    XmSong song = EmptySong();
    song.patterns[0].Put(0, 0, {50, 0, 0, 0, 0});
    std::vector<uint8_t> bytes = WriteXm(song);
    // The size is changed in the finished bytes, so the pattern itself stays where it was. In 32
    // bits 60 + 0xFFFFFFFF wraps to 59, an offset inside the file, so a loader must not follow the
    // wrapped sum.
    Poke32(bytes, 60, 0xFFFFFFFF);
    ModulePtr module = LoadFixture(bytes);
    ASSERT_NE(module, nullptr);
    ExpectPlayableModule(*module);
    // Note 50 was stored in this cell, so a 0 shows that the stored pattern was not picked up.
    EXPECT_EQ(module->patterns[0].cells[0].note, 0);
}

struct RefusalCase {
    const char* name;
    uint16_t bpm;
    // Left empty, the song length follows the number of orders; a value replaces it, which is how
    // a length of 0 gets stored.
    std::optional<uint16_t> songLength;
    LoadFailure failure;
};

class LoaderRefusalTest : public testing::TestWithParam<RefusalCase> {};

TEST_P(LoaderRefusalTest, RefusesBeforeAllocating) {
    XmSong song = EmptySong();
    song.bpm = GetParam().bpm;
    song.songLengthOverride = GetParam().songLength;
    LoadAttempt attempt = AttemptLoad(WriteXm(song));
    EXPECT_FALSE(attempt.loaded);
    EXPECT_EQ(attempt.report.failure, GetParam().failure);
    // A refused header leaves both arrays null, so a caller finds no half-built module to release.
    EXPECT_EQ(attempt.module->patterns, nullptr);
    EXPECT_EQ(attempt.module->instruments, nullptr);
}

// Tempo is judged as a signed 16-bit value that must be above zero: 32768 reads as -32768 and
// 65535 as -1, so both are refused like 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoaderRefusalTest,
    testing::Values(RefusalCase{"BpmZero", 0, {}, LoadFailure::BadTempo},
                    RefusalCase{"BpmNegativeAsSigned", 32768, {}, LoadFailure::BadTempo},
                    RefusalCase{"BpmAllOnes", 65535, {}, LoadFailure::BadTempo},
                    RefusalCase{"SongLengthZero", 125, 0, LoadFailure::EmptySong}),
    [](const auto& info) { return info.param.name; });

TEST(LoaderHeader, LoadsTheExtremeValidTempos) {
    // 1 and 32767 are the two ends of the positive signed 16-bit range; one step further on either
    // side is refused.
    for (uint16_t bpm : {1, 32, 255, 32767}) {
        XmSong song = EmptySong();
        song.bpm = bpm;
        ModulePtr module = LoadSong(song);
        ASSERT_NE(module, nullptr) << bpm;
        EXPECT_EQ(module->defaultBpm, bpm);
    }
}

struct BoundCase {
    const char* name;
    uint16_t songLength;
    uint16_t restart;
    int16_t expectedSongLength;
    int16_t expectedRestart;
};

class LoaderSongBoundsTest : public testing::TestWithParam<BoundCase> {};

TEST_P(LoaderSongBoundsTest, BoundsSongLengthAndRestart) {
    XmSong song = EmptySong();
    // All 256 entries name pattern 0, so no length under test brings in another pattern.
    song.orders.assign(256, 0);
    song.songLengthOverride = GetParam().songLength;
    song.restartPosition = GetParam().restart;
    ModulePtr module = LoadSong(song);
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->songLength, GetParam().expectedSongLength);
    EXPECT_EQ(module->restartPosition, GetParam().expectedRestart);
    ExpectPlayableModule(*module);
}

// Length is cut to 256 first, then a restart at or past the resulting length becomes 0. In the
// last case 65535 becomes 256, and restart 256 is then out of range; measured against the stored
// length it would have passed.
INSTANTIATE_TEST_SUITE_P(Cases, LoaderSongBoundsTest,
                         testing::Values(BoundCase{"RestartInside", 3, 2, 3, 2},
                                         BoundCase{"RestartAtLength", 3, 3, 3, 0},
                                         BoundCase{"RestartFarOut", 3, 65535, 3, 0},
                                         BoundCase{"LengthOfAll256", 256, 255, 256, 255},
                                         BoundCase{"LengthAbove256", 300, 10, 256, 10},
                                         BoundCase{"LengthAllOnes", 65535, 256, 256, 0}),
                         [](const auto& info) { return info.param.name; });

TEST(LoaderHeader, FlagBitZeroSelectsTheFrequencyTable) {
    // 0xFFFE sets every bit except bit 0 and 0xFFFF sets all, so the other bits are shown to have
    // no influence on the choice.
    for (uint16_t flags : {0, 1, 0xFFFE, 0xFFFF}) {
        XmSong song = EmptySong();
        song.flags = flags;
        ModulePtr module = LoadSong(song);
        ASSERT_NE(module, nullptr);
        EXPECT_EQ(module->flags & ModuleLinearFrequencies, flags & 1) << flags;
    }
}

TEST(LoaderHeader, KeepsAtMost128Instruments) {
    XmSong song = EmptySong();
    song.instruments.resize(130);
    // Index 127 is the last instrument kept, and its sample proves that the limit does not drop
    // one too many.
    song.instruments[127].samples.resize(1);
    song.instruments[127].samples[0].frames = {5};
    song.instruments[129].sampleCountOverride = 17;  // never reached: no cell names it
    LoadAttempt attempt = AttemptLoad(WriteXm(song));
    ASSERT_TRUE(attempt.loaded);
    EXPECT_EQ(attempt.module->instrumentCount, 128);
    // The module holds the bounded count while the report keeps the number the file declared.
    EXPECT_EQ(attempt.report.storedInstrumentCount, 130);
    EXPECT_EQ(attempt.module->instruments[127].sampleCount, 1);
    ExpectPlayableModule(*attempt.module);
}

}  // namespace
}  // namespace qor
