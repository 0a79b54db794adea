/*
 * Formats the player's state as one line of text and supplies the control codes that redraw or
 * erase it. StatusText puts a file counter and the title before the fields from Details and Flags,
 * then shortens the result to the width, measured in bytes. The functions keep no state and write
 * nothing themselves.
 */
#include "tools/xmplay/status_line.h"

#include <algorithm>
#include <cstdio>

namespace qor {
namespace {

constexpr uint64_t FrameRate = 44100;
// The shortest a title is cut to before the other fields are dropped from the end.
constexpr size_t ShortestTitle = 8;

std::string Flags(const StatusView& view) {
    std::string flags;
    if (view.paused) flags += " [paused]";
    if (view.muted) flags += " [muted]";
    return flags;
}

std::string Details(const StatusView& view) {
    std::string length = view.passFrames != 0 ? FormatTime(view.passFrames) : "?";
    std::string pass;
    // A single pass shows no pass field. With passes 3 and one ended this gives "pass 2/3"; with
    // passes 0 just "pass 2".
    if (view.passes != 1) {
        pass = "  pass " + std::to_string(view.passesEnded + 1);
        if (view.passes != 0) pass += "/" + std::to_string(view.passes);
    }
    char text[160];
    std::snprintf(text, sizeof text, "  %s / %s%s  order %d/%d row %d  speed %d bpm %d  voices %d",
                  FormatTime(view.songFrame).c_str(), length.c_str(), pass.c_str(), view.order,
                  view.orderCount, view.row, view.speed, view.bpm, view.voices);
    return text;
}

}  // namespace

std::string FormatTime(uint64_t frames) {
    // 1865430 frames make 423 tenths, shown as 0:42.3.
    const uint64_t tenths = frames * 10 / FrameRate;
    char text[32];
    std::snprintf(text, sizeof text, "%llu:%02llu.%llu",
                  static_cast<unsigned long long>(tenths / 600),
                  static_cast<unsigned long long>(tenths / 10 % 60),
                  static_cast<unsigned long long>(tenths % 10));
    return text;
}

std::string StatusText(const StatusView& view, int width) {
    const size_t room = width > 1 ? static_cast<size_t>(width - 1) : 0;
    const std::string head =
        std::to_string(view.fileNumber) + "/" + std::to_string(view.fileCount) + " ";
    const std::string tail = Details(view) + Flags(view);
    std::string title = view.title;
    if (head.size() + title.size() + tail.size() > room) {
        // The sizes are unsigned, so the comparison must come before the subtraction or a narrow
        // line would wrap to a huge value.
        const size_t left = room > head.size() + tail.size() ? room - head.size() - tail.size() : 0;
        // Never lengthens the title: left is below its size here, and the minimum is capped by
        // that size.
        title.resize(std::max(left, std::min(ShortestTitle, title.size())));
    }
    std::string text = head + title + tail;
    if (text.size() > room) {
        // Too narrow for it all: the flags matter most, then the start of the line.
        const std::string flags = Flags(view);
        const size_t keep = room > flags.size() ? room - flags.size() : 0;
        text = text.substr(0, keep) + flags.substr(0, room - keep);
    }
    return text;
}

std::string StatusLine(const std::string& text) {
    return "\r" + text + "\x1b[K";
}

const char* ClearStatusLine() {
    return "\r\x1b[K";
}

}  // namespace qor
