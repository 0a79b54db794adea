/*
 * Fills a row-by-row grid of cells and copies the used ones into a sparse XmPattern; writes go
 * through At, so a part that runs past the pattern's end throws instead of touching other cells.
 */
#include "tools/compose/sheet.h"

#include <stdexcept>
#include <string>

namespace qor {

XmCell& Sheet::At(int row, int channel) {
    if (row < 0 || row >= rows_ || channel < 0 || channel >= SongChannels) {
        throw std::out_of_range("cell " + std::to_string(row) + "/" + std::to_string(channel) +
                                " outside the pattern");
    }
    return cells_[static_cast<size_t>(row * SongChannels + channel)];
}

// Leaves the effect column alone, so a note and an effect can share a cell, as the intro's wind
// and global volume do.
void Sheet::Play(int row, int channel, int note, int instrument, int volume) {
    XmCell& cell = At(row, channel);
    cell.note = static_cast<uint8_t>(note);
    cell.instrument = static_cast<uint8_t>(instrument);
    if (volume >= 0) cell.volume = VolumeByte(volume);
}

void Sheet::Effect(int row, int channel, uint8_t effect, uint8_t parameter) {
    XmCell& cell = At(row, channel);
    cell.effect = effect;
    cell.parameter = parameter;
}

XmPattern Sheet::ToPattern() const {
    XmPattern pattern;
    pattern.rowCount = static_cast<uint16_t>(rows_);
    for (int row = 0; row < rows_; ++row) {
        for (int channel = 0; channel < SongChannels; ++channel) {
            const XmCell& cell = cells_[static_cast<size_t>(row * SongChannels + channel)];
            // Effect 0 with a parameter is an arpeggio, so the parameter has to be tested as well
            // as the effect number.
            if (cell.note || cell.instrument || cell.volume || cell.effect || cell.parameter) {
                pattern.cells.push_back({row, channel, cell});
            }
        }
    }
    return pattern;
}

}  // namespace qor
