// The keys xmplay takes on a terminal in raw mode, decoded from the bytes the terminal sends
// (the arrows come as escape sequences).
#pragma once

#include <cstddef>
#include <cstdint>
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
    Text,     // the song's text: its title and instrument names
    List,     // the list of files
    Suspend,  // Ctrl-Z: stop the program as the shell's job control does
    Quit,
};

// Decodes byte by byte, so the commands never depend on how the bytes are split between
// calls: an escape sequence cut off at the end of one call is completed by the next.
class KeyDecoder {
public:
    // Appends the commands of bytes, in order. Unknown keys are skipped; so is a control
    // sequence longer than a key's, whole, up to its final byte; a control character other
    // than escape inside a sequence ends it and counts as itself (Ctrl-C always quits).
    void Decode(const char* bytes, size_t count, std::vector<KeyCommand>& commands);

private:
    enum class State : uint8_t {
        Ground,    // between keys
        Escape,    // after ESC
        Sequence,  // after ESC [, before the final byte
        Dropping,  // in a sequence too long for a key, before its final byte
        Single,    // after ESC O: the next byte is the key
    };

    void Take(char byte, std::vector<KeyCommand>& commands);

    State state_ = State::Ground;
    size_t length_ = 0;  // bytes of the sequence so far
};

}  // namespace qor
