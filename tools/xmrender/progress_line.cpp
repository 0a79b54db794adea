/*
 * Look draws at most one line per interval, and each drawing starts with a carriage return to
 * cover the one before. shown_ links it to Clear, which erases only what was drawn, so a short or
 * redirected render leaves no control characters behind.
 */
#include "tools/xmrender/progress_line.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "tools/xmrender/module_facts.h"

namespace qor {

namespace {

constexpr auto QuietStart = std::chrono::seconds(1);
constexpr auto RedrawEvery = std::chrono::milliseconds(250);

}  // namespace

// lastDrawn_ copies start_, which relies on start_ being declared before it.
ProgressLine::ProgressLine(bool terminal, uint64_t totalFrames)
    : enabled_(terminal),
      totalFrames_(totalFrames),
      start_(std::chrono::steady_clock::now()),
      lastDrawn_(start_) {}

bool ProgressLine::StandardErrorIsTerminal() {
    return ::isatty(STDERR_FILENO) == 1;
}

void ProgressLine::Look(uint64_t framesDone) {
    const auto now = std::chrono::steady_clock::now();
    if (now - start_ < QuietStart || now - lastDrawn_ < RedrawEvery) return;
    lastDrawn_ = now;
    std::string line = "\rxmrender: ";
    // The time left is divided by the part done, so both counts must be above 0.
    if (totalFrames_ > 0 && framesDone > 0) {
        const double done = static_cast<double>(framesDone) / static_cast<double>(totalFrames_);
        const double elapsed = std::chrono::duration<double>(now - start_).count();
        // Assumes a steady pace: a quarter done after 10 s leaves 10 * 0.75 / 0.25 = 30 s.
        const double left = elapsed * (1.0 - done) / done;
        char text[96];
        std::snprintf(text, sizeof text, "%3.0f%%  %s of %s  about %.0f s left", 100.0 * done,
                      FormatDuration(framesDone).c_str(), FormatDuration(totalFrames_).c_str(),
                      left);
        line += text;
    } else {
        line += FormatDuration(framesDone) + " rendered";
    }
    // Erases what a longer earlier line left to the right.
    line += "\033[K";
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
