/*
 * Turns a song record into one byte vector, which the encoders extend in turn through a shared
 * ByteOutput. WriteXm appends the module header, the patterns, the instruments and then the
 * trailing bytes. The order matters because no table of offsets is stored: each piece is found
 * where the one before it ends.
 */
#include "tools/xmwriter/xm_writer.h"

#include <algorithm>

#include "tools/xmwriter/xm_writer_parts.h"

namespace qor {

namespace {

// A derived count keeps only its low 16 bits, so 65536 patterns would be stored as 0.
uint16_t StoredCount(std::optional<uint16_t> override, size_t actual) {
    return override ? *override : static_cast<uint16_t>(actual);
}

void AppendModuleHeader(ByteOutput& out, const XmSong& song) {
    out.Text("Extended Module: ", 17);
    out.Text(song.name, 20);
    out.U8(0x1A);
    out.Text(song.trackerName, 20);
    out.U16(song.version);
    uint32_t headerSize = song.headerSizeOverride.value_or(XmModuleHeaderSize);
    // Taken before the size field, which counts itself: 4 bytes, eight 16-bit fields and 256
    // orders make the default 276.
    size_t start = out.Size();
    out.U32(headerSize);
    out.U16(StoredCount(song.songLengthOverride, std::min<size_t>(song.orders.size(), 256)));
    out.U16(song.restartPosition);
    out.U16(song.channelCount);
    out.U16(StoredCount(song.patternCountOverride, song.patterns.size()));
    out.U16(StoredCount(song.instrumentCountOverride, song.instruments.size()));
    out.U16(song.flags);
    out.U16(song.tempo);
    out.U16(song.bpm);
    for (size_t i = 0; i < 256; ++i) out.U8(i < song.orders.size() ? song.orders[i] : 0);
    out.FitFrom(start, headerSize);
}

}  // namespace

// Accepts any place; cells outside the grid are dropped only when the pattern is encoded. Returns
// the pattern so that calls can be chained.
XmPattern& XmPattern::Put(int row, int channel, XmCell cell) {
    cells.push_back({row, channel, cell});
    return *this;
}

std::array<uint8_t, 96> UniformSampleMap(uint8_t slot) {
    std::array<uint8_t, 96> map;
    map.fill(slot);
    return map;
}

std::vector<uint8_t> WriteXm(const XmSong& song) {
    std::vector<uint8_t> bytes;
    ByteOutput out(bytes);
    AppendModuleHeader(out, song);
    for (const XmPattern& pattern : song.patterns) AppendPattern(out, pattern, song.channelCount);
    for (const XmInstrument& instrument : song.instruments) AppendInstrument(out, instrument);
    out.Bytes(song.trailing);
    return bytes;
}

}  // namespace qor
