// The source readers: reads and seeks of the in-memory reader, and the file reader's reads and
// its refusals (missing, not a regular file, exclusively locked).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "player/module/file_reader.h"
#include "player/module/memory_reader.h"
#include "tests/support/test_folder.h"

namespace qor {
namespace {

// Checks the two kinds of source through the same ActiveReader calls: open, Read, Seek and close.
// Many tests use CountingBytes, whose byte i is i modulo 256, so that a byte read shows the offset
// it came from. The memory reader is opened with an address, the file reader with a path. They
// differ past the end, where a memory seek stops at the size and a file seek goes on. A file that
// is refused acts as a source of no bytes.
std::vector<uint8_t> CountingBytes(size_t size) {
    std::vector<uint8_t> bytes(size);
    std::iota(bytes.begin(), bytes.end(), uint8_t{0});
    return bytes;
}

// An address carries no length, so sourceSize is set before open.
ActiveReader OpenMemory(const std::vector<uint8_t>& bytes) {
    ActiveReader reader{MemoryReader, {}};
    reader.state.sourceSize = static_cast<int32_t>(bytes.size());
    reader.operations.open(reader.state, reinterpret_cast<uintptr_t>(bytes.data()));
    return reader;
}

struct ReadCase {
    const char* name;
    int32_t startPosition;
    uint32_t count;
    uint32_t delivered;
    int32_t endPosition;
};

class MemoryReadTest : public testing::TestWithParam<ReadCase> {};

TEST_P(MemoryReadTest, DeliversWhatIsLeftAndAdvances) {
    const ReadCase& c = GetParam();
    std::vector<uint8_t> source = CountingBytes(100);
    ActiveReader reader = OpenMemory(source);
    reader.Seek(c.startPosition, SeekFromStart);
    // Room for what the source can deliver and a few bytes more, whatever the count.
    std::vector<uint8_t> destination(std::min<uint32_t>(c.count, 100) + 4, 0xEE);
    EXPECT_EQ(reader.Read(destination.data(), c.count), c.delivered);
    EXPECT_EQ(reader.state.sourcePosition, c.endPosition);
    for (uint32_t i = 0; i < c.delivered; ++i)
        EXPECT_EQ(destination[i], source[c.startPosition + i]) << i;
    // 0xEE is 238, which the source's values 0 to 99 do not include, so a stray write shows.
    for (uint32_t i = c.delivered; i < destination.size(); ++i)
        EXPECT_EQ(destination[i], 0xEE) << "byte " << i << " past the delivered ones changed";
}

// HugeCount tests the limit check: 50 + 0xFFFFFFFF wraps to 49 in 32 bits, which looks like an end
// within the source. The read must still stop after the 50 bytes left.
INSTANTIATE_TEST_SUITE_P(Cases, MemoryReadTest,
                         testing::Values(ReadCase{"PastTheEnd", 90, 20, 10, 100},
                                         ReadCase{"UpToTheEnd", 90, 10, 10, 100},
                                         ReadCase{"AtTheEnd", 100, 5, 0, 100},
                                         ReadCase{"FromTheStart", 0, 7, 7, 7},
                                         ReadCase{"Nothing", 30, 0, 0, 30},
                                         ReadCase{"HugeCount", 50, 0xFFFFFFFFu, 50, 100}),
                         [](const auto& info) { return info.param.name; });

// The result is both what Seek returns and the position it leaves behind. Each startPosition lies
// within the 100 bytes, so the first seek lands exactly there.
struct SeekCase {
    const char* name;
    int32_t startPosition;
    int32_t offset;
    int32_t mode;
    int32_t result;
};

class MemorySeekTest : public testing::TestWithParam<SeekCase> {};

TEST_P(MemorySeekTest, StaysWithinTheSource) {
    const SeekCase& c = GetParam();
    std::vector<uint8_t> source = CountingBytes(100);
    ActiveReader reader = OpenMemory(source);
    reader.Seek(c.startPosition, SeekFromStart);
    EXPECT_EQ(reader.Seek(c.offset, c.mode), c.result);
    EXPECT_EQ(reader.state.sourcePosition, c.result);
}

// The target is held between 0 and 100: 50 + 60 = 110 gives 100, and 10 - 11 = -1 gives 0. 99 +
// INT32_MAX does not fit int32_t, so adding in that type would overflow before the clamp.
INSTANTIATE_TEST_SUITE_P(
    Cases, MemorySeekTest,
    testing::Values(SeekCase{"AbsolutePastTheEnd", 0, 150, SeekFromStart, 100},
                    SeekCase{"CurrentReportsPosition", 37, 0, SeekFromCurrent, 37},
                    SeekCase{"RelativeBack", 50, -10, SeekFromCurrent, 40},
                    SeekCase{"RelativePastTheEnd", 50, 60, SeekFromCurrent, 100},
                    SeekCase{"NegativeAbsoluteClampsAtZero", 50, -5, SeekFromStart, 0},
                    SeekCase{"RelativeBackPastTheStart", 10, -11, SeekFromCurrent, 0},
                    SeekCase{"MostNegativeOffset", 10, INT32_MIN, SeekFromCurrent, 0},
                    SeekCase{"LargestOffsetFromNearTheEnd", 99, INT32_MAX, SeekFromCurrent, 100}),
    [](const auto& info) { return info.param.name; });

TEST(MemoryReader, ReadAfterANegativeSeekStartsAtTheFirstByte) {
    std::vector<uint8_t> source = CountingBytes(16);
    ActiveReader reader = OpenMemory(source);
    reader.Seek(-100, SeekFromCurrent);
    uint8_t byte = 0xEE;
    ASSERT_EQ(reader.Read(&byte, 1), 1u);
    EXPECT_EQ(byte, 0);
}

// The bytes belong to the caller, so closing must not change them. The copy taken before opening
// is the reference.
TEST(MemoryReader, CloseLeavesTheCallersMemoryUntouched) {
    std::vector<uint8_t> source = CountingBytes(32);
    const std::vector<uint8_t> copy = source;
    ActiveReader reader = OpenMemory(source);
    uint8_t buffer[8];
    reader.Read(buffer, 8);
    reader.operations.close(reader.state);
    EXPECT_EQ(source, copy);
}

// sourceSize claims 64 bytes, but with no address behind it Read must deliver none and not follow
// the pointer.
TEST(MemoryReader, NullAddressReadsNothing) {
    ActiveReader reader{MemoryReader, {}};
    reader.state.sourceSize = 64;
    reader.operations.open(reader.state, 0);
    uint8_t buffer[4] = {};
    EXPECT_EQ(reader.Read(buffer, 4), 0u);
}

// Files.
class FileReaderTest : public testing::Test {
protected:
    // Each test starts with a fresh folder. TearDown removes it even after a fatal assertion.
    void SetUp() override { directory_ = FreshTestFolder("qor-reader"); }
    void TearDown() override { std::filesystem::remove_all(directory_); }

    std::string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
        return WriteBytes(directory_ / name, bytes);
    }

    static ActiveReader Open(const std::string& path) {
        ActiveReader reader{FileReader, {}};
        // Unlike for the memory reader, no size is set here. The pointer belongs to the caller's
        // string, often a temporary that ends with the opening statement, so it is not valid for
        // later calls.
        reader.operations.open(reader.state, reinterpret_cast<uintptr_t>(path.c_str()));
        return reader;
    }

    std::filesystem::path directory_;
};

TEST_F(FileReaderTest, ReadsAndSeeksLikeTheMemoryReader) {
    std::vector<uint8_t> bytes = CountingBytes(100);
    ActiveReader reader = Open(WriteFile("module.xm", bytes));
    uint8_t buffer[20] = {};
    EXPECT_EQ(reader.Seek(90, SeekFromStart), 90);
    // Only 10 of the 20 bytes are left from 90, so the values run from 90 to 99 and the next read
    // gives 0.
    EXPECT_EQ(reader.Read(buffer, 20), 10u);
    EXPECT_EQ(buffer[0], 90);
    EXPECT_EQ(buffer[9], 99);
    EXPECT_EQ(reader.Read(buffer, 20), 0u);
    EXPECT_EQ(reader.Seek(50, SeekFromStart), 50);
    EXPECT_EQ(reader.Seek(0, SeekFromCurrent), 50);
    EXPECT_EQ(reader.Seek(-10, SeekFromCurrent), 40);
    reader.operations.close(reader.state);
}

TEST_F(FileReaderTest, PositionMayPassTheEndAndReadsNothingThere) {
    ActiveReader reader = Open(WriteFile("module.xm", CountingBytes(100)));
    uint8_t buffer[4] = {};
    // The memory reader would stop at 100 here. The file reader reports 150, and only the read
    // shows that nothing is there.
    EXPECT_EQ(reader.Seek(150, SeekFromStart), 150);
    EXPECT_EQ(reader.Read(buffer, 4), 0u);
    reader.operations.close(reader.state);
}

// A clamped seek must also move the real position to 0 and not just return 0, which the final read
// of byte 0 confirms.
TEST_F(FileReaderTest, NegativeSeeksClampAtZero) {
    ActiveReader reader = Open(WriteFile("module.xm", CountingBytes(100)));
    EXPECT_EQ(reader.Seek(-1, SeekFromStart), 0);
    reader.Seek(10, SeekFromStart);
    EXPECT_EQ(reader.Seek(-11, SeekFromCurrent), 0);
    EXPECT_EQ(reader.Seek(INT32_MIN, SeekFromCurrent), 0);
    uint8_t byte = 0xEE;
    EXPECT_EQ(reader.Read(&byte, 1), 1u);
    EXPECT_EQ(byte, 0);
    reader.operations.close(reader.state);
}

TEST_F(FileReaderTest, ReadsLargeCountsWhole) {
    std::vector<uint8_t> bytes(300000);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7);
    ActiveReader reader = Open(WriteFile("large.xm", bytes));
    // Asks for ten bytes more than the file holds, so the call must return 300000. The extra is
    // cut off before the comparison.
    std::vector<uint8_t> read(bytes.size() + 10);
    EXPECT_EQ(reader.Read(read.data(), static_cast<uint32_t>(read.size())), bytes.size());
    read.resize(bytes.size());
    EXPECT_EQ(read, bytes);
    reader.operations.close(reader.state);
}

// Small reads come from a window of the file read ahead, large ones straight from the file:
// reads of either kind, within the window, across its end, before it after a seek back and
// past the file's end, deliver what the memory reader delivers from the same bytes.
TEST_F(FileReaderTest, ReadsOfEverySizeAndPlaceMatchTheMemoryReader) {
    std::vector<uint8_t> bytes(200000);
    // The i / 256 term makes neighbouring 256-byte blocks differ by one. With i * 7 alone all
    // blocks would be equal, and a read from the wrong one would go unnoticed.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7 + i / 256);
    ActiveReader file = Open(WriteFile("module.xm", bytes));
    ActiveReader memory = OpenMemory(bytes);
    struct Step {
        int32_t seek;  // from the start; -1: read on from where the last read stopped
        uint32_t count;
    };
    // Positions carry over: after 60, 4096 and 70000 bytes, the read of 10 starts at 74156. The
    // read of 20 at 65530 crosses 65536, the seek to 10 goes back, and from 199990 only 10 of 100
    // bytes remain. The second read at the end and the one at 250000 deliver nothing.
    const Step steps[] = {{0, 60},     {-1, 4096},  {-1, 70000}, {-1, 10},    {65530, 20},
                          {10, 5},     {-1, 65536}, {-1, 3},     {131000, 1}, {199990, 100},
                          {199999, 1}, {-1, 1},     {250000, 4}, {5, 199995}, {100, 65535}};
    std::vector<uint8_t> fromFile(bytes.size() + 16), fromMemory(bytes.size() + 16);
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "seek " << step.seek << " count " << step.count);
        if (step.seek >= 0) {
            // Only the file's result is compared, because for 250000 the memory reader stops at
            // 200000.
            EXPECT_EQ(file.Seek(step.seek, SeekFromStart), step.seek);
            memory.Seek(step.seek, SeekFromStart);
        }
        const uint32_t expected = memory.Read(fromMemory.data(), step.count);
        ASSERT_EQ(file.Read(fromFile.data(), step.count), expected);
        EXPECT_TRUE(
            std::equal(fromMemory.begin(), fromMemory.begin() + expected, fromFile.begin()));
        EXPECT_EQ(file.BytesLeft(), memory.BytesLeft());
    }
    file.operations.close(file.state);
}

// The file is read as the loader goes: one cut after it was opened delivers fewer bytes
// than its size at open promised, which the loader takes as the source's end.
TEST_F(FileReaderTest, AFileCutAfterOpeningDeliversWhatIsLeft) {
    const std::string path = WriteFile("module.xm", CountingBytes(200));
    ActiveReader reader = Open(path);
    // The cut comes before any read, whose read-ahead could otherwise still hold the lost bytes.
    // From 100, only the 20 bytes up to 119 remain of the 50 asked for.
    ASSERT_EQ(::truncate(path.c_str(), 120), 0);
    uint8_t buffer[200] = {};
    EXPECT_EQ(reader.Seek(100, SeekFromStart), 100);
    EXPECT_EQ(reader.Read(buffer, 50), 20u);
    EXPECT_EQ(buffer[19], 119);
    EXPECT_EQ(reader.Read(buffer, 50), 0u);
    reader.operations.close(reader.state);
}

// The shared check for refused files: handle -1, no bytes, and a seek that stays at 0, where an
// opened file would go to 10. Closing must also work without an open file.
void ExpectSourceOfNoBytes(ActiveReader& reader) {
    uint8_t buffer[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    EXPECT_EQ(reader.state.sourceHandle, -1);
    EXPECT_EQ(reader.Read(buffer, 4), 0u);
    EXPECT_EQ(reader.Seek(10, SeekFromStart), 0);
    EXPECT_EQ(buffer[0], 0xEE);
    reader.operations.close(reader.state);
}

TEST_F(FileReaderTest, MissingFileIsASourceOfNoBytes) {
    ActiveReader reader = Open((directory_ / "absent.xm").string());
    ExpectSourceOfNoBytes(reader);
}

// On Linux open(2) can open a directory for reading, so refusing one takes a check of the file
// type and not just of a failed open.
TEST_F(FileReaderTest, DirectoryIsASourceOfNoBytes) {
    ActiveReader reader = Open(directory_.string());
    ExpectSourceOfNoBytes(reader);
}

// Opening a FIFO for reading normally waits for a writer. None comes here, so a blocking open
// would hang the test.
TEST_F(FileReaderTest, FifoIsRefusedWithoutBlocking) {
    std::string path = (directory_ / "pipe").string();
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    ActiveReader reader = Open(path);
    ExpectSourceOfNoBytes(reader);
}

TEST_F(FileReaderTest, FileLockedExclusivelyElsewhereIsASourceOfNoBytes) {
    std::string path = WriteFile("locked.xm", CountingBytes(10));
    int holder = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(holder, 0);
    // A flock lock belongs to the open file description, so this one conflicts with a lock through
    // the reader's own open, even within one process.
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
    ActiveReader reader = Open(path);
    ExpectSourceOfNoBytes(reader);
    ::close(holder);
}

// Both are open at once, so a lock taken by one must allow the other's. Each gets byte 0, as their
// positions are separate.
TEST_F(FileReaderTest, ReadersOfTheSameFileDoNotShutEachOtherOut) {
    std::string path = WriteFile("shared.xm", CountingBytes(10));
    ActiveReader first = Open(path);
    ActiveReader second = Open(path);
    uint8_t a = 0xEE, b = 0xEE;
    EXPECT_EQ(first.Read(&a, 1), 1u);
    EXPECT_EQ(second.Read(&b, 1), 1u);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    first.operations.close(first.state);
    second.operations.close(second.state);
}

TEST_F(FileReaderTest, CloseReleasesTheFileForAnExclusiveLock) {
    std::string path = WriteFile("released.xm", CountingBytes(10));
    ActiveReader reader = Open(path);
    reader.operations.close(reader.state);
    int other = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(other, 0);
    // A lock still held through the reader's open would conflict with this one, and LOCK_NB makes
    // that fail at once and not wait.
    EXPECT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    ::close(other);
}

}  // namespace
}  // namespace qor
