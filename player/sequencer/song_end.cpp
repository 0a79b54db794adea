#include "player/sequencer/song_end.h"

#include <algorithm>

#include "player/sequencer/pattern_rows.h"
#include "player/sequencer/tick_driver.h"

namespace qor {

namespace {

constexpr uint8_t PositionJumpEffect = 11;  // Bxx

// Loops nested in loops repeat rows at most this many times over, with room to spare; a
// pass that plays more rows than this many times all the song's rows ends there.
constexpr uint64_t RepeatsAllowed = 256;
// And a pass ends after this many rows in any case: 5.7 hours of the shortest rows a song's
// effects can give (one tick at BPM 255), 70 hours at speed 6 and BPM 125. Loops that would
// repeat more (nested in many channels) are not music to wait for, and measuring a pass
// costs a fraction of a microsecond a row.
constexpr uint64_t RowsAllowedAtMost = uint64_t{1} << 21;

bool RowHasPositionJump(const Module& module) {
    const Cell* cells = CurrentRowCells(module);
    if (cells == nullptr) return false;
    const int channels = ProcessedChannelCount(module);
    for (int i = 0; i < channels; ++i) {
        if (cells[i].effect == PositionJumpEffect) return true;
    }
    return false;
}

uint64_t SongRows(const Module& module) {
    uint64_t rows = 0;
    const int entries = std::clamp<int>(module.songLength, 0, OrderTableSize);
    for (int i = 0; i < entries; ++i) {
        const int slot = module.orderTable[i];
        const bool present = module.patterns != nullptr && slot < module.patternSlotCount;
        rows += present
                    ? static_cast<uint64_t>(std::max<int32_t>(module.patterns[slot].rowCount, 1))
                    : 1;
    }
    return std::max<uint64_t>(rows, 1);
}

}  // namespace

void SongEndDetector::Reset(const Module& module, uint32_t passes) {
    played_.fill(0);
    framesSeen_ = 0;
    rowsInPass_ = 0;
    rowsAllowed_ = std::min(RepeatsAllowed * SongRows(module), RowsAllowedAtMost);
    lastOrder_ = -1;
    lastRow_ = -1;
    leave_ = Leave::Onward;
    rowStartNext_ = module.tick == 0;
    passesWanted_ = std::max<uint32_t>(passes, 1);
    doneFrame_.store(0, std::memory_order_relaxed);
    passesEnded_.store(0, std::memory_order_release);
}

void SongEndDetector::OnRowStart(const Module& module) {
    const int order = module.orderPosition;
    const int row = module.row;
    if (leave_ == Leave::Loop && order == lastOrder_ && row <= lastRow_) {
        Forget(order, row, lastRow_);
    }
    if (leave_ == Leave::RunOut || Played(order, row) || ++rowsInPass_ > rowsAllowed_) EndPass();
    Mark(order, row);
    lastOrder_ = order;
    lastRow_ = row;
    leave_ = HowRowIsLeft(module);
}

// The row starting now is the first of the next pass.
void SongEndDetector::EndPass() {
    played_.fill(0);
    rowsInPass_ = 1;
    const uint32_t ended = passesEnded_.load(std::memory_order_relaxed) + 1;
    if (ended == passesWanted_) doneFrame_.store(framesSeen_, std::memory_order_relaxed);
    passesEnded_.store(ended, std::memory_order_release);
}

bool SongEndDetector::Played(int order, int row) const {
    if (order < 0 || order >= OrderTableSize || row < 0 || row >= RowLimit) return false;
    const auto bit = static_cast<size_t>(order * RowLimit + row);
    return (played_[bit / WordBits] >> (bit % WordBits) & 1) != 0;
}

void SongEndDetector::Mark(int order, int row) {
    if (order < 0 || order >= OrderTableSize || row < 0 || row >= RowLimit) return;
    const auto bit = static_cast<size_t>(order * RowLimit + row);
    played_[bit / WordBits] |= uint64_t{1} << (bit % WordBits);
}

void SongEndDetector::Forget(int order, int firstRow, int lastRow) {
    if (order < 0 || order >= OrderTableSize) return;
    const int first = std::max(firstRow, 0);
    const int last = std::min(lastRow, RowLimit - 1);
    for (int row = first; row <= last; ++row) {
        const auto bit = static_cast<size_t>(order * RowLimit + row);
        played_[bit / WordBits] &= ~(uint64_t{1} << (bit % WordBits));
    }
}

// Read right after the row's tick 0, when the sequencer has chosen the next position: a
// pattern loop names only the next row; the end of the last order entry, or a break out of
// it, names an order without a position jump.
SongEndDetector::Leave SongEndDetector::HowRowIsLeft(const Module& module) const {
    if (module.nextOrder < 0 && module.nextRow >= 0 && module.nextRow != module.row + 1) {
        return Leave::Loop;
    }
    const bool lastEntry = module.orderPosition + 1 >= module.songLength;
    if (module.nextOrder >= 0 && lastEntry && !RowHasPositionJump(module)) return Leave::RunOut;
    return Leave::Onward;
}

namespace {

// Rows measured between two questions whether to stop.
constexpr uint32_t RowsBetweenStopChecks = 256;

}  // namespace

void MeasureRow(Module& module, SequencerState& state, SongEndDetector& detector) {
    detector.OnTick(module, StartTick(module, state));
    if (module.tick == 0) return;
    const int64_t ticksLeft =
        int64_t{module.speed} + int64_t{module.patternDelayTicks} - int64_t{module.tick};
    const uint64_t tickFrames = std::max<uint32_t>(module.samplesPerTick, 1);
    detector.OnRowRest(static_cast<uint64_t>(std::max<int64_t>(ticksLeft, 0)) * tickFrames);
    module.tick = 0;
    module.patternDelayTicks = 0;
}

PassLength MeasurePasses(Module& module, SequencerState& state, uint32_t passes,
                         const std::function<bool()>& stopAsked) {
    using Outcome = PassLength::Outcome;
    ResetPlaybackState(module, state);
    SongEndDetector detector;
    detector.Reset(module, passes);
    for (uint32_t rows = 1; !detector.Done(); ++rows) {
        if (detector.FramesSeen() > PassLengthLimit)
            return {Outcome::Endless, detector.FramesSeen()};
        if (rows % RowsBetweenStopChecks == 0 && stopAsked && stopAsked())
            return {Outcome::Stopped, detector.FramesSeen()};
        MeasureRow(module, state, detector);
    }
    if (detector.DoneFrame() > PassLengthLimit) return {Outcome::Endless, detector.DoneFrame()};
    return {Outcome::Measured, detector.DoneFrame()};
}

}  // namespace qor
