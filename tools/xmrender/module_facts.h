// What xmrender tells about a module: its texts, its header values, its instruments and the
// length of one pass of the song.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "qorxm.h"

namespace qor {

struct InstrumentFacts {
    std::string name;  // UTF-8
    int samples = 0;
};

struct ModuleFacts {
    std::string title;        // UTF-8
    std::string trackerName;  // UTF-8
    int channels = 0;
    int storedChannels = 0;
    int songLength = 0;
    int restart = 0;
    int storedPatterns = 0;
    int patternSlots = 0;
    int samples = 0;
    bool linear = false;
    int speed = 0;  // ticks per row at the start
    int bpm = 0;
    uint64_t passFrames = 0;  // 0 when endless
    bool endless = false;     // one pass lasts longer than the library measures: it may never end
    bool complete = true;
    std::string cut;  // where the file ends early; empty when complete
    std::vector<InstrumentFacts> instruments;
};

// Gathers the facts of the handle's module, one pass measured on the side at 44,100 Hz (play
// does not move); false with error set when the measure cannot be made.
bool GatherFacts(qorxm_player& player, ModuleFacts& facts, std::string& error);

// A length in frames as minutes, seconds and milliseconds: "03:35.040".
std::string FormatDuration(uint64_t frames);

// What a pass's length is called where it is endless: "longer than 24 h".
std::string EndlessLength();

}  // namespace qor
