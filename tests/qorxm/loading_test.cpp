// Loading a handle from each kind of source, and each refusal with its code and a message
// that names the source and the fault.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/qorxm/handle_fixture.h"
#include "tests/support/test_folder.h"

namespace qor {
namespace {

// A source in memory for the read and seek callbacks. It only points at the bytes, so the vector
// must outlive it.
struct Stream {
    const std::vector<uint8_t>* bytes;
    size_t position = 0;
    int64_t failAt = -1;  // the read that starts at or past this byte fails
};

// Gives as much as is left, so a read near the end is short and one at the end returns 0. A
// failure is -1, which keeps it apart from the end of the data.
int64_t StreamRead(void* user, void* buffer, size_t count) {
    auto& stream = *static_cast<Stream*>(user);
    // Only the start of a read is compared with failAt. With failAt at 100, a read of 200 bytes
    // from 0 still succeeds and the next one fails. A negative failAt turns this off.
    if (stream.failAt >= 0 && static_cast<int64_t>(stream.position) >= stream.failAt) return -1;
    const size_t n = std::min(count, stream.bytes->size() - stream.position);
    std::memcpy(buffer, stream.bytes->data() + stream.position, n);
    stream.position += n;
    return static_cast<int64_t>(n);
}

// Follows the whence numbers of fseek: 0 from the start, 1 from the current position, 2 from the
// end. It returns the new position: offset -10 with whence 2 on 100 bytes gives 90. A target
// before the start returns -1 and leaves the position alone.
int64_t StreamSeek(void* user, int64_t offset, int whence) {
    auto& stream = *static_cast<Stream*>(user);
    const int64_t base = whence == 0   ? 0
                         : whence == 1 ? static_cast<int64_t>(stream.position)
                                       : static_cast<int64_t>(stream.bytes->size());
    if (base + offset < 0) return -1;
    stream.position = static_cast<size_t>(base + offset);
    return base + offset;
}

// Each test writes its files into a folder made fresh for it and removed afterwards, so no file is
// left over from another test.
class LoadingTest : public testing::Test {
protected:
    void SetUp() override { folder_ = FreshTestFolder("qorxm-loading"); }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        return WriteBytes(folder_ / name, bytes);
    }
    std::filesystem::path folder_;
};

TEST_F(LoadingTest, EverySourceGivesTheSameMusic) {
    const std::vector<uint8_t> bytes = WriteXm(TwoToneSong());
    // The load from memory is the reference, and the file and both kinds of stream must give
    // exactly its frames.
    const std::vector<int16_t> expected = RenderPieces(LoadHandle(bytes).get(), 20000);
    const std::string path = Write("song.xm", bytes);

    qorxm_player* fromFile = nullptr;
    ASSERT_EQ(qorxm_load_file(path.c_str(), 0, &fromFile, nullptr), QORXM_OK);
    // The temporary Handle takes ownership and frees the player at the end of the statement. The
    // frames are a vector of their own by then.
    EXPECT_EQ(RenderPieces(Handle(fromFile).get(), 20000), expected);

    for (const bool seekable : {true, false}) {
        SCOPED_TRACE(seekable ? "with seek" : "without seek");
        Stream stream{&bytes};
        // A null seek callback is allowed, and the loader then has to manage with reads in order
        // alone.
        const qorxm_io io{StreamRead, seekable ? StreamSeek : nullptr};
        qorxm_player* fromStream = nullptr;
        ASSERT_EQ(qorxm_load_io(&io, &stream, 0, &fromStream, nullptr), QORXM_OK);
        EXPECT_EQ(RenderPieces(Handle(fromStream).get(), 20000), expected);
    }
}

TEST_F(LoadingTest, MemoryIsReadDuringTheCallOnly) {
    std::vector<uint8_t> bytes = WriteXm(TwoToneSong());
    const std::vector<int16_t> expected = RenderPieces(LoadHandle(bytes).get(), 20000);
    Handle player = LoadHandle(bytes);
    // The bytes are overwritten before they are given up, so a player that still read from them
    // would play something else than expected.
    std::fill(bytes.begin(), bytes.end(), uint8_t{0xAA});
    bytes.clear();
    bytes.shrink_to_fit();
    EXPECT_EQ(RenderPieces(player.get(), 20000), expected);
}

// One input that must not load, with the code and the part of the message that tell its fault from
// the others.
struct Refusal {
    const char* name;
    std::vector<uint8_t> bytes;
    int code;
    const char* reason;  // a part of the message
};

// Takes a plain function pointer, so the lambdas passed to it cannot capture anything.
XmSong WithSong(void (*change)(XmSong&)) {
    XmSong song = TwoToneSong();
    change(song);
    return song;
}

std::vector<Refusal> Refusals() {
    const std::vector<uint8_t> song = WriteXm(TwoToneSong());
    XmSong tooMany = TwoToneSong();
    // Only the stored count becomes 17, one more than the 16 allowed. The samples themselves stay
    // as they are.
    tooMany.instruments[0].sampleCountOverride = 17;
    // Bytes without the XM signature are not a module at all, while a fault found after it makes a
    // damaged one. The first 40 bytes keep the whole 17-character signature, so the cut header
    // belongs to the second kind.
    return {
        {"NoBytes", {}, QORXM_ERROR_NOT_XM, "not an XM module"},
        {"Text", {'h', 'e', 'l', 'l', 'o'}, QORXM_ERROR_NOT_XM, "not an XM module"},
        {"HeaderCut", std::vector<uint8_t>(song.begin(), song.begin() + 40), QORXM_ERROR_DAMAGED,
         "the file ends in its header: it is cut short"},
        {"TempoZero", WriteXm(WithSong([](XmSong& s) { s.bpm = 0; })), QORXM_ERROR_DAMAGED,
         "the default BPM is 0"},
        {"NoOrders", WriteXm(WithSong([](XmSong& s) { s.songLengthOverride = 0; })),
         QORXM_ERROR_DAMAGED, "the song length is 0"},
        {"SeventeenSamples", WriteXm(tooMany), QORXM_ERROR_DAMAGED, "more than 16 samples"},
    };
}

TEST_F(LoadingTest, DamagedBytesAreRefusedWithTheirReason) {
    for (const Refusal& refusal : Refusals()) {
        SCOPED_TRACE(refusal.name);
        const std::string path = Write(std::string(refusal.name) + ".xm", refusal.bytes);
        qorxm_error error{};
        // Not null before the call: the call clears it.
        auto* player = reinterpret_cast<qorxm_player*>(&error);
        // For the case without bytes the size is 0 and the data pointer may be null. That must be
        // refused as not a module, and not as a missing argument.
        EXPECT_EQ(qorxm_load_memory(refusal.bytes.data(), refusal.bytes.size(), 0, &player, &error),
                  refusal.code);
        EXPECT_EQ(player, nullptr);
        EXPECT_EQ(error.code, refusal.code);
        // Searching backwards from position 0 can match only there, so this asks whether the
        // message starts with the name of the source.
        EXPECT_EQ(std::string(error.message).rfind("memory: ", 0), 0u) << error.message;
        EXPECT_NE(std::string(error.message).find(refusal.reason), std::string::npos)
            << error.message;
        EXPECT_EQ(qorxm_load_file(path.c_str(), 0, &player, &error), refusal.code);
        EXPECT_EQ(std::string(error.message).rfind(path + ": ", 0), 0u) << error.message;
    }
}

TEST_F(LoadingTest, FilesThatCannotBeReadSayWhy) {
    const std::string locked = Write("locked.xm", WriteXm(TwoToneSong()));
    // A flock lock goes with the opened file, not with the process. A lock held through this
    // descriptor therefore stands in the way of the loader's own open, although both are in one
    // process.
    const int fd = ::open(locked.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    struct Case {
        std::string path;
        const char* reason;
    };
    // Three ways a file can fail before its content matters, all under the code for a failed open.
    // Only the message tells them apart.
    const Case cases[] = {
        {(folder_ / "missing.xm").string(), "No such file"},
        {folder_.string(), "is a directory"},
        {locked, "locked by another process"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        qorxm_player* player = nullptr;
        qorxm_error error{};
        EXPECT_EQ(qorxm_load_file(c.path.c_str(), 0, &player, &error), QORXM_ERROR_OPEN);
        EXPECT_EQ(player, nullptr);
        EXPECT_EQ(std::string(error.message).rfind(c.path + ": ", 0), 0u) << error.message;
        EXPECT_NE(std::string(error.message).find(c.reason), std::string::npos) << error.message;
    }
    ::close(fd);
}

TEST_F(LoadingTest, AFailingStreamIsARefusal) {
    const std::vector<uint8_t> bytes = WriteXm(TwoToneSong());
    // With failAt at 0 the first read fails already, so the message must name byte 0. A failing
    // read is an error of its own and is not taken for a short file.
    Stream stream{&bytes, 0, 0};
    const qorxm_io io{StreamRead, nullptr};
    qorxm_player* player = nullptr;
    qorxm_error error{};
    EXPECT_EQ(qorxm_load_io(&io, &stream, 0, &player, &error), QORXM_ERROR_READ);
    EXPECT_EQ(player, nullptr);
    EXPECT_STREQ(error.message, "stream: the read callback failed at byte 0");
}

TEST_F(LoadingTest, ACutFileLoadsWithAWarningUnlessStrict) {
    const std::vector<uint8_t> whole = WriteXm(TwoToneSong());
    // Instruments come last in an XM file, and the last one here is the drum with its 3000 frames.
    // Leaving off 1000 bytes therefore cuts into its sample data, while the header and patterns
    // stay whole.
    const std::vector<uint8_t> cut(whole.begin(), whole.end() - 1000);
    Handle player = LoadHandle(cut);
    ASSERT_NE(player, nullptr);
    qorxm_facts facts{};
    ASSERT_EQ(qorxm_get_facts(player.get(), &facts), QORXM_OK);
    EXPECT_EQ(facts.complete, 0);
    EXPECT_NE(std::string(qorxm_warning(player.get())).find("the file ends early, in instrument"),
              std::string::npos)
        << qorxm_warning(player.get());

    // The same bytes under the strict flag: what was a warning becomes a refusal with the same
    // reason, and no player is given.
    qorxm_player* strict = nullptr;
    qorxm_error error{};
    EXPECT_EQ(qorxm_load_memory(cut.data(), cut.size(), QORXM_LOAD_STRICT, &strict, &error),
              QORXM_ERROR_CUT);
    EXPECT_EQ(strict, nullptr);
    EXPECT_NE(std::string(error.message).find("the file ends early, in instrument"),
              std::string::npos)
        << error.message;
    // The temporary handle lives until the end of the statement, so the warning's text is still
    // there when it is compared.
    EXPECT_STREQ(qorxm_warning(LoadHandle(whole).get()), "");
}

TEST(Loading, MissingArgumentsAreRefusedNotFollowed) {
    const std::vector<uint8_t> bytes = WriteXm(TwoToneSong());
    qorxm_player* player = nullptr;
    qorxm_error error{};
    EXPECT_EQ(qorxm_load_memory(bytes.data(), bytes.size(), 0, nullptr, &error),
              QORXM_ERROR_ARGUMENT);
    // A null pointer with a size other than 0 is a missing argument.
    EXPECT_EQ(qorxm_load_memory(nullptr, 10, 0, &player, &error), QORXM_ERROR_ARGUMENT);
    // The error output may be left out, as here and below, and the returned code still tells the
    // refusal.
    EXPECT_EQ(qorxm_load_file(nullptr, 0, &player, nullptr), QORXM_ERROR_ARGUMENT);
    EXPECT_EQ(qorxm_load_io(nullptr, nullptr, 0, &player, nullptr), QORXM_ERROR_ARGUMENT);
    const qorxm_io noRead{nullptr, nullptr};
    EXPECT_EQ(qorxm_load_io(&noRead, nullptr, 0, &player, nullptr), QORXM_ERROR_ARGUMENT);
    EXPECT_EQ(player, nullptr);
    // There is nothing to check afterwards: the test passes this line if the call returns.
    qorxm_free(nullptr);
}

// Modules that load but hold nothing to play: QORXM_LOAD_PLAYABLE refuses each with its
// reason, without the flag each loads.
TEST_F(LoadingTest, PlayableRefusesModulesThatHoldNothingToPlay) {
    const std::vector<uint8_t> whole = WriteXm(TwoToneSong());
    XmSong empty = TwoToneSong();
    // The patterns keep their row counts and lose just their cells, so they are still stored but
    // hold nothing.
    for (XmPattern& pattern : empty.patterns) pattern.cells.clear();
    XmSong silent = TwoToneSong();
    // The notes stay in the patterns but have no instrument left to play them.
    silent.instruments.clear();
    XmSong wide = TwoToneSong();
    wide.channelCount = 40;
    XmSong headerOnly = TwoToneSong();
    // The order table still names patterns 0 to 2, which now are missing rather than empty. Both
    // give the same reason.
    headerOnly.patterns.clear();
    headerOnly.instruments.clear();
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* reason;
    } cases[] = {
        {"empty patterns", WriteXm(empty), "no pattern data: every pattern is empty or missing"},
        {"no sample", WriteXm(silent),
         "no sample data: the patterns hold notes but no instrument has a sample"},
        {"40 channels", WriteXm(wide),
         "the header counts 40 channels; the format holds 32 at most"},
        {"header only", WriteXm(headerOnly), "no pattern data: every pattern is empty or missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qorxm_player* player = nullptr;
        qorxm_error error{};
        EXPECT_EQ(
            qorxm_load_memory(c.bytes.data(), c.bytes.size(), QORXM_LOAD_PLAYABLE, &player, &error),
            QORXM_ERROR_UNPLAYABLE);
        EXPECT_EQ(player, nullptr);
        EXPECT_EQ(error.code, QORXM_ERROR_UNPLAYABLE);
        // The whole message is compared here, so a change of wording in the library has to be made
        // in this table too.
        EXPECT_EQ(std::string(error.message), std::string("memory: ") + c.reason);
        // The same bytes load without the flag, so it is the flag alone that refuses them.
        EXPECT_NE(LoadHandle(c.bytes), nullptr);
    }
    // A module that can be played passes the flag, so the refusals above do not come from the flag
    // refusing everything.
    EXPECT_NE(LoadHandle(whole, QORXM_LOAD_PLAYABLE), nullptr);
    // Checked before the cut: a module with nothing to play is refused as such under strict.
    std::vector<uint8_t> cutSilent = WriteXm(silent);
    // One byte less makes the file both silent and cut. With both flags set either refusal would
    // be possible, and the code shows which check comes first.
    cutSilent.pop_back();
    qorxm_player* player = nullptr;
    qorxm_error error{};
    EXPECT_EQ(qorxm_load_memory(cutSilent.data(), cutSilent.size(),
                                QORXM_LOAD_PLAYABLE | QORXM_LOAD_STRICT, &player, &error),
              QORXM_ERROR_UNPLAYABLE)
        << error.message;
}

// With QORXM_LOAD_REASON_ONLY the message is the reason alone, whole even when the path is
// longer than a message holds.
TEST_F(LoadingTest, ReasonOnlyLeavesTheSourcesNameToTheCaller) {
    XmSong song = TwoToneSong();
    song.bpm = 0;
    const std::vector<uint8_t> noTempo = WriteXm(song);
    // The length is spread over two folders and a file name because a single name may usually hold
    // no more than 255 bytes. Together they make 345 characters below the test's folder.
    const std::filesystem::path deep = folder_ / std::string(120, 'd') / std::string(120, 'e');
    std::filesystem::create_directories(deep);
    const std::string longPath = WriteBytes(deep / (std::string(100, 'f') + ".xm"), noTempo);
    // If the path fitted into a message, the cases below could not show that the reason is kept
    // whole.
    ASSERT_GT(longPath.size(), size_t{QORXM_MESSAGE_SIZE});
    const std::string missing = (deep / "missing.xm").string();
    // The full text of the reason, since it is compared exactly: neither the name of a source nor
    // a cut may remain in the message.
    const char* const noTempoReason = "the default BPM is 0 or negative";
    const struct {
        std::string path;
        int code;
        const char* reason;
    } files[] = {
        {longPath, QORXM_ERROR_DAMAGED, noTempoReason},
        {missing, QORXM_ERROR_OPEN, "No such file or directory"},
    };
    for (const auto& c : files) {
        SCOPED_TRACE(c.reason);
        qorxm_player* player = nullptr;
        qorxm_error error{};
        EXPECT_EQ(qorxm_load_file(c.path.c_str(), QORXM_LOAD_REASON_ONLY, &player, &error), c.code);
        EXPECT_STREQ(error.message, c.reason);
    }
    qorxm_player* player = nullptr;
    qorxm_error error{};
    EXPECT_EQ(
        qorxm_load_memory(noTempo.data(), noTempo.size(), QORXM_LOAD_REASON_ONLY, &player, &error),
        QORXM_ERROR_DAMAGED);
    EXPECT_STREQ(error.message, noTempoReason);
    // The flag must act alike for each kind of source, so the same bytes go through a file, memory
    // and a stream.
    Stream stream{&noTempo};
    const qorxm_io io{StreamRead, StreamSeek};
    EXPECT_EQ(qorxm_load_io(&io, &stream, QORXM_LOAD_REASON_ONLY, &player, &error),
              QORXM_ERROR_DAMAGED);
    EXPECT_STREQ(error.message, noTempoReason);
    const std::vector<uint8_t> cut(noTempo.begin(), noTempo.begin() + 40);
    EXPECT_EQ(qorxm_load_memory(cut.data(), cut.size(), QORXM_LOAD_REASON_ONLY, &player, &error),
              QORXM_ERROR_DAMAGED);
    EXPECT_STREQ(error.message, "the file ends in its header: it is cut short");
}

}  // namespace
}  // namespace qor
