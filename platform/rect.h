// A rectangle in pixels: left and top inside, right and bottom just outside.
#pragma once

#include <algorithm>
#include <cstdint>

namespace qor {

struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    friend bool operator==(const Rect&, const Rect&) = default;
};

constexpr bool IsEmptyRect(const Rect& rect) {
    return rect.right <= rect.left || rect.bottom <= rect.top;
}

constexpr Rect IntersectRects(const Rect& a, const Rect& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

}  // namespace qor
