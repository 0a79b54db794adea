// Opening and mapping the text file, and drawing a mapped file to its last byte.
#include "viewer/nfo_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/cell_text.h"
#include "tests/platform/synthetic_font.h"

namespace qor {
namespace {

// Gives each test its own temporary folder and a path in it where nothing exists yet; a test
// creates the file itself, mostly through Write.
class NfoFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A writable array, because mkdtemp puts the chosen name over the X characters in place.
        char pattern[] = "/tmp/nfo-file-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        path = folder + "/Qor.nFO";
    }
    void TearDown() override {
        // Runs also after tests that already closed the file or never managed to open it, so both
        // calls have to accept an NfoFile with nothing mapped and descriptor -1.
        UnmapNfoFile(file);
        CloseNfoFile(file);
        std::system(("rm -rf '" + folder + "'").c_str());
    }
    // Replaces whatever the file held. A failed ASSERT here leaves only this helper, and the
    // calling test goes on.
    void Write(const std::string& bytes) {
        const int out = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(out, 0);
        ASSERT_EQ(write(out, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        close(out);
    }

    std::string folder;
    std::string path;
    NfoFile file;
};

TEST_F(NfoFileTest, MapsTheBytesAsStored) {
    // The length is given because the sixth byte is a NUL, at which a plain literal would end.
    const std::string bytes("\xC9\xCD\xBB\r\n\0&\x1a\xFF\n", 10);
    Write(bytes);
    ASSERT_TRUE(OpenNfoFile(path.c_str(), file));
    ASSERT_EQ(file.size, bytes.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.view), file.size), bytes);
    UnmapNfoFile(file);
    EXPECT_EQ(file.view, nullptr);
    EXPECT_EQ(file.size, 0u);
    CloseNfoFile(file);
    EXPECT_EQ(file.descriptor, -1);
}

TEST_F(NfoFileTest, AFileCutShortWhileShownKeepsTheTextAsItWas) {
    // Three blocks of 4096 bytes and 7 more, so the text covers several pages and ends inside one.
    const std::string bytes(3 * 4096 + 7, '\xDB');
    Write(bytes);
    ASSERT_TRUE(OpenNfoFile(path.c_str(), file));
    // Reading a plain file mapping past the file's new end would raise SIGBUS, so the view must
    // not depend on the file's present length.
    ASSERT_EQ(truncate(path.c_str(), 0), 0);
    ASSERT_EQ(file.size, bytes.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.view), file.size), bytes);
}

// A file past the limit is refused with its size before a byte is read; one at the limit
// opens. Both are sparse, so the test costs no disk.
TEST_F(NfoFileTest, ATextOverTheLimitIsRefusedWithItsSizeAndTheLimit) {
    Write("");
    ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(MaxTextBytes) + 1), 0);
    EXPECT_FALSE(OpenNfoFile(path.c_str(), file));
    EXPECT_EQ(file.openError, TextTooLarge);
    EXPECT_EQ(file.descriptor, -1);
    // The refused open must leave the size in fileSize, as the message quotes it: 64 * 1024 * 1024
    // = 67108864, and one byte more here.
    EXPECT_EQ(DescribeOpenError(file.openError, file.fileSize),
              "It holds 67108865 bytes, more than the 67108864 (64 MiB) a text may hold");
    // Takes off the one excess byte and opens with the same NfoFile, so a refusal must not spoil
    // it for the next attempt.
    ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(MaxTextBytes)), 0);
    ASSERT_TRUE(OpenNfoFile(path.c_str(), file));
    EXPECT_EQ(file.size, MaxTextBytes);
}

// mmap rejects a length of zero, so an empty file opens with a null view. Success shows in the
// return value and the descriptor, not in the view.
TEST_F(NfoFileTest, AnEmptyFileMapsNothing) {
    Write("");
    ASSERT_TRUE(OpenNfoFile(path.c_str(), file));
    EXPECT_EQ(file.view, nullptr);
    EXPECT_EQ(file.size, 0u);
    EXPECT_GE(file.descriptor, 0);
}

TEST_F(NfoFileTest, OnlyAnExistingRegularFileOpens) {
    struct Case {
        const char* what;
        void (*make)(const std::string& path);
        const char* reason;
    };
    // A blocking open for reading would wait on the pipe until a writer came, and the test would
    // hang instead of failing.
    const Case cases[] = {
        {"missing", [](const std::string&) {}, "No such file or directory"},
        {"a folder", [](const std::string& p) { ASSERT_EQ(mkdir(p.c_str(), 0700), 0); },
         "Is a directory"},
        {"a pipe without a writer",
         [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, "Not a regular file"},
        {"unreadable",
         [](const std::string& p) {
             // Mode 0200 lets the owner write but not read.
             const int out = open(p.c_str(), O_WRONLY | O_CREAT, 0200);
             close(out);
         },
         "Permission denied"},
    };
    for (const Case& c : cases) {
        if (std::string(c.what) == "unreadable" && geteuid() == 0) continue;  // root reads all
        SCOPED_TRACE(c.what);
        // The path may still be a folder, a pipe or a file from the previous case, and mkdir or
        // mkfifo would fail on it.
        std::system(("rm -rf '" + path + "'").c_str());
        c.make(path);
        EXPECT_FALSE(OpenNfoFile(path.c_str(), file));
        EXPECT_EQ(file.descriptor, -1);
        EXPECT_EQ(file.view, nullptr);
        EXPECT_EQ(DescribeOpenError(file.openError), c.reason);
    }
}

// A file exactly one memory page long: drawn to its last byte and no further.
TEST_F(NfoFileTest, APageSizedFileIsDrawnToItsLastByte) {
    // With a page of 4096 bytes the loop below stops at 63 lines, 4032 bytes; 63 B and the Z fill
    // the remaining 64. The last line has no break, so its end is the end of the mapping. The
    // strict comparison keeps room for that line; a full page would make the count of B wrap
    // around.
    const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    const size_t lineBytes = 64;  // 62 characters and CR LF
    std::string bytes;
    while (bytes.size() + lineBytes < page) bytes += std::string(62, 'A') + "\r\n";
    bytes += std::string(page - bytes.size() - 1, 'B') + "Z";
    ASSERT_EQ(bytes.size(), page);
    Write(bytes);
    ASSERT_TRUE(OpenNfoFile(path.c_str(), file));
    ASSERT_EQ(file.size, page);

    TextLines lines;
    IndexTextLines(file.view, file.size, MaxCellTextLines, lines);
    EXPECT_EQ(lines.lineCount, page / lineBytes);
    const BitmapFont font = testing::SyntheticFont();
    Canvas canvas;
    CreateCanvas(canvas, 600, 40);
    // Puts the last line at y = 20 whatever the page size; the earlier ones run upwards, mostly
    // off the canvas. For 64 lines, top is 20 - 63 * CellHeight.
    const int32_t top = 20 - static_cast<int32_t>(lines.lineCount - 1) * CellHeight;
    DrawCellText(canvas, font, {file.view, file.size}, lines, 0, top, 0xFFFFFF);
    // Z is the 64th character of its line and so stands in column 63.
    const int32_t lastColumn = static_cast<int32_t>(lineBytes - 1) * CellWidth;
    for (int row = 0; row < CellHeight; ++row) {
        for (int column = 0; column < CellWidth; ++column) {
            // The highest bit of a glyph row is its leftmost pixel. The cell to the right of Z is
            // checked along with it and must stay background, which shows that no byte after the
            // last was drawn.
            const bool set = font.glyphs['Z'][row] & (0x80 >> column);
            EXPECT_EQ(PixelAt(canvas, lastColumn + column, 20 + row), set ? 0xFFFFFFu : 0u);
            EXPECT_EQ(PixelAt(canvas, lastColumn + CellWidth + column, 20 + row), 0u);
        }
    }
    EXPECT_EQ(PixelAt(canvas, 0, 20 + CellHeight), 0u);  // no line after the last
}

}  // namespace
}  // namespace qor
