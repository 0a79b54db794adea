// Patterns: stored patterns unpacked into flat cell arrays, then empty patterns for the
// pattern numbers that the order table uses but the file does not store.
#include "player/module/pattern_loader.h"

#include <algorithm>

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

// The bytes of a pattern's cells, read from the source in blocks so that a cell costs no
// call to the reader; the bytes read ahead and not used are given back at the end, and
// running out of bytes ends the source, as reading them one by one would.
class CellBytes {
public:
    explicit CellBytes(LoadContext& context) : context_(context) {}
    CellBytes(const CellBytes&) = delete;
    CellBytes& operator=(const CellBytes&) = delete;
    ~CellBytes() { context_.Seek(-static_cast<int64_t>(size_ - next_), SeekFromCurrent); }

    bool Take(uint8_t& byte) {
        if (next_ == size_ && !Refill()) return false;
        byte = buffer_[next_++];
        return true;
    }

private:
    bool Refill() {
        size_ = context_.reader.Read(buffer_, sizeof buffer_);
        next_ = 0;
        if (size_ == 0) context_.sourceEnded = true;
        return size_ != 0;
    }

    LoadContext& context_;
    uint8_t buffer_[4096];
    uint32_t size_ = 0;
    uint32_t next_ = 0;
};

// One cell in either form; false when the source ended inside it.
bool ReadCell(CellBytes& bytes, Cell& cell) {
    uint8_t first = 0;
    if (!bytes.Take(first)) return false;
    uint8_t fields[5] = {};
    if ((first & MaskFlag) == 0) {
        fields[0] = first;
        for (int i = 1; i < 5; ++i)
            if (!bytes.Take(fields[i])) return false;
    } else {
        for (int i = 0; i < 5; ++i)
            if ((first & (1 << i)) != 0 && !bytes.Take(fields[i])) return false;
    }
    cell = {fields[0], fields[1], fields[2], fields[3], fields[4]};
    NormaliseCell(cell);
    return true;
}

// Decodes every stored column; columns past the kept channel count are dropped. Cells from
// the place where the source ended stay empty.
void DecodeCells(LoadContext& context, Pattern& pattern, uint16_t storedRows,
                 uint16_t storedChannels) {
    const int kept = context.module.channelCount;
    CellBytes bytes(context);
    for (int row = 0; row < storedRows; ++row) {
        for (int channel = 0; channel < storedChannels; ++channel) {
            Cell cell{};
            if (!ReadCell(bytes, cell)) return;
            if (channel < kept) pattern.cells[row * kept + channel] = cell;
        }
    }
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
