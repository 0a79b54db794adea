// UTF-8 to UTF-16 units and back: every length of sequence, the pairs beyond the basic plane,
// and each kind of broken input becoming U+FFFD, one per maximal broken piece.
#include "utf/wide_text.h"

#include <gtest/gtest.h>

#include <string>

namespace qor {
namespace {

// The name only labels a failure through SCOPED_TRACE. The wide side holds UTF-16 units even where
// wchar_t is 32 bits wide, so a code point past U+FFFF takes two elements.
struct Case {
    const char* name;
    std::string utf8;
    std::wstring wide;
};

TEST(WideText, WellFormedTextGoesBothWays) {
    // For the pair, F0 9F 8E B5 is U+1F3B5; less 0x10000 that is 0xF3B5, whose upper bits 0x3C
    // give D83C and lower ten bits 0x3B5 give DFB5. The boundary row takes the first and last code
    // points around each change of length and around the surrogate range.
    const Case cases[] = {
        {"empty", "", L""},
        {"ASCII", "song.xm", L"song.xm"},
        {"two bytes", "caf\xC3\xA9", {L'c', L'a', L'f', wchar_t{0xE9}}},
        {"three bytes", "\xE2\x82\xAC\xEF\xBF\xBD", {wchar_t{0x20AC}, wchar_t{0xFFFD}}},
        {"four bytes, a surrogate pair", "\xF0\x9F\x8E\xB5", {wchar_t{0xD83C}, wchar_t{0xDFB5}}},
        {"the last code point", "\xF4\x8F\xBF\xBF", {wchar_t{0xDBFF}, wchar_t{0xDFFF}}},
        {"each boundary",
         "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80",
         {0x7F, 0x80, 0x7FF, 0x800, 0xD7FF, 0xE000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WideFromUtf8(c.utf8), c.wide);
        EXPECT_EQ(Utf8FromWide(c.wide), c.utf8);
    }
}

// Checked in one direction only, because a replacement no longer tells which bytes it stood for.
TEST(WideText, BrokenUtf8BecomesOneReplacementPerBrokenPiece) {
    const wchar_t R = 0xFFFD;
    // A piece lasts as long as its bytes could still begin a valid sequence. E2 82 could, so the
    // two share one replacement; after E0 the byte 80 is not allowed, so E0 80 AF gives three. The
    // byte that breaks a sequence is read afresh, which is why the C3 A9 after E2 82 still becomes
    // E9.
    const Case cases[] = {
        {"a lone continuation byte", "a\x80z", {L'a', R, L'z'}},
        {"a lead byte at the end", "a\xC3", {L'a', R}},
        {"a three-byte sequence cut after two", "\xE2\x82z", {R, L'z'}},
        {"a four-byte sequence cut after three", "\xF0\x9F\x8E", {R}},
        {"overlong two bytes (C0, C1)", "\xC0\xAF\xC1\xBF", {R, R, R, R}},
        {"overlong three bytes", "\xE0\x80\xAF", {R, R, R}},
        {"an encoded surrogate", "\xED\xA0\x80", {R, R, R}},
        {"past U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
        {"bytes that lead nothing", "\xF5\xFF", {R, R}},
        {"a broken piece then a whole sequence", "\xE2\x82\xC3\xA9", {R, wchar_t{0xE9}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WideFromUtf8(c.utf8), c.wide);
    }
}

TEST(WideText, LoneSurrogatesBecomeReplacements) {
    const std::string R = "\xEF\xBF\xBD";
    // In the last row the first D83C is followed by another high surrogate and is replaced alone;
    // the second must stay available to pair with DFB5.
    const struct {
        const char* name;
        std::wstring wide;
        std::string utf8;
    } cases[] = {
        {"a high surrogate at the end", {L'a', wchar_t{0xD83C}}, "a" + R},
        {"a high surrogate before a letter", {wchar_t{0xD83C}, L'z'}, R + "z"},
        {"a low surrogate alone", {wchar_t{0xDFB5}, L'z'}, R + "z"},
        {"two high surrogates then a low one",
         {wchar_t{0xD83C}, wchar_t{0xD83C}, wchar_t{0xDFB5}},
         R + "\xF0\x9F\x8E\xB5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf8FromWide(c.wide), c.utf8);
    }
}

}  // namespace
}  // namespace qor
