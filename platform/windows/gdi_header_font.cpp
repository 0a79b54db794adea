/*
 * Makes a GDI font and uses it to measure single lines of UTF-8 text and blend them onto a canvas.
 * CreateGdiHeaderFont stores the handle with its metrics in a HeaderFont, and the handle lives
 * until DeleteHeaderFont. Measuring and drawing each set up a short-lived FontContext around that
 * handle and convert the text to UTF-16. Drawing takes a detour through a temporary picture, whose
 * brightness LayOnto reads as coverage, so that smoothed glyph edges mix with what the canvas
 * already shows.
 */
#include "platform/windows/gdi_header_font.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "utf/wide_text.h"

namespace qor {
namespace {

HFONT FontOf(const HeaderFont& font) {
    return static_cast<HFONT>(font.gdiFont);
}

// A memory device context with the font selected, for measuring and drawing.
struct FontContext {
    explicit FontContext(const HeaderFont& font) : context(CreateCompatibleDC(nullptr)) {
        if (context != nullptr) previous = SelectObject(context, FontOf(font));
    }
    // Puts the first font back before the context goes, so that the HeaderFont's handle is left
    // selected nowhere and can be deleted later.
    ~FontContext() {
        if (context == nullptr) return;
        SelectObject(context, previous);
        DeleteDC(context);
    }
    FontContext(const FontContext&) = delete;
    FontContext& operator=(const FontContext&) = delete;

    HDC context;
    HGDIOBJ previous = nullptr;
};

// Weighted mean of two channel values, with 127 added to round to the nearest: over 200, under 100
// and coverage 128 give 38427 / 255 = 150. Coverage 255 gives over exactly, 0 gives under.
uint8_t Blend(uint32_t over, uint32_t under, uint32_t coverage) {
    return static_cast<uint8_t>((over * coverage + under * (255 - coverage) + 127) / 255);
}

// Blends the three low bytes separately; the bits above them come out as zero.
Pixel BlendPixel(Pixel color, Pixel under, uint32_t coverage) {
    const auto channel = [&](int shift) {
        return static_cast<Pixel>(Blend((color >> shift) & 0xFF, (under >> shift) & 0xFF, coverage))
               << shift;
    };
    return channel(16) | channel(8) | channel(0);
}

// Lays the white-on-black picture (rows from the top, the canvas's size) onto the canvas
// in color, each pixel's brightest channel standing for how much the glyphs cover it.
void LayOnto(Canvas& canvas, const uint32_t* picture, Pixel color) {
    const Rect& clip = canvas.clip;
    // The clip is cut to the canvas first, so a clip reaching past an edge never indexes outside
    // the pixels or the picture.
    for (int32_t y = std::max(clip.top, 0); y < std::min(clip.bottom, canvas.height); ++y) {
        for (int32_t x = std::max(clip.left, 0); x < std::min(clip.right, canvas.width); ++x) {
            const uint32_t value = picture[static_cast<size_t>(y) * canvas.width + x];
            const uint32_t coverage =
                std::max({value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF});
            if (coverage == 0) continue;
            Pixel& under = canvas.pixels[static_cast<size_t>(y) * canvas.width + x];
            under = BlendPixel(color, under, coverage);
        }
    }
}

}  // namespace

bool CreateGdiHeaderFont(HeaderFont& font, const char* const* faces, int32_t cellHeight,
                         int weight) {
    for (; *faces != nullptr; ++faces) {
        // A positive height asks GDI for the whole cell, ascent plus descent; a negative one would
        // mean the character height alone.
        const HFONT made = CreateFontA(cellHeight, 0, 0, 0, weight, 0, 0, 0, 0, 0, 0, 0, 0, *faces);
        if (made == nullptr) continue;
        HeaderFont created{.gdiFont = made};
        FontContext context(created);
        TEXTMETRICW metrics{};
        if (context.context == nullptr || !GetTextMetricsW(context.context, &metrics)) {
            DeleteObject(made);
            continue;
        }
        // Taken from the font GDI actually chose, whose height can differ from the one requested.
        created.cellHeight = metrics.tmHeight;
        created.ascent = metrics.tmAscent;
        font = created;
        return true;
    }
    return false;
}

void DeleteHeaderFont(HeaderFont& font) {
    if (font.gdiFont != nullptr) DeleteObject(FontOf(font));
    // Emptying the struct makes a second call harmless, and MeasureLine and DrawLineCentred then
    // do nothing with it.
    font = {};
}

// Width in pixels; 0 also stands for an empty font, empty text or a failed GDI call.
int32_t MeasureLine(const HeaderFont& font, std::string_view text) {
    if (font.gdiFont == nullptr || text.empty()) return 0;
    FontContext context(font);
    const std::wstring wide = WideFromUtf8(text);
    SIZE size{};
    if (context.context == nullptr ||
        !GetTextExtentPoint32W(context.context, wide.c_str(), static_cast<int>(wide.size()),
                               &size)) {
        return 0;
    }
    return size.cx;
}

// GDI draws the line white on black into a picture of the canvas's size, centred in box as
// DrawText centres it; the picture then colours the canvas within its clip.
void DrawLineCentred(Canvas& canvas, const HeaderFont& font, std::string_view text, const Rect& box,
                     Pixel color) {
    if (font.gdiFont == nullptr || text.empty() || canvas.width <= 0 || canvas.height <= 0) return;
    FontContext context(font);
    if (context.context == nullptr) return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = canvas.width;
    info.bmiHeader.biHeight = -canvas.height;  // rows from the top
    info.bmiHeader.biPlanes = 1;
    // Rows of 32-bit pixels need no padding, so the picture has the canvas's row length and
    // LayOnto can use one index for both.
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const HBITMAP picture =
        CreateDIBSection(context.context, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (picture == nullptr) return;
    const HGDIOBJ previous = SelectObject(context.context, picture);
    SetTextColor(context.context, RGB(255, 255, 255));
    SetBkMode(context.context, TRANSPARENT);
    RECT area{box.left, box.top, box.right, box.bottom};
    const std::wstring wide = WideFromUtf8(text);
    // DT_NOPREFIX keeps an ampersand as a character instead of underlining the next one. With
    // DT_NOCLIP, text wider than box runs over its sides, and only the canvas's clip limits it.
    DrawTextW(context.context, wide.c_str(), static_cast<int>(wide.size()), &area,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX);
    // Completes any batched drawing before LayOnto reads the bits.
    GdiFlush();
    LayOnto(canvas, static_cast<const uint32_t*>(bits), color);
    // The picture must be out of the context before it can be deleted.
    SelectObject(context.context, previous);
    DeleteObject(picture);
}

}  // namespace qor
