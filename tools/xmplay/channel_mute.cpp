/*
 * Silences channels by editing the module's patterns in place, before any playing code reads the
 * cells. Each cell of a muted channel is blanked except for effects that steer the whole song, so
 * its order, speed and global volume stay the same. The old cells are not kept, so unmuting needs
 * a fresh module.
 */
#include "tools/xmplay/channel_mute.h"

namespace qor {

namespace {

constexpr uint8_t PositionJump = 0x0B;
constexpr uint8_t PatternBreak = 0x0D;
constexpr uint8_t SpeedOrTempo = 0x0F;
constexpr uint8_t GlobalVolume = 0x10;
constexpr uint8_t GlobalVolumeSlide = 0x11;
constexpr uint8_t Extended = 0x0E;
constexpr uint8_t PatternLoop = 0x6;
constexpr uint8_t PatternDelay = 0xE;

bool SongWide(const Cell& cell) {
    if (cell.effect == Extended) {
        // The high four bits pick the sub-effect: 0x61 gives 6, a pattern loop, and is kept; 0xC2
        // gives 12 and is not.
        const uint8_t kind = cell.parameter >> 4;
        return kind == PatternLoop || kind == PatternDelay;
    }
    return cell.effect == PositionJump || cell.effect == PatternBreak ||
           cell.effect == SpeedOrTempo || cell.effect == GlobalVolume ||
           cell.effect == GlobalVolumeSlide;
}

}  // namespace

void MuteChannels(Module& module, uint32_t mutedChannels) {
    if (mutedChannels == 0) return;
    for (int32_t p = 0; p < module.patternSlotCount; ++p) {
        Pattern& pattern = module.patterns[p];
        if (pattern.cells == nullptr) continue;
        for (int32_t row = 0; row < pattern.rowCount; ++row) {
            for (int channel = 0; channel < module.channelCount; ++channel) {
                // The shift binds tighter than the &, so this tests bit `channel` of the mask.
                if ((mutedChannels >> channel & 1) == 0) continue;
                Cell& cell = pattern.cells[row * module.channelCount + channel];
                const bool kept = SongWide(cell);
                cell = Cell{0, 0, 0, kept ? cell.effect : uint8_t{0},
                            kept ? cell.parameter : uint8_t{0}};
            }
        }
    }
}

}  // namespace qor
