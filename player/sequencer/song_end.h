// Where one pass of a song ends, found by watching the sequencer from outside: the
// detector only reads the module's playback position, so it never changes what is played.
//
// One pass ends at the first row start whose (order, row) was already played in this pass,
// and at the row start the song reaches by running out of order entries (its restart). The
// repeats of a pattern loop (E6y) do not end it: a loop's jump back forgets the rows it
// repeats. A pattern delay (EEy) holds a row without starting it again, so it does not end a
// pass either. Loops that would keep a pass from ending for ages end it at a bound of rows:
// 256 times the song's rows, and 2,097,152 rows at most. Each pass's length is the sum of the
// lengths, in output frames, of its ticks.
//
// Use:
//   SongEndDetector detector;               // a record of about 8 KB, no allocation
//   ResetPlaybackState(module, state);      // the start of play
//   detector.Reset(module, passes);         // passes: how many passes to wait for (1..)
//   then after every tick started (StartTick, or AdvanceTick with the tick's length):
//   detector.OnTick(module, tickFrames);
//   detector.Done()       true once `passes` passes have ended;
//   detector.DoneFrame()  then the frame, counted from the start of play, at which the last
//                         of them ended: the length in frames of those passes (of one pass
//                         for passes = 1). The frames from DoneFrame() on belong to the next
//                         pass and are not part of the song's length.
// A player fills this in while it renders by pointing Player::songEnd at a detector;
// RenderBlock then calls OnTick for every tick it starts. Done(), DoneFrame() and
// PassesEnded() may be read from another thread than the one that renders (they are
// published with release order once a pass ends); the rest belongs to the rendering thread.
// MeasurePasses runs the sequencer alone to find the length before rendering.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>

#include "player/module/module.h"
#include "player/sequencer/channel_state.h"

namespace qor {

class SongEndDetector {
public:
    // The start of play: nothing played yet, the next tick starts a row if the module's
    // tick counter is 0. `passes` (at least 1) is the number of passes Done waits for.
    void Reset(const Module& module, uint32_t passes = 1);

    // After a tick has started (AdvanceTick has run), with that tick's length in frames.
    void OnTick(const Module& module, uint32_t tickFrames) {
        if (rowStartNext_) OnRowStart(module);
        framesSeen_ += tickFrames;
        rowStartNext_ = module.tick == 0;
    }

    // After the first tick of a row (OnTick), the row's other ticks at once, with their
    // frames: the detector looks only at row starts, so it needs nothing else of them.
    void OnRowRest(uint64_t frames) {
        framesSeen_ += frames;
        rowStartNext_ = true;
    }

    bool Done() const { return passesEnded_.load(std::memory_order_acquire) >= passesWanted_; }
    uint64_t DoneFrame() const { return doneFrame_.load(std::memory_order_relaxed); }
    uint32_t PassesEnded() const { return passesEnded_.load(std::memory_order_acquire); }
    // The frames of every tick seen so far.
    uint64_t FramesSeen() const { return framesSeen_; }

private:
    // How play leaves the row just read.
    enum class Leave : uint8_t { Onward, Loop, RunOut };

    static constexpr int RowLimit = 256;
    static constexpr int WordBits = 64;

    void OnRowStart(const Module& module);
    void EndPass();
    bool Played(int order, int row) const;
    void Mark(int order, int row);
    void Forget(int order, int firstRow, int lastRow);
    Leave HowRowIsLeft(const Module& module) const;

    std::array<uint64_t, OrderTableSize * RowLimit / WordBits> played_{};
    uint64_t framesSeen_ = 0;
    uint64_t rowsInPass_ = 0;
    uint64_t rowsAllowed_ = 0;  // a bound for songs whose loops would never let a pass end
    int32_t lastOrder_ = -1;
    int32_t lastRow_ = -1;
    Leave leave_ = Leave::Onward;
    bool rowStartNext_ = true;
    uint32_t passesWanted_ = 1;
    std::atomic<uint32_t> passesEnded_{0};
    std::atomic<uint64_t> doneFrame_{0};
};

// Measured song time beyond which passes count as endless: 24 hours.
constexpr uint64_t PassLengthLimit = uint64_t{24} * 3600 * 44100;

struct PassLength {
    enum class Outcome : uint8_t {
        Measured,  // frames is the length of the passes
        Endless,   // they last longer than PassLengthLimit: they may never end
        Stopped,   // the caller asked for the stop before the end was found
    };
    Outcome outcome = Outcome::Measured;
    uint64_t frames = 0;  // Measured: their length; else the frames measured before stopping
};

// Plays the module with the sequencer alone (no mixing) from the start of play until
// `passes` passes have ended and gives their length in frames. Only a row's first tick is
// run: the later ticks' effects never move the position or change the speed, the tempo or
// a delay, so the rest of the row is counted from its speed and tempo, and the song time
// measured grows by a whole row per step however long the row is. Stops at
// PassLengthLimit (Endless), and when stopAsked, called every few hundred rows (well
// under a millisecond of work apart), answers true (Stopped). Uses `state` and the
// module's playback fields (left wherever play stopped); nothing else of the module
// changes, so it can be played from its start afterwards.
PassLength MeasurePasses(Module& module, SequencerState& state, uint32_t passes = 1,
                         const std::function<bool()>& stopAsked = {});

// One row of play for its length, as MeasurePasses steps: the row's first tick, shown to the
// detector, then its other ticks counted without running them. Call at a row's start.
void MeasureRow(Module& module, SequencerState& state, SongEndDetector& detector);

}  // namespace qor
