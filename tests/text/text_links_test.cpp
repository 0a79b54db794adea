// Which runs of a line's glyphs are web and e-mail addresses, and how each is opened.
#include "text/text_links.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qor {
namespace {

// The glyphs of text side by side from column 0; a tab stands for a gap of one column.
std::vector<PlacedGlyph> Glyphs(const std::string& text) {
    std::vector<PlacedGlyph> glyphs;
    int64_t column = 0;
    for (const char glyph : text) {
        if (glyph == '\t') {
            ++column;
            continue;
        }
        glyphs.push_back({column++, static_cast<uint8_t>(glyph)});
    }
    return glyphs;
}

TEST(TextLinks, WebAndMailAddressesAreFoundWithoutTheirSentencesPunctuation) {
    struct Case {
        const char* line;
        std::vector<std::string> found;  // "column-end address"
    };
    const Case cases[] = {
        {"see https://example.org/a?b=c.", {"4-29 https://example.org/a?b=c"}},
        {"(http://x.io), WWW.Group.net!", {"1-12 http://x.io", "15-28 http://WWW.Group.net"}},
        {"mail: crew@group.example.", {"6-24 mailto:crew@group.example"}},
        {"\xDB\xB2 www.a.b \xB3 <me@x.y>", {"3-10 http://www.a.b", "14-20 mailto:me@x.y"}},
        {"no links: http:// www. a@b @x.y user@ wwwx.com", {}},
        {"cut by a tab: www.a\t.b", {"14-19 http://www.a"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<std::string> found;
        for (const TextLink& link : FindTextLinks(Glyphs(c.line))) {
            found.push_back(std::to_string(link.column) + "-" + std::to_string(link.end) + " " +
                            link.address);
        }
        EXPECT_EQ(found, c.found);
    }
}

}  // namespace
}  // namespace qor
