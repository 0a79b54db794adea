/*
 * Turns a byte stream into key commands with a small state machine. Decode feeds Take one byte at
 * a time, and the state and sequence length survive between calls, so a sequence may arrive in
 * pieces. In the ground state a byte goes to PlainKey; after ESC [ or ESC O the deciding byte goes
 * to ArrowKey. Bytes that neither function knows add no command.
 */
#include "tools/xmplay/keys.h"

namespace qor {
namespace {

constexpr char Escape = 0x1B;
constexpr char CtrlC = 0x03;
constexpr char CtrlZ = 0x1A;
// A control sequence that reaches this length is no key: it is dropped up to its end.
constexpr size_t SequenceLimit = 16;

bool PlainKey(char key, std::vector<KeyCommand>& commands) {
    switch (key) {
        case ' ':
        case 'p':
        case 'P':
            commands.push_back(KeyCommand::Pause);
            return true;
        case 'm':
        case 'M':
            commands.push_back(KeyCommand::Mute);
            return true;
        case 'n':
        case 'N':
            commands.push_back(KeyCommand::Next);
            return true;
        case 'b':
        case 'B':
            commands.push_back(KeyCommand::Previous);
            return true;
        case 'h':
        case 'H':
        case '?':
            commands.push_back(KeyCommand::Help);
            return true;
        case 'i':
        case 'I':
            commands.push_back(KeyCommand::Text);
            return true;
        case 'l':
        case 'L':
            commands.push_back(KeyCommand::List);
            return true;
        case CtrlZ:
            commands.push_back(KeyCommand::Suspend);
            return true;
        case 'q':
        case 'Q':
        case CtrlC:
            commands.push_back(KeyCommand::Quit);
            return true;
        default:
            return false;
    }
}

void ArrowKey(char final, std::vector<KeyCommand>& commands) {
    switch (final) {
        case 'A':
            commands.push_back(KeyCommand::Forward60);
            break;
        case 'B':
            commands.push_back(KeyCommand::Back60);
            break;
        case 'C':
            commands.push_back(KeyCommand::Forward10);
            break;
        case 'D':
            commands.push_back(KeyCommand::Back10);
            break;
        default:
            break;
    }
}

// Parameter bytes such as digits and ';' lie below this range, so ESC [ 1 ; 5 A runs on to the A
// and then counts as the up arrow.
bool FinalByte(char byte) {
    return byte >= 0x40 && byte <= 0x7E;
}

// Without the cast, a byte from 0x80 up would be negative where char is signed and would pass for
// a control character.
bool ControlByte(char byte) {
    return static_cast<unsigned char>(byte) < 0x20;
}

}  // namespace

void KeyDecoder::Decode(const char* bytes, size_t count, std::vector<KeyCommand>& commands) {
    for (size_t i = 0; i < count; ++i) Take(bytes[i], commands);
}

void KeyDecoder::Take(char byte, std::vector<KeyCommand>& commands) {
    const bool inSequence = state_ == State::Sequence || state_ == State::Dropping;
    // The state changes before the switch, so the same byte is then handled as a plain key: ESC [
    // 1 followed by Ctrl-C gives Quit. Escape is left out because it starts a new sequence below.
    if (inSequence && ControlByte(byte) && byte != Escape) state_ = State::Ground;
    switch (state_) {
        case State::Ground:
            if (byte == Escape) {
                state_ = State::Escape;
            } else {
                PlainKey(byte, commands);
            }
            return;
        case State::Escape:
            // ESC followed by anything but [ or O is the escape key alone, then that byte.
            if (byte == '[' || byte == 'O') {
                state_ = byte == '[' ? State::Sequence : State::Single;
                // ESC and the byte after it are counted already, so the 14th further byte that is
                // not final brings the length to 16 and turns the sequence to Dropping.
                length_ = 2;
            } else if (byte != Escape) {
                state_ = State::Ground;
                PlainKey(byte, commands);
            }
            return;
        case State::Single:
            ArrowKey(byte, commands);
            state_ = State::Ground;
            return;
        case State::Sequence:
        case State::Dropping:
            if (byte == Escape) {
                state_ = State::Escape;
            } else if (FinalByte(byte)) {
                // The final byte of a dropped sequence is swallowed too; it must act neither as an
                // arrow nor as a letter key.
                if (state_ == State::Sequence) ArrowKey(byte, commands);
                state_ = State::Ground;
            } else if (++length_ >= SequenceLimit) {
                state_ = State::Dropping;
            }
            return;
    }
}

}  // namespace qor
