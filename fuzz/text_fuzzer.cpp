// Arbitrary bytes as a text file the viewer shows: the encoding read (or asked for), UTF-16
// made UTF-8, the text as the clipboard gets it (valid UTF-8), the line index and its cache
// against a plain walk, the widest line, the links of each line, and the text drawn at any
// place into a clip: no read outside the text, no pixel outside the clip, and the same
// pixels however the cache was filled before.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/cell_text.h"
#include "text/line_glyphs.h"
#include "text/text_encoding.h"
#include "text/text_lines.h"
#include "text/text_links.h"
#include "text/text_width.h"
#include "text/utf8.h"

namespace {

using namespace qor;

// The first bytes of the input steer the run; the rest is the text.
struct Steering {
    uint8_t encoding = 0;  // 0 for the text's own, else 1 + the encoding asked for
    int32_t left = 0;
    int32_t top = 0;
    size_t maxLines = 0;
};

constexpr size_t SteeringBytes = 6;

Steering Steer(const uint8_t* data) {
    return {.encoding = static_cast<uint8_t>(data[0] % 6),
            .left = static_cast<int8_t>(data[1]) * 5,
            .top = static_cast<int8_t>(data[2]) * 7,
            .maxLines = size_t{data[3]} << 4 | (data[4] & 0x0F)};
}

BitmapFont FullFont() {
    BitmapFont font;
    for (auto& glyph : font.glyphs) glyph.fill(0xFF);
    return font;
}

void CheckUtf8(const std::string& text) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    for (size_t at = 0; at < text.size();) {
        const Utf8Character character = DecodeUtf8(bytes + at, text.size() - at);
        if (!character.valid) std::abort();
        at += character.length;
    }
}

// The cache gives the same starts as the walk from the checkpoints, in any order of asking;
// no glyph stands past the widest line, and every link lies among its line's glyphs.
void CheckLines(const EncodedText& text, const TextLines& lines, uint8_t order) {
    const size_t count = lines.lineCount;
    const int64_t widest = WidestLineColumns(text, lines);
    for (size_t i = 0; i < count && i < 300; ++i) {
        const size_t line = order & 1 ? (i * 37 + order) % count : i;
        size_t start = 0;
        size_t end = 0;
        CachedLineBounds(text.bytes, text.size, lines, line, start, end);
        if (start != LineStart(text.bytes, text.size, lines, line)) std::abort();
        if (end != LineEnd(text.bytes, text.size, start) || end > text.size) std::abort();
        int64_t last = -1;
        ForEachLineGlyph(text.bytes + start, end - start, text.encoding, 40,
                         [&](int64_t column, uint8_t) {
                             if (column <= last || column >= 40) std::abort();
                             last = column;
                             return true;
                         });
        std::vector<PlacedGlyph> glyphs;
        ForEachLineGlyph(text.bytes + start, end - start, text.encoding, 4096,
                         [&](int64_t column, uint8_t glyph) {
                             if (column >= widest) std::abort();
                             glyphs.push_back({column, glyph});
                             return true;
                         });
        int64_t linkEnd = -1;
        for (const TextLink& link : FindTextLinks(glyphs)) {
            if (link.column < linkEnd || link.end <= link.column || link.address.empty()) {
                std::abort();
            }
            if (glyphs.empty() || link.end > glyphs.back().column + 1) std::abort();
            linkEnd = link.end;
        }
    }
}

Canvas Draw(const EncodedText& text, const TextLines& lines, const Steering& steering) {
    static const BitmapFont font = FullFont();
    Canvas canvas;
    CreateCanvas(canvas, 96, 64);
    IntersectClip(canvas, {5, 7, 83, 55});
    DrawCellText(canvas, font, text, lines, steering.left, steering.top, 0xFFFFFF);
    for (int32_t y = 0; y < canvas.height; ++y) {
        for (int32_t x = 0; x < canvas.width; ++x) {
            const bool inside = x >= 5 && x < 83 && y >= 7 && y < 55;
            if (!inside && PixelAt(canvas, x, y) != 0) std::abort();
        }
    }
    return canvas;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < SteeringBytes) return 0;
    const Steering steering = Steer(data);
    // The text in a buffer of its own size, so that any read past it is found.
    const std::vector<uint8_t> file(data + SteeringBytes, data + size);
    const uint8_t* bytes = file.empty() ? nullptr : file.data();
    EncodedText text =
        steering.encoding == 0
            ? ReadTextEncoding(bytes, file.size())
            : ReadTextAs(bytes, file.size(), static_cast<TextEncoding>(steering.encoding - 1));
    std::string converted;
    if (IsUtf16(text.encoding)) {
        converted = Utf8FromUtf16(text.bytes, text.size, text.encoding == TextEncoding::Utf16Be);
        CheckUtf8(converted);
        text = {reinterpret_cast<const uint8_t*>(converted.data()), converted.size(),
                TextEncoding::Utf8};
    }
    CheckUtf8(Utf8OfText(text));
    TextLines lines;
    IndexTextLines(text.bytes, text.size, steering.maxLines, lines);
    if (lines.lineCount > steering.maxLines) std::abort();
    const Canvas first = Draw(text, lines, steering);
    CheckLines(text, lines, data[5]);
    if (Draw(text, lines, steering).pixels != first.pixels) std::abort();
    return 0;
}
