// Pattern header and cell data, packed with mask bytes or as plain five-byte cells.
#include <algorithm>

#include "tools/xmwriter/xm_writer_parts.h"

namespace qor {

namespace {

// Expands the sparse list into a full grid, row by row: with 4 channels, row 2 channel 1 lands at
// index 2 * 4 + 1 = 9. Places never named stay all zero, which is an empty cell.
std::vector<XmCell> DenseCells(const XmPattern& pattern, int channelCount) {
    std::vector<XmCell> cells(static_cast<size_t>(pattern.rowCount) * channelCount);
    for (const XmPlacedCell& placed : pattern.cells) {
        if (placed.row < 0 || placed.row >= pattern.rowCount) continue;
        if (placed.channel < 0 || placed.channel >= channelCount) continue;
        cells[static_cast<size_t>(placed.row) * channelCount + placed.channel] = placed.cell;
    }
    return cells;
}

// Bits 0 to 4 of the mask tell which fields follow, and bit 7 marks the byte as a mask. Note 49
// with instrument 1 becomes 83 31 01 in hex; a cell with all five fields set takes six bytes, one
// more than a plain cell.
void AppendPackedCell(ByteOutput& out, const XmCell& cell) {
    const uint8_t fields[5] = {cell.note, cell.instrument, cell.volume, cell.effect,
                               cell.parameter};
    uint8_t mask = 0x80;
    for (int i = 0; i < 5; ++i)
        if (fields[i] != 0) mask |= static_cast<uint8_t>(1 << i);
    out.U8(mask);
    for (int i = 0; i < 5; ++i)
        if (fields[i] != 0) out.U8(fields[i]);
}

void AppendPlainCell(ByteOutput& out, const XmCell& cell) {
    out.U8(cell.note);
    out.U8(cell.instrument);
    out.U8(cell.volume);
    out.U8(cell.effect);
    out.U8(cell.parameter);
}

std::vector<uint8_t> EncodeCells(const XmPattern& pattern, int channelCount) {
    std::vector<uint8_t> data;
    ByteOutput out(data);
    for (const XmCell& cell : DenseCells(pattern, channelCount)) {
        if (pattern.packed)
            AppendPackedCell(out, cell);
        else
            AppendPlainCell(out, cell);
    }
    return data;
}

}  // namespace

void AppendPattern(ByteOutput& out, const XmPattern& pattern, int channelCount) {
    // Encoded before the header is written, because the header stores the data's size. Raw data
    // that is present but empty still replaces the cells.
    std::vector<uint8_t> data =
        pattern.rawData ? *pattern.rawData : EncodeCells(pattern, channelCount);
    const auto headerLength =
        static_cast<uint32_t>(XmPatternHeaderSize + pattern.headerExtension.size());
    out.U32(pattern.headerLengthOverride.value_or(headerLength));
    out.U8(0);  // packing type
    out.U16(pattern.rowCount);
    // Without the cap the cast would wrap, storing 65536 bytes as 0. The data itself is not cut:
    // 70000 bytes are stored as 65535 and all 70000 follow.
    out.U16(pattern.packedSizeOverride.value_or(
        static_cast<uint16_t>(std::min<size_t>(data.size(), 0xFFFF))));
    out.Bytes(pattern.headerExtension);
    out.Bytes(data);
}

}  // namespace qor
