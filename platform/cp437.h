// The PC character set of NFO files: the Unicode code point each byte is drawn as.
#pragma once

#include <array>

namespace qor {

extern const std::array<char32_t, 256> Cp437CodePoints;

}  // namespace qor
