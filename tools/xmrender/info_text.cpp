// xmrender --info's two forms of a module's facts.
#include "tools/xmrender/info_text.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "tools/xmrender/json_text.h"

namespace qor {

namespace {

// Appends one printf-formatted line.
void AddLine(std::string& text, const char* format, ...) {
    char line[512];
    va_list arguments;
    va_start(arguments, format);
    const int length = std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    // vsnprintf returns the length the whole line needs, not what fitted: for a 600-byte line it
    // returns 600 while the buffer holds 511 characters and the terminator, so the count is capped
    // at 511. A negative result, a formatting error, appends nothing.
    if (length > 0)
        text.append(line, std::min<size_t>(static_cast<size_t>(length), sizeof line - 1));
}

}  // namespace

std::string InfoText(const ModuleFacts& facts) {
    std::string text;
    AddLine(text, "title: %s\n", facts.title.c_str());
    AddLine(text, "tracker: %s\n", facts.trackerName.c_str());
    AddLine(text, "channels: %d\n", facts.channels);
    AddLine(text, "stored channels: %d\n", facts.storedChannels);
    AddLine(text, "song length: %d\n", facts.songLength);
    AddLine(text, "restart: %d\n", facts.restart);
    AddLine(text, "patterns: %d stored, %d slots\n", facts.storedPatterns, facts.patternSlots);
    AddLine(text, "instruments: %zu\n", facts.instruments.size());
    AddLine(text, "samples: %d\n", facts.samples);
    AddLine(text, "frequency table: %s\n", facts.linear ? "linear" : "amiga");
    // The text form labels the speed field "tempo"; InfoJson writes the same value under "speed",
    // so the two forms do not share all their keys.
    AddLine(text, "tempo: %d\n", facts.speed);
    AddLine(text, "bpm: %d\n", facts.bpm);
    // passFrames is 0 for an endless song, so without this test the length would read 00:00.000.
    if (facts.endless) {
        AddLine(text, "length: %s (the song may never end)\n", EndlessLength().c_str());
    } else {
        AddLine(text, "length: %s (%llu frames)\n", FormatDuration(facts.passFrames).c_str(),
                static_cast<unsigned long long>(facts.passFrames));
    }
    AddLine(text, "complete: %s\n", facts.complete ? "yes" : "no, the file ends early");
    if (!facts.complete) AddLine(text, "cut: %s\n", facts.cut.c_str());
    for (size_t i = 0; i < facts.instruments.size(); ++i) {
        const InstrumentFacts& instrument = facts.instruments[i];
        // Instruments are numbered from 1, so index 0 prints as "instrument 1". The name comes
        // last because it is free text and may be empty.
        AddLine(text, "instrument %zu: %d sample%s, %s\n", i + 1, instrument.samples,
                instrument.samples == 1 ? "" : "s", instrument.name.c_str());
    }
    return text;
}

// Text quotes and escapes its value, and the Number overload follows the field's type: int for the
// header values, uint64_t for passFrames.
std::string InfoJson(const std::string& file, const ModuleFacts& facts) {
    JsonObject object;
    object.Text("file", file);
    object.Text("title", facts.title);
    object.Text("tracker", facts.trackerName);
    object.Number("channels", facts.channels);
    object.Number("stored_channels", facts.storedChannels);
    object.Number("song_length", facts.songLength);
    object.Number("restart", facts.restart);
    object.Number("stored_patterns", facts.storedPatterns);
    object.Number("pattern_slots", facts.patternSlots);
    object.Number("samples", facts.samples);
    object.Text("frequency_table", facts.linear ? "linear" : "amiga");
    object.Number("speed", facts.speed);
    object.Number("bpm", facts.bpm);
    if (facts.endless) {
        // Both length keys stay present with a null value, so a reader finds the same keys for
        // endless songs. Raw is needed because Text would write the string "null".
        object.Raw("length_frames", "null");
        object.Raw("length", "null");
    } else {
        object.Number("length_frames", facts.passFrames);
        object.Text("length", FormatDuration(facts.passFrames));
    }
    object.Boolean("endless", facts.endless);
    object.Boolean("complete", facts.complete);
    // Unlike the lengths, this key is left out altogether when the module is complete.
    if (!facts.complete) object.Text("cut", facts.cut);
    // The array is built as separate text and inserted once closed; with no instruments it becomes
    // [].
    JsonArray instruments;
    for (const InstrumentFacts& instrument : facts.instruments) {
        JsonObject entry;
        entry.Text("name", instrument.name);
        entry.Number("samples", instrument.samples);
        instruments.Add(entry.Close());
    }
    object.Raw("instruments", instruments.Close());
    return object.Close() + "\n";
}

}  // namespace qor
