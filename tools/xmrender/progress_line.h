// The progress of a render on standard error, redrawn in place: percent, position and time
// left. Only when standard error is a terminal and the render has taken more than a second;
// the line is cleared when the render ends. It fits the terminal's width, read again after
// SIGWINCH: the fields that do not fit are left out whole, from the end, so that the line
// never wraps.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace qor {

class ProgressLine {
public:
    // totalFrames: the render's length, 0 when not known.
    ProgressLine(bool terminal, uint64_t totalFrames);
    ~ProgressLine() { Clear(); }
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    // After each block; cheap: the clock is read only every few blocks.
    void Update(uint64_t framesDone) {
        if (enabled_ && ++calls_ % CallsPerLook == 0) Look(framesDone);
    }
    void Clear();

    static bool StandardErrorIsTerminal();

private:
    static constexpr uint32_t CallsPerLook = 32;

    void Look(uint64_t framesDone);
    std::vector<std::string> Fields(uint64_t framesDone,
                                    std::chrono::steady_clock::time_point now) const;

    bool enabled_;
    bool shown_ = false;
    uint64_t totalFrames_;
    uint32_t calls_ = 0;
    int width_ = 0;  // the terminal's columns
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point lastDrawn_;
};

}  // namespace qor
