// The keys xmplay takes on a terminal in raw mode, decoded from the bytes the terminal sends
// (the arrows come as escape sequences).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace qor {

enum class KeyCommand {
    Pause,  // pause or resume
    Mute,   // mute or unmute
    Back10,
    Forward10,
    Back60,
    Forward60,
    Next,
    Previous,
    Help,
    Text,  // the song's text: its title and instrument names
    List,  // the list of files
    Quit,
};

class KeyDecoder {
public:
    // Appends the commands of bytes, in order. Unknown keys are skipped; an escape sequence
    // cut off at the end is completed by the next call.
    void Decode(const char* bytes, size_t count, std::vector<KeyCommand>& commands);

private:
    std::string pending_;  // the start of an escape sequence
};

}  // namespace qor
