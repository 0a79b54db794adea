#include "tools/xmplay/keys.h"

namespace qor {
namespace {

constexpr char Escape = 0x1B;
constexpr char CtrlC = 0x03;
// An escape sequence longer than this is no key: it is dropped.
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

// How far an escape sequence at the start of text goes: 0 when it is not finished yet.
// ESC [ parameters final and ESC O final; ESC with anything else is the escape alone.
size_t SequenceLength(const std::string& text) {
    if (text.size() < 2) return 0;
    if (text[1] == 'O') return text.size() < 3 ? 0 : 3;
    if (text[1] != '[') return 1;
    for (size_t i = 2; i < text.size(); ++i) {
        if (text[i] >= 0x40 && text[i] <= 0x7E) return i + 1;
    }
    return 0;
}

}  // namespace

void KeyDecoder::Decode(const char* bytes, size_t count, std::vector<KeyCommand>& commands) {
    pending_.append(bytes, count);
    size_t start = 0;
    while (start < pending_.size()) {
        if (pending_[start] != Escape) {
            PlainKey(pending_[start], commands);
            ++start;
            continue;
        }
        size_t length = SequenceLength(pending_.substr(start));
        if (length == 0 && pending_.size() - start <= SequenceLimit) break;
        if (length == 0) length = 1;
        if (length > 1) ArrowKey(pending_[start + length - 1], commands);
        start += length;
    }
    pending_.erase(0, start);
}

}  // namespace qor
