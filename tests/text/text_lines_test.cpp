// How a text divides into lines: CR LF, a lone LF and a lone CR each end one.
#include "text/text_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qor {
namespace {

const uint8_t* BytesOf(const std::string& text) {
    return reinterpret_cast<const uint8_t*>(text.data());
}

// Splits text into its lines without their breaks, up to maxLines of them; the default sets no
// limit. Each start is looked up by line number in the index and each end is then searched from
// that start, so both lookups are tested together.
std::vector<std::string> LinesOf(const std::string& text, size_t maxLines = SIZE_MAX) {
    TextLines lines;
    IndexTextLines(BytesOf(text), text.size(), maxLines, lines);
    std::vector<std::string> result;
    for (size_t line = 0; line < lines.lineCount; ++line) {
        const size_t start = LineStart(BytesOf(text), text.size(), lines, line);
        const size_t end = LineEnd(BytesOf(text), text.size(), start);
        result.push_back(text.substr(start, end - start));
    }
    return result;
}

TEST(TextLines, BreaksEndLines) {
    using Lines = std::vector<std::string>;
    struct Case {
        std::string text;
        Lines lines;
    };
    // A break ends a line instead of separating two, so "a\n" is one line, "\r\n" is one empty
    // line and empty text has none. The row with a NUL passes its length, since a plain literal
    // would be cut there.
    const Case cases[] = {
        {"", {}},
        {"abc", {"abc"}},
        {"a\r\nb", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\rb", {"a", "b"}},
        {"a\r\n", {"a"}},
        {"a\n", {"a"}},
        {"\r\n", {""}},
        {"\r\n\r\n", {"", ""}},
        {"a\n\rb", {"a", "", "b"}},    // LF then a lone CR
        {"a\r\r\nb", {"a", "", "b"}},  // a lone CR then CR LF
        {"a\n\nb\r\rc", {"a", "", "b", "", "c"}},
        {"x\r\n\ny", {"x", "", "y"}},
        {std::string("n\0l\r\nz", 6), {std::string("n\0l", 3), "z"}},
        {"&a\tb\x1a", {"&a\tb\x1a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.text));
        EXPECT_EQ(LinesOf(c.text), c.lines);
    }
}

TEST(TextLines, FindsEveryLineOfALongText) {
    std::string text;
    std::vector<std::string> expected;
    // The count runs five lines past three whole strides, so lines on both sides of a stride
    // boundary are checked. Lengths cycle from 0 to 6 and the breaks alternate, which keeps line
    // starts unevenly spaced.
    for (int line = 0; line < 3 * static_cast<int>(LineCheckpointStride) + 5; ++line) {
        expected.push_back(std::string(line % 7, static_cast<char>('a' + line % 26)));
        text += expected.back() + (line % 2 ? "\n" : "\r\n");
    }
    EXPECT_EQ(LinesOf(text), expected);
}

TEST(TextLines, StopsAtTheLimit) {
    EXPECT_EQ(LinesOf("a\nb\nc\nd", 2), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(LinesOf("a\nb", 0), std::vector<std::string>{});
}

}  // namespace
}  // namespace qor
