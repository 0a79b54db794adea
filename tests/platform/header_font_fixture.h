// Tests with the header font as the viewer loads it: 13 pixels high, of Verdana or else the
// system's sans-serif face at weight 500. Skipped where the system has no fonts.
#pragma once

#include <gtest/gtest.h>

#include "platform/font_match.h"
#include "platform/header_font.h"

namespace qor {

class HeaderFontFixture : public ::testing::Test {
protected:
    void SetUp() override {
        FontFile file;
        if (!MatchFontFile({"Verdana", "sans-serif"}, 500, file)) GTEST_SKIP() << "no fonts";
        ASSERT_TRUE(CreateHeaderFont(font, file.path.c_str(), file.faceIndex, 13)) << file.path;
    }
    void TearDown() override { DeleteHeaderFont(font); }

    HeaderFont font;
};

}  // namespace qor
