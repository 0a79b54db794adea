/*
 * Composes the status line and the key help as plain strings; printing them is left to the caller.
 * PlacePass fills in the pass position of a StatusView, and StatusText then turns the view into
 * text, dropping fields from the end until the rest fits. StatusLine wraps that text in the
 * control codes that redraw it in place.
 */
#include "tools/xmplay/status_line.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "tools/xmplay/safe_text.h"

namespace qor {
namespace {

constexpr uint64_t FrameRate = 44100;
// The title is cut to this many columns before the fields after it are left out.
constexpr size_t ShortestTitle = 8;

std::string Flags(const StatusView& view) {
    std::string flags;
    if (view.paused) flags += " [paused]";
    if (view.muted) flags += " [muted]";
    return flags;
}

// The fields after the title, each shown whole or not at all, the last left out first.
std::vector<std::string> Fields(const StatusView& view) {
    std::vector<std::string> fields;
    const std::string length = view.passFrames != 0 ? FormatTime(view.passFrames) : "?";
    fields.push_back("  " + FormatTime(view.passFrame) + " / " + length);
    if (view.passes != 1) {
        // Widened to 64 bits before adding 1, so the largest count doesn't wrap to 0.
        std::string pass = "  pass " + std::to_string(uint64_t{view.passesEnded} + 1);
        if (view.passes != 0) pass += "/" + std::to_string(view.passes);
        fields.push_back(pass);
    }
    fields.push_back("  order " + std::to_string(int64_t{view.order} + 1) + "/" +
                     std::to_string(view.orderCount) + " row " + std::to_string(view.row));
    fields.push_back("  speed " + std::to_string(view.speed) + " bpm " + std::to_string(view.bpm));
    fields.push_back("  voices " + std::to_string(view.voices));
    return fields;
}

// Bytes serve as columns here because the fields are pure ASCII; the title needs TextColumns
// instead.
size_t Columns(const std::vector<std::string>& fields) {
    size_t columns = 0;
    for (const std::string& field : fields) columns += field.size();
    return columns;
}

}  // namespace

void PlacePass(uint64_t firstFrames, uint64_t laterFrames, uint64_t songFrame, uint32_t passesEnded,
               StatusView& view) {
    view.passFrame = songFrame;
    view.passFrames = firstFrames;
    // In the first pass the values just set are right. With its length unknown, no later start can
    // be worked out, so the position stays counted from the song's start.
    if (firstFrames == 0 || passesEnded == 0) return;
    view.passFrames = laterFrames;
    if (laterFrames == 0) return;
    // With a first pass of 1000 frames, later ones of 600 and 3 passes ended, the fourth starts at
    // 1000 + 2 * 600 = 2200, so song frame 2500 is shown as 300. The clamp covers a songFrame and
    // passesEnded that don't quite agree.
    const uint64_t start = firstFrames + uint64_t{passesEnded - 1} * laterFrames;
    view.passFrame = std::min(songFrame > start ? songFrame - start : 0, laterFrames);
}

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
    const std::string title = SafeText(view.title);
    const size_t titleColumns = TextColumns(title);
    const std::string flags = Flags(view);
    std::vector<std::string> fields = Fields(view);
    const auto needed = [&](size_t titleShown) {
        return head.size() + titleShown + Columns(fields) + flags.size();
    };
    // A title shorter than 8 columns reserves just its own width, so it doesn't push fields out
    // needlessly.
    while (!fields.empty() && needed(std::min(titleColumns, ShortestTitle)) > room)
        fields.pop_back();
    std::string line = head;
    // This test also keeps the subtraction below from wrapping around.
    if (needed(0) <= room) {
        std::string shown = CutText(title, room - needed(0));
        // Blanks at the cut would widen the gap before the next field; a title cut to blanks alone
        // becomes empty.
        if (shown.size() < title.size()) shown.erase(shown.find_last_not_of(' ') + 1);
        line += shown;
    } else {
        // Reached only with all fields already dropped, so the line stays empty.
        line.clear();
    }
    for (const std::string& field : fields) line += field;
    // Too narrow even for the file's number: the flags alone, when they fit.
    if (line.empty() && flags.size() <= room + 1) return flags.substr(flags.empty() ? 0 : 1);
    return line.empty() ? std::string() : line + flags;
}

std::string KeyHelpLine(int width) {
    static constexpr const char* Entries[] = {
        "space/p pause", "m mute", "left/right 10 s", "down/up 60 s", "n next",
        "b previous",    "i text", "l list",          "q quit",
    };
    const size_t room = width > 1 ? static_cast<size_t>(width - 1) : 0;
    std::string line = "keys:";
    if (line.size() > room) return {};
    for (const char* entry : Entries) {
        // A length of 5 means that the line is still just "keys:".
        const std::string next = (line.size() == 5 ? " " : "  ") + std::string(entry);
        if (line.size() + next.size() > room) break;
        line += next;
    }
    return line;
}

// Erasing after the text removes what a longer earlier line left behind.
std::string StatusLine(const std::string& text) {
    return "\r" + text + "\x1b[K";
}

const char* ClearStatusLine() {
    return "\r\x1b[K";
}

}  // namespace qor
