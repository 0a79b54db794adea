// The viewer window's template: its size in dialog units of its dialog font, its styles and
// its icon. The window has no caption, no border and no controls.
#pragma once

#include <cstdint>

namespace qor {

struct WindowTemplate {
    int32_t x = 0;  // dialog units; unused while centred
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    // Pixels per 4 horizontal and per 8 vertical dialog units of the dialog font.
    int32_t baseUnitX = 0;
    int32_t baseUnitY = 0;
    const char* fontFace = nullptr;
    int32_t fontPoints = 0;
    bool popup = false;       // no caption, no border
    bool visible = false;     // shown once created
    bool centred = false;     // on the screen
    bool topmost = false;     // always on top
    bool toolWindow = false;  // no task-bar entry
    uint32_t iconId = 0;      // set as the big icon at creation
};

constexpr WindowTemplate ViewerTemplate{
    .x = 6,
    .y = 5,
    .width = 437,
    .height = 252,
    .baseUnitX = 6,
    .baseUnitY = 13,
    .fontFace = "MS Sans Serif",
    .fontPoints = 8,
    .popup = true,
    .visible = true,
    .centred = true,
    .topmost = true,
    .toolWindow = true,
    .iconId = 300,
};

// Dialog units to pixels, rounded to the nearest pixel (halves away from zero).
constexpr int32_t DialogUnitsToPixels(int32_t units, int32_t baseUnit, int32_t unitsPerBase) {
    return (2 * units * baseUnit + unitsPerBase) / (2 * unitsPerBase);
}

constexpr int32_t TemplateWidthPixels(const WindowTemplate& layout) {
    return DialogUnitsToPixels(layout.width, layout.baseUnitX, 4);
}

constexpr int32_t TemplateHeightPixels(const WindowTemplate& layout) {
    return DialogUnitsToPixels(layout.height, layout.baseUnitY, 8);
}

static_assert(TemplateWidthPixels(ViewerTemplate) == 656);
static_assert(TemplateHeightPixels(ViewerTemplate) == 410);

}  // namespace qor
