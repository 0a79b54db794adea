/*
 * Copies what a loaded player reports about its module into ModuleFacts, has one pass of the song
 * measured, and words lengths for output. FormatDuration serves finite lengths, and EndlessLength
 * takes its place when endless is set.
 */
#include "tools/xmrender/module_facts.h"

#include <cstdio>
#include <cstring>

namespace qor {

namespace {

constexpr uint64_t FramesPerSecond = 44100;
// The song time up to which the library measures a pass (a day).
constexpr int MeasuredHours = 24;

// Where the file ends early, from the library's warning ("the file ends early, WHERE").
std::string CutOf(const char* warning) {
    constexpr const char* Lead = "the file ends early, ";
    const size_t lead = std::strlen(Lead);
    // A warning without the expected lead is kept whole rather than dropped.
    return std::strncmp(warning, Lead, lead) == 0 ? warning + lead : warning;
}

}  // namespace

// Expects a fresh facts: instruments are appended to the list, not replaced. On failure everything
// but the length has already been filled in.
bool GatherFacts(qorxm_player& player, ModuleFacts& facts, std::string& error) {
    qorxm_facts song{};
    qorxm_get_loaded_facts(&player, &song);
    facts.title = song.title;
    facts.trackerName = song.tracker;
    facts.channels = song.channels;
    facts.storedChannels = song.stored_channels;
    facts.songLength = song.orders;
    facts.restart = song.restart_order;
    facts.storedPatterns = song.patterns;
    facts.patternSlots = qorxm_pattern_slots(&player);
    facts.samples = song.samples;
    facts.linear = song.linear_frequencies != 0;
    facts.speed = song.initial_speed;
    facts.bpm = song.initial_tempo;
    facts.complete = song.complete != 0;
    if (!facts.complete) facts.cut = CutOf(qorxm_warning(&player));
    for (int i = 0; i < song.instruments; ++i)
        facts.instruments.push_back(
            {qorxm_instrument_name(&player, i), qorxm_instrument_samples(&player, i)});
    uint64_t frames = 0;
    const int measured = qorxm_measure_passes(&player, 1, &frames);
    // Out of range is an answer here, not a failure: the pass outlasts what the library measures,
    // and the song is reported as endless.
    if (measured != QORXM_OK && measured != QORXM_ERROR_OUT_OF_RANGE) {
        error = qorxm_status_text(measured);
        return false;
    }
    facts.endless = measured == QORXM_ERROR_OUT_OF_RANGE;
    facts.passFrames = facts.endless ? 0 : frames;
    return true;
}

std::string FormatDuration(uint64_t frames) {
    // Adding half the divisor rounds to the nearest millisecond: 22 frames give 0, 23 give 1.
    // Rounding before the split lets it carry, so 44,099 frames print as 00:01.000. Minutes are
    // not wrapped into hours.
    const uint64_t milliseconds = (frames * 1000 + FramesPerSecond / 2) / FramesPerSecond;
    char text[40];
    std::snprintf(text, sizeof text, "%02llu:%02llu.%03llu",
                  static_cast<unsigned long long>(milliseconds / 60000),
                  static_cast<unsigned long long>(milliseconds / 1000 % 60),
                  static_cast<unsigned long long>(milliseconds % 1000));
    return text;
}

// MeasuredHours only words this text; it is not passed to the measuring call, so changing it does
// not move the limit.
std::string EndlessLength() {
    return "longer than " + std::to_string(MeasuredHours) + " h";
}

}  // namespace qor
