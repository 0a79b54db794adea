// Patterns: stored patterns unpacked into flat cell arrays, then empty patterns for the
// pattern numbers that the order table uses but the file does not store.
#include "player/module/pattern_loader.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace qor {

namespace {

constexpr uint32_t PatternHeaderBytes = 9;
constexpr uint8_t MaskFlag = 0x80;
constexpr uint8_t StoredKeyOff = 97;
constexpr uint8_t HighestInstrument = 128;
constexpr int32_t EmptyPatternRows = 64;
// A pattern that has no rows (stored as 0, or not reached before the source ended) gets one
// empty row, so that every pattern the sequencer enters has a row to read.
constexpr int32_t RowsOfRowlessPattern = 1;

int32_t UsedPatternCount(const Module& module) {
    int32_t used = 0;
    for (int i = 0; i < module.songLength; ++i)
        if (module.orderTable[i] >= used) used = module.orderTable[i] + 1;
    return used;
}

// Key-off is stored as 97; every other note stays as stored (the sequencer plays notes past
// the sample map as silence). Instrument numbers above 128 mean no instrument.
void NormaliseCell(Cell& cell) {
    if (cell.note == StoredKeyOff) cell.note = NoteKeyOff;
    if (cell.instrument > HighestInstrument) cell.instrument = 0;
}

// A cell stored whole is 5 bytes; a packed one is its mask byte and up to 5 fields.
constexpr uint32_t MaxCellBytes = 6;

// One cell in either form from bytes that hold at least MaxCellBytes; returns how many bytes
// it took.
inline uint32_t DecodeCell(const uint8_t* bytes, Cell& cell) {
    const uint8_t first = bytes[0];
    if ((first & MaskFlag) == 0) {
        cell = {bytes[0], bytes[1], bytes[2], bytes[3], bytes[4]};
        NormaliseCell(cell);
        return 5;
    }
    uint8_t fields[5] = {};
    uint32_t taken = 1;
    for (int i = 0; i < 5; ++i)
        if ((first & (1 << i)) != 0) fields[i] = bytes[taken++];
    cell = {fields[0], fields[1], fields[2], fields[3], fields[4]};
    NormaliseCell(cell);
    return taken;
}

// The bytes of a pattern's cells, read from the source in blocks so that a cell costs no
// call to the reader. The decoder walks them by pointer, [next, end), and asks for more when
// fewer than a cell's largest size are left; the bytes read ahead and not used are given
// back at the end.
class CellBytes {
public:
    explicit CellBytes(LoadContext& context) : context_(context) {}
    CellBytes(const CellBytes&) = delete;
    CellBytes& operator=(const CellBytes&) = delete;
    ~CellBytes() { context_.Seek(-static_cast<int64_t>(size_ - next_), SeekFromCurrent); }

    const uint8_t* Next() const { return buffer_ + next_; }
    const uint8_t* End() const { return buffer_ + size_; }
    void Use(const uint8_t* next) { next_ = static_cast<uint32_t>(next - buffer_); }

    // Moves the bytes from next on to the front and fills the rest from the source.
    void TopUp(const uint8_t* next) {
        Use(next);
        const uint32_t left = size_ - next_;
        std::memmove(buffer_, buffer_ + next_, left);
        next_ = 0;
        size_ = left + context_.reader.Read(buffer_ + left, sizeof buffer_ - left);
    }

private:
    LoadContext& context_;
    uint8_t buffer_[4096];
    uint32_t size_ = 0;
    uint32_t next_ = 0;
};

// The bytes [next, end) are all the source has left and fewer than MaxCellBytes: the cell
// is decoded from them padded with zeros. When it needs more than there are, the source
// ended inside it: its bytes are consumed and the result is false.
bool DecodeLastCell(LoadContext& context, const uint8_t*& next, const uint8_t* end, Cell& cell) {
    const uint32_t left = static_cast<uint32_t>(end - next);
    uint8_t padded[MaxCellBytes] = {};
    std::memcpy(padded, next, left);
    const uint32_t taken = DecodeCell(padded, cell);
    if (taken > left) {
        next = end;
        context.sourceEnded = true;
        return false;
    }
    next += taken;
    return true;
}

// Decodes every stored column; columns past the kept channel count are dropped. Cells from
// the place where the source ended stay empty, as do the empty cells (a mask byte alone):
// the cell array arrives zero-filled.
void DecodeCells(LoadContext& context, Pattern& pattern, uint16_t storedRows,
                 uint16_t storedChannels) {
    const int kept = context.module.channelCount;
    CellBytes bytes(context);
    const uint8_t* next = bytes.Next();
    const uint8_t* end = bytes.End();
    for (int row = 0; row < storedRows; ++row) {
        Cell* cells = pattern.cells + static_cast<size_t>(row) * kept;
        for (int channel = 0; channel < storedChannels; ++channel) {
            if (end - next < static_cast<ptrdiff_t>(MaxCellBytes)) {
                bytes.TopUp(next);
                next = bytes.Next();
                end = bytes.End();
            }
            Cell cell{};
            if (end - next >= static_cast<ptrdiff_t>(MaxCellBytes)) {
                if (*next == MaskFlag) {
                    ++next;
                    continue;
                }
                next += DecodeCell(next, cell);
            } else if (!DecodeLastCell(context, next, end, cell)) {
                bytes.Use(next);
                return;
            }
            if (channel < kept) cells[channel] = cell;
        }
    }
    bytes.Use(next);
}

bool AllocateRows(LoadContext& context, Pattern& pattern, int32_t rows) {
    size_t cellCount = static_cast<size_t>(rows) * context.module.channelCount;
    if (!context.Declare(cellCount * sizeof(Cell))) return false;
    pattern.cells = context.AllocateCells(cellCount);
    if (pattern.cells == nullptr) return false;
    pattern.rowCount = rows;
    return true;
}

// The packed data follows the header's declared length when that is longer than the 9 bytes
// read and still inside the source; otherwise it follows the 9 bytes.
void SkipRestOfHeader(LoadContext& context, int64_t start, uint32_t headerLength) {
    if (headerLength <= PatternHeaderBytes) return;
    if (start + headerLength > context.reader.state.sourceSize) return;
    context.Seek(start + headerLength, SeekFromStart);
}

bool LoadStoredPattern(LoadContext& context, Pattern& pattern, uint16_t storedChannels) {
    uint8_t header[PatternHeaderBytes] = {};
    const int64_t start = context.Seek(0, SeekFromCurrent);
    bool complete = !context.sourceEnded && context.Read(header, 4) &&
                    context.Read(header + 4, 1) && context.Read(header + 5, 2) &&
                    context.Read(header + 7, 2);
    if (complete) SkipRestOfHeader(context, start, Le32(header));
    uint16_t storedRows = complete ? Le16(header + 5) : 0;
    uint16_t packedSize = complete ? Le16(header + 7) : 0;
    if (!AllocateRows(context, pattern, storedRows != 0 ? storedRows : RowsOfRowlessPattern))
        return false;
    if (packedSize != 0) DecodeCells(context, pattern, storedRows, storedChannels);
    return true;
}

}  // namespace

bool LoadPatterns(LoadContext& context, uint16_t storedPatternCount, uint16_t storedChannelCount) {
    Module& module = context.module;
    module.usedPatternCount = UsedPatternCount(module);
    module.patternSlotCount = std::max<int32_t>(storedPatternCount, module.usedPatternCount);
    module.patterns = context.Allocate<Pattern>(static_cast<size_t>(module.patternSlotCount));
    if (module.patterns == nullptr) return false;
    for (int p = 0; p < storedPatternCount; ++p) {
        if (!LoadStoredPattern(context, module.patterns[p], storedChannelCount)) return false;
        context.NotePart(LoadPart::Pattern, p);
    }
    for (int p = storedPatternCount; p < module.usedPatternCount; ++p)
        if (!AllocateRows(context, module.patterns[p], EmptyPatternRows)) return false;
    return true;
}

}  // namespace qor
