/*
 * Draws the 256 characters one at a time with GDI into a small black-and-white bitmap and copies
 * each picture's bytes into a BitmapFont. CreateGdiCellFont tries the OEM Terminal face first,
 * then the fixed-pitch faces in their order. Both drawing functions work through a CellPicture,
 * kept in an inner block so that its destructor takes the font out of the context before the font
 * is deleted. A picture has to be cleared, drawn on and read back in that order for each
 * character. The caller's font is assigned only once a face has been drawn.
 */
#include "platform/windows/gdi_cell_font.h"

#include <windows.h>

#include <cstring>

#include "platform/windows/line_art_glyphs.h"
#include "text/cp437.h"

namespace qor {
namespace {

// The text font the program was described with: 9 pixels high, 7 wide, OEM characters.
constexpr int TerminalHeight = 9;
constexpr int TerminalWidth = 7;
constexpr const wchar_t* FixedPitchFaces[] = {L"Lucida Console", L"Courier New"};

// One cell as GDI draws it: a black-and-white picture of the cell's size, rows from the top,
// a 32-bit word per row (bit 31 the leftmost pixel).
struct CellPicture {
    HDC context = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previousBitmap = nullptr;
    HGDIOBJ previousFont = nullptr;
    uint32_t* rows = nullptr;

    // A step that fails returns with rows still null, which is what Ready tests; the destructor
    // releases whatever was made up to then.
    explicit CellPicture(HFONT font) {
        context = CreateCompatibleDC(nullptr);
        if (context == nullptr) return;
        // BITMAPINFO itself has room for one colour, but a 1-bit picture needs two. colors[0]
        // stays zero, which is black.
        struct {
            BITMAPINFOHEADER header;
            RGBQUAD colors[2];
        } info{};
        info.header.biSize = sizeof info.header;
        // 32 pixels of one bit fill exactly the four bytes a DIB row is aligned to, so rows + y is
        // the start of row y.
        info.header.biWidth = 32;
        // A negative height stores the top row first.
        info.header.biHeight = -CellHeight;
        info.header.biPlanes = 1;
        info.header.biBitCount = 1;
        info.colors[1] = {255, 255, 255, 0};
        void* bits = nullptr;
        bitmap = CreateDIBSection(context, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS,
                                  &bits, nullptr, 0);
        if (bitmap == nullptr) return;
        rows = static_cast<uint32_t*>(bits);
        previousBitmap = SelectObject(context, bitmap);
        previousFont = SelectObject(context, font);
        SetTextColor(context, RGB(255, 255, 255));
        SetBkColor(context, RGB(0, 0, 0));
        SetBkMode(context, OPAQUE);
    }
    ~CellPicture() {
        // A bitmap or font cannot be properly deleted while a context has it selected, so the
        // earlier objects go back in first.
        if (previousFont != nullptr) SelectObject(context, previousFont);
        if (previousBitmap != nullptr) SelectObject(context, previousBitmap);
        if (bitmap != nullptr) DeleteObject(bitmap);
        if (context != nullptr) DeleteDC(context);
    }
    CellPicture(const CellPicture&) = delete;
    CellPicture& operator=(const CellPicture&) = delete;

    bool Ready() const { return rows != nullptr; }

    // The cell's 8 x 9 pixels after drawing, as the font's rows.
    std::array<uint8_t, CellHeight> Cell() {
        // GDI may still hold drawing calls in a batch; they must be finished before the bits are
        // read directly.
        GdiFlush();
        std::array<uint8_t, CellHeight> cell{};
        for (int y = 0; y < CellHeight; ++y) {
            // A 1-bit DIB row holds its pixels from the top bit of its first byte on.
            cell[static_cast<size_t>(y)] = reinterpret_cast<const uint8_t*>(rows + y)[0];
        }
        return cell;
    }

    void Clear() { std::memset(rows, 0, sizeof(uint32_t) * CellHeight); }
};

// CreateFontW succeeds for a missing face too, as GDI picks a substitute on selection, so the name
// of the face really in use is compared, ignoring case.
bool HasFace(HDC context, const wchar_t* face) {
    wchar_t chosen[LF_FACESIZE] = {};
    GetTextFaceW(context, LF_FACESIZE, chosen);
    return _wcsicmp(chosen, face) == 0;
}

// The OEM "Terminal" font, only when GDI has that very face (it does not stand another in).
bool DrawTerminalCells(BitmapFont& font) {
    const HFONT terminal = CreateFontW(TerminalHeight, TerminalWidth, 0, 0, FW_NORMAL, 0, 0, 0,
                                       OEM_CHARSET, 0, 0, 0, 0, L"Terminal");
    if (terminal == nullptr) return false;
    bool drawn = false;
    {
        CellPicture picture(terminal);
        if (picture.Ready() && HasFace(picture.context, L"Terminal")) {
            for (int byte = 0; byte < 256; ++byte) {
                picture.Clear();
                const char character = static_cast<char>(byte);
                TextOutA(picture.context, 0, 0, &character, 1);
                font.glyphs[static_cast<size_t>(byte)] = picture.Cell();
            }
            drawn = true;
        }
    }
    DeleteObject(terminal);
    return drawn;
}

bool DrawFixedPitchCells(const wchar_t* face, BitmapFont& font) {
    // Width 0 leaves the proportions to the face. Anything drawn beyond the eighth column is lost,
    // as Cell keeps one byte of each row.
    const HFONT fixed = CreateFontW(CellHeight, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0,
                                    NONANTIALIASED_QUALITY, FIXED_PITCH | FF_MODERN, face);
    if (fixed == nullptr) return false;
    bool drawn = false;
    {
        CellPicture picture(fixed);
        if (picture.Ready()) {
            for (int byte = 0; byte < 256; ++byte) {
                picture.Clear();
                const char32_t code = Cp437CodePoints[static_cast<size_t>(byte)];
                // Blanks, control codes and characters that need two UTF-16 units are not drawn,
                // and their glyphs keep what font held before: 0x20 is skipped, 0x21 is drawn.
                if (code <= 0x20 || code > 0xFFFF) continue;
                const wchar_t character = static_cast<wchar_t>(code);
                TextOutW(picture.context, 0, 0, &character, 1);
                font.glyphs[static_cast<size_t>(byte)] = picture.Cell();
            }
            drawn = true;
        }
    }
    DeleteObject(fixed);
    return drawn;
}

}  // namespace

bool CreateGdiCellFont(BitmapFont& font) {
    BitmapFont cells;
    if (DrawTerminalCells(cells)) {
        font = cells;
        return true;
    }
    for (const wchar_t* face : FixedPitchFaces) {
        if (!DrawFixedPitchCells(face, cells)) continue;
        // Has to follow the drawing, as it overwrites the face's own glyphs for these bytes; the
        // Terminal cells are used without it.
        DrawLineArtGlyphs(cells);
        font = cells;
        return true;
    }
    return false;
}

}  // namespace qor
