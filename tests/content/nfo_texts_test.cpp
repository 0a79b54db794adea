// The NFO texts as committed: CP437 bytes with CRLF line ends, as the viewer expects them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/content/committed_file.h"

namespace qor {
namespace {

// The lines of a text whose every line ends in CR LF; false when a CR or LF stands alone
// or the last line has no end.
bool SplitCrlfLines(const std::vector<uint8_t>& bytes, std::vector<std::string>& lines) {
    std::string line;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r') {
            if (i + 1 >= bytes.size() || bytes[i + 1] != '\n') return false;
            lines.push_back(line);
            line.clear();
            ++i;
        } else if (bytes[i] == '\n') {
            return false;
        } else {
            line.push_back(static_cast<char>(bytes[i]));
        }
    }
    return line.empty();
}

bool HasByteIn(const std::vector<uint8_t>& bytes, uint8_t low, uint8_t high) {
    return std::any_of(bytes.begin(), bytes.end(),
                       [&](uint8_t b) { return b >= low && b <= high; });
}

bool Contains(const std::vector<uint8_t>& bytes, const std::string& text) {
    return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
}

TEST(SampleNfo, IsEightyColumnTextWithCrlfLineEnds) {
    const std::vector<uint8_t> bytes = CommittedFile("examples/Qor.nFO");
    std::vector<std::string> lines;
    ASSERT_TRUE(SplitCrlfLines(bytes, lines));
    EXPECT_GE(lines.size(), 60u);
    EXPECT_LE(lines.size(), 150u);
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_LE(lines[i].size(), 80u) << "line " << i + 1;
        EXPECT_EQ(lines[i].find('\t'), std::string::npos) << "line " << i + 1;
    }
}

// Line art in the PC character set, not its Unicode spelling: a file saved as UTF-8 would
// show its box drawing as three characters each.
TEST(SampleNfo, DrawsWithCp437ShadesBlocksAndBoxes) {
    const std::vector<uint8_t> bytes = CommittedFile("examples/Qor.nFO");
    EXPECT_TRUE(HasByteIn(bytes, 0xB0, 0xB2)) << "shading";
    EXPECT_TRUE(HasByteIn(bytes, 0xB3, 0xDA)) << "box drawing";
    EXPECT_TRUE(HasByteIn(bytes, 0xDB, 0xDF)) << "blocks";
    for (const char* utf8 : {"\xE2\x94", "\xE2\x95", "\xE2\x96"}) {
        EXPECT_FALSE(Contains(bytes, utf8)) << "UTF-8 line art";
    }
}

TEST(SampleNfo, IntroducesTheKeys) {
    const std::vector<uint8_t> bytes = CommittedFile("examples/Qor.nFO");
    for (const char* word : {"F1", "about", "faster", "slower", "pause", "exit", "drag"}) {
        EXPECT_TRUE(Contains(bytes, word)) << word;
    }
}

TEST(ViewerTestTexts, ShortFitsTheTextAreaAndEmptyIsEmpty) {
    std::vector<std::string> lines;
    ASSERT_TRUE(SplitCrlfLines(CommittedFile("tests/viewer/data/short.nfo"), lines));
    EXPECT_GE(lines.size(), 1u);
    EXPECT_LE(lines.size(), 10u);
    EXPECT_TRUE(CommittedFile("tests/viewer/data/empty.nfo").empty());
}

}  // namespace
}  // namespace qor
