// xmrender: module information, a tick trace of the sequencer, or a render to WAV.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tools/xmrender/modes.h"

namespace {

constexpr const char* Usage =
    "usage: xmrender --info (FILE | --resource ID)\n"
    "       xmrender --trace (FILE | --resource ID) [--ticks N]\n"
    "       xmrender (FILE | --resource ID) -o OUT.wav [--seconds S | --frames N]\n";

enum class Mode { Render, Info, Trace };

struct Arguments {
    Mode mode = Mode::Render;
    qor::ModuleOrigin origin;
    bool haveOrigin = false;
    std::string output;
    uint64_t ticks = 1000;
    uint64_t frames = 60ull * 44100;
    bool haveLength = false;
};

bool ParseCount(const char* text, uint64_t max, uint64_t& value) {
    if (text == nullptr || *text < '0' || *text > '9') return false;
    char* end = nullptr;
    unsigned long long parsed = std::strtoull(text, &end, 10);
    if (*end != '\0' || parsed > max) return false;
    value = parsed;
    return true;
}

bool ParseSeconds(const char* text, uint64_t& frames) {
    if (text == nullptr || *text < '0' || *text > '9') return false;
    char* end = nullptr;
    double seconds = std::strtod(text, &end);
    if (*end != '\0' || !(seconds >= 0) || seconds > 1e7) return false;
    frames = static_cast<uint64_t>(seconds * 44100.0 + 0.5);
    return true;
}

bool SetOrigin(Arguments& args, const char* path) {
    if (args.haveOrigin || path == nullptr) return false;
    args.origin.path = path;
    args.haveOrigin = true;
    return true;
}

bool ParseOption(Arguments& args, std::string_view option, const char* value, int& i) {
    uint64_t number = 0;
    if (option == "--resource") {
        if (args.haveOrigin || !ParseCount(value, 0xFFFFFFFFu, number)) return false;
        args.origin.resource = true;
        args.origin.resourceIdentifier = static_cast<uint32_t>(number);
        args.haveOrigin = true;
    } else if (option == "-o") {
        if (value == nullptr || !args.output.empty()) return false;
        args.output = value;
    } else if (option == "--ticks") {
        if (!ParseCount(value, 1ull << 40, args.ticks)) return false;
    } else if (option == "--frames") {
        if (args.haveLength || !ParseCount(value, 1ull << 40, args.frames)) return false;
        args.haveLength = true;
    } else if (option == "--seconds") {
        if (args.haveLength || !ParseSeconds(value, args.frames)) return false;
        args.haveLength = true;
    } else {
        return false;
    }
    ++i;
    return true;
}

bool Parse(int argc, char** argv, Arguments& args) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        const char* next = i + 1 < argc ? argv[i + 1] : nullptr;
        if (arg == "--info" || arg == "--trace") {
            if (args.mode != Mode::Render) return false;
            args.mode = arg == "--info" ? Mode::Info : Mode::Trace;
        } else if (arg.size() > 1 && arg[0] == '-') {
            if (!ParseOption(args, arg, next, i)) return false;
        } else if (!SetOrigin(args, argv[i])) {
            return false;
        }
    }
    if (!args.haveOrigin) return false;
    if (args.mode == Mode::Render) return !args.output.empty();
    return args.output.empty() && !args.haveLength;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string_view(argv[1]) == "--help") {
        std::fputs(Usage, stdout);
        return 0;
    }
    Arguments args;
    if (!Parse(argc, argv, args)) {
        std::fputs(Usage, stderr);
        return 2;
    }
    switch (args.mode) {
        case Mode::Info:
            return qor::PrintInfo(args.origin);
        case Mode::Trace:
            return qor::PrintTrace(args.origin, args.ticks);
        case Mode::Render:
            break;
    }
    return qor::RenderWav({args.origin, args.output, args.frames});
}
