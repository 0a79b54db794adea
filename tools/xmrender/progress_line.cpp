/*
 * Keeps one status line on standard error by overwriting it in place. Calls that Update lets
 * through reach Look, which checks the clock, refreshes the width after a resize, and prints what
 * Fit keeps of the texts from Fields. Look sets shown_ when it has drawn, and Clear erases the
 * line only then, so a short or redirected render prints nothing here.
 */
#include "tools/xmrender/progress_line.h"

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tools/xmrender/module_facts.h"
#include "tools/xmrender/terminal_width.h"

namespace qor {

namespace {

constexpr auto QuietStart = std::chrono::seconds(1);
constexpr auto RedrawEvery = std::chrono::milliseconds(250);

// The fields in the order they are dropped from the end; each is shown whole or not at all,
// in width - 1 columns so that the line never wraps.
std::string Fit(const std::vector<std::string>& fields, int width) {
    // A width of 80 leaves 79 columns; a width of 1 or less leaves none, and the line stays empty.
    const size_t room = width > 1 ? static_cast<size_t>(width - 1) : 0;
    std::string line;
    for (const std::string& field : fields) {
        if (line.size() + field.size() > room) break;
        line += field;
    }
    return line;
}

}  // namespace

ProgressLine::ProgressLine(bool terminal, uint64_t totalFrames)
    : enabled_(terminal),
      totalFrames_(totalFrames),
      start_(std::chrono::steady_clock::now()),
      lastDrawn_(start_) {
    if (!enabled_) return;
    WatchTerminalResizes();
    width_ = StandardErrorColumns();
}

bool ProgressLine::StandardErrorIsTerminal() {
    return ::isatty(STDERR_FILENO) == 1;
}

std::vector<std::string> ProgressLine::Fields(uint64_t framesDone,
                                              std::chrono::steady_clock::time_point now) const {
    // Both values are divisors below, framesDone through done.
    if (totalFrames_ == 0 || framesDone == 0)
        return {"xmrender: ", FormatDuration(framesDone) + " rendered"};
    const double done = static_cast<double>(framesDone) / static_cast<double>(totalFrames_);
    const double elapsed = std::chrono::duration<double>(now - start_).count();
    char percent[16];
    std::snprintf(percent, sizeof percent, "%3.0f%%", 100.0 * done);
    char left[48];
    // Assumes the pace so far holds: 10 s elapsed at a quarter done gives 10 * 0.75 / 0.25 = 30 s.
    std::snprintf(left, sizeof left, "  about %.0f s left", elapsed * (1.0 - done) / done);
    return {"xmrender: ", percent,
            "  " + FormatDuration(framesDone) + " of " + FormatDuration(totalFrames_), left};
}

void ProgressLine::Look(uint64_t framesDone) {
    const auto now = std::chrono::steady_clock::now();
    // lastDrawn_ starts equal to start_, so the first drawing waits for QuietStart alone.
    if (now - start_ < QuietStart || now - lastDrawn_ < RedrawEvery) return;
    lastDrawn_ = now;
    if (TakeTerminalResize()) width_ = StandardErrorColumns();
    // The closing escape erases to the end of the line, removing the tail of a longer earlier
    // text.
    const std::string line = "\r" + Fit(Fields(framesDone, now), width_) + "\033[K";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
    shown_ = true;
}

void ProgressLine::Clear() {
    if (!shown_) return;
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
    shown_ = false;
}

}  // namespace qor
