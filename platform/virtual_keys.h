// Key codes as the viewer's key rules name them: letters and digits are their upper-case
// ASCII codes; the rest are fixed numbers.
#pragma once

#include <cstdint>

namespace qor {

constexpr uint32_t VirtualKeyNone = 0x00;
constexpr uint32_t VirtualKeyBackspace = 0x08;
constexpr uint32_t VirtualKeyReturn = 0x0D;
constexpr uint32_t VirtualKeyEscape = 0x1B;
constexpr uint32_t VirtualKeyPageUp = 0x21;
constexpr uint32_t VirtualKeyPageDown = 0x22;
constexpr uint32_t VirtualKeyEnd = 0x23;
constexpr uint32_t VirtualKeyHome = 0x24;
constexpr uint32_t VirtualKeyLeft = 0x25;
constexpr uint32_t VirtualKeyUp = 0x26;
constexpr uint32_t VirtualKeyRight = 0x27;
constexpr uint32_t VirtualKeyDown = 0x28;
constexpr uint32_t VirtualKeyF1 = 0x70;
constexpr uint32_t VirtualKeyAdd = 0x6B;       // numeric pad +
constexpr uint32_t VirtualKeySubtract = 0x6D;  // numeric pad -
constexpr uint32_t VirtualKeyPlus = 0xBB;   // main keyboard: the key with + (= + on US keyboards)
constexpr uint32_t VirtualKeyMinus = 0xBD;  // main keyboard: the key with -
constexpr uint32_t VirtualKeySlash = 0xBF;
constexpr uint32_t VirtualKeyC = 0x43;
constexpr uint32_t VirtualKeyE = 0x45;
constexpr uint32_t VirtualKeyF = 0x46;
constexpr uint32_t VirtualKeyM = 0x4D;
constexpr uint32_t VirtualKeyO = 0x4F;
constexpr uint32_t VirtualKeyP = 0x50;
constexpr uint32_t VirtualKeyS = 0x53;
constexpr uint32_t VirtualKeyX = 0x58;

}  // namespace qor
