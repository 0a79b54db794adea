/*
 * Turns the command line into an Options record in one pass from left to right, ending at the
 * first fault. ParseArguments runs a Reader, whose Read hands arguments to ReadOne; options with a
 * value go on to ReadValueOption, which also consumes the argument after them. Faults visible on
 * the spot, such as a second module or a malformed number, are reported there, while rules about
 * combinations wait for Check after the last argument, so a mode may come before or after the
 * options it governs. A false return travels up unchanged, with the message already stored by
 * Fail.
 */
#include "tools/xmrender/arguments.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace qor {

const char* const ShortUsage =
    "usage: xmrender (FILE | --resource ID) -o OUT [--loops N | --seconds S | --frames N]\n"
    "                [--fade S] [--format wav|flac|raw] [--strict]\n"
    "       xmrender --info [--json] (FILE | --resource ID)\n"
    "       xmrender --trace (FILE | --resource ID) [--ticks N]\n"
    "       xmrender -h | --help | --version\n";

const char* const FullHelp =
    "usage: xmrender (FILE | --resource ID) -o OUT [--loops N | --seconds S | --frames N]\n"
    "                [--fade S] [--format wav|flac|raw] [--strict]\n"
    "       xmrender --info [--json] (FILE | --resource ID)\n"
    "       xmrender --trace (FILE | --resource ID) [--ticks N]\n"
    "\n"
    "Renders an XM module to 44,100 Hz 16-bit stereo audio, exactly as the player plays it:\n"
    "one pass of the song by default, stopping where the song would start over.\n"
    "\n"
    "  -o OUT           the file to write; - for standard output. It is written under a\n"
    "                   hidden temporary name beside OUT and takes its name only when\n"
    "                   complete; devices and pipes are written directly\n"
    "  --format F       wav, flac (lossless) or raw (little-endian PCM, no header); by\n"
    "                   default from OUT's extension (.flac, .raw, else WAV)\n"
    "  --loops N        N passes of the song, with the song's own restart between them\n"
    "  --seconds S      exactly S seconds, the song looping as often as needed\n"
    "  --frames N       exactly N frames, the song looping as often as needed\n"
    "  --fade S         fade linearly to silence over the last S seconds\n"
    "  --strict         refuse a module whose file ends early instead of warning\n"
    "  --resource ID    the module embedded in this program as resource ID (999: the theme)\n"
    "  --info           what the module holds and one pass's length, one line each\n"
    "  --json           with --info: the same as one JSON object\n"
    "  --trace          the sequencer's state after every tick, without mixing\n"
    "  --ticks N        with --trace: how many ticks (1000 by default)\n"
    "  -h, --help       show this help and exit\n"
    "  --version        show the version and exit\n"
    "\n"
    "Exit status: 0 done, 1 the module or the output failed, 2 wrong arguments,\n"
    "128 + the signal's number when stopped by SIGINT, SIGTERM or SIGHUP.\n";

const char* const VersionText = "xmrender 0.4\n";

namespace {

// The limits themselves are still accepted. The longest time, 1e7 seconds, makes 441,000,000,000
// frames, which stays below the 2^40 (about 1.1e12) that --frames allows.
constexpr uint64_t FrameLimit = 1ull << 40;
constexpr uint64_t TickLimit = 1ull << 40;
constexpr uint32_t LoopLimit = 1u << 20;
constexpr double SecondsLimit = 1e7;
constexpr double FramesPerSecond = 44100.0;

// Reads the arguments one after the other into the options.
class Reader {
public:
    Reader(int argc, char** argv, Options& options, std::string& error)
        : argc_(argc), argv_(argv), options_(options), error_(error) {}

    bool Read();

private:
    bool ReadOne(std::string_view argument);
    bool ReadValueOption(std::string_view option);
    bool SetMode(Mode mode, std::string_view option);
    bool SetLength(std::string_view option, const char* value);
    bool Check();
    bool CheckRender();
    // Stores the message and returns false, so that a check can reject with a single return
    // statement.
    bool Fail(std::string message) {
        error_ = std::move(message);
        return false;
    }

    bool Count(std::string_view option, const char* text, uint64_t limit, uint64_t& value);
    bool Seconds(std::string_view option, const char* text, uint64_t& frames);

    int argc_;
    char** argv_;
    // Starts past argv[0], the program's name.
    int next_ = 1;
    Options& options_;
    std::string& error_;
    // The mode option as typed, for messages; empty means a render.
    std::string modeOption_;
    // Whichever of --frames, --seconds and --loops was given; the three exclude each other.
    std::string lengthOption_;
    std::string renderOnly_;  // the first option given that only a render takes
    // Needed because ticks has a default, so its value cannot tell whether --ticks was given.
    bool haveTicks_ = false;
};

// Help and version return at once without Check, so they need no module and ignore whatever
// follows them. A fault in an argument before them is still reported first.
bool Reader::Read() {
    while (next_ < argc_) {
        const std::string_view argument = argv_[next_++];
        if (argument == "-h" || argument == "--help") {
            options_.mode = Mode::Help;
            return true;
        }
        if (argument == "--version") {
            options_.mode = Mode::Version;
            return true;
        }
        if (!ReadOne(argument)) return false;
    }
    return Check();
}

bool Reader::ReadOne(std::string_view argument) {
    if (argument == "--info") return SetMode(Mode::Info, argument);
    if (argument == "--trace") return SetMode(Mode::Trace, argument);
    if (argument == "--json") {
        options_.json = true;
        return true;
    }
    if (argument == "--strict") {
        options_.strict = true;
        if (renderOnly_.empty()) renderOnly_ = argument;
        return true;
    }
    // A lone "-" is too short to count as an option and is taken as the module's path.
    if (argument.size() > 1 && argument[0] == '-') return ReadValueOption(argument);
    if (options_.haveOrigin) {
        return Fail("more than one module: " + options_.origin.Name() + " and " +
                    std::string(argument));
    }
    options_.origin.path = argument;
    options_.haveOrigin = true;
    return true;
}

bool Reader::ReadValueOption(std::string_view option) {
    static constexpr std::string_view Known[] = {"--resource", "-o",      "--ticks", "--frames",
                                                 "--seconds",  "--loops", "--fade",  "--format"};
    bool known = false;
    for (std::string_view name : Known) known = known || option == name;
    // Comes before the test for a value, so an unknown option at the end of the line is reported
    // as unknown and not as lacking a value.
    if (!known) return Fail("unknown option: " + std::string(option));
    if (next_ >= argc_) return Fail(std::string(option) + ": needs a value");
    // The value is taken as it stands, even with a dash in front, which is what lets "-o -" name
    // standard output.
    const char* value = argv_[next_++];
    const std::string name(option);
    // --resource fits each mode that loads a module and --ticks has its own test in Check; the
    // other options here belong to a render. Just the first is kept, as one is enough for the
    // message.
    if (option != "--resource" && option != "--ticks" && renderOnly_.empty()) renderOnly_ = name;
    uint64_t number = 0;
    if (option == "--resource") {
        // A path and a resource share haveOrigin, so giving two of either kind, or one of each,
        // fails in whichever order they come.
        if (options_.haveOrigin) {
            return Fail("more than one module: " + options_.origin.Name() + " and --resource " +
                        value);
        }
        if (!Count(option, value, 0xFFFFFFFFu, number)) return false;
        options_.origin.resource = true;
        options_.origin.resourceIdentifier = static_cast<uint32_t>(number);
        options_.haveOrigin = true;
    } else if (option == "-o") {
        if (!options_.output.empty()) return Fail("-o: give only one output");
        // An empty output means that -o was not given, both in the test above and in CheckRender,
        // so an empty name must not get through.
        if (*value == '\0') return Fail("-o: an empty name");
        options_.output = value;
    } else if (option == "--ticks") {
        haveTicks_ = true;
        return Count(option, value, TickLimit, options_.ticks);
    } else if (option == "--frames" || option == "--seconds") {
        return SetLength(option, value);
    } else if (option == "--loops") {
        // Refuses a second --loops as well, since the first one has set lengthOption_.
        if (!lengthOption_.empty()) return Fail(lengthOption_ + " and --loops: give only one");
        if (!Count(option, value, LoopLimit, number)) return false;
        if (number == 0) return Fail("--loops: must be 1 or more: " + std::string(value));
        options_.loops = static_cast<uint32_t>(number);
        options_.haveLoops = true;
        lengthOption_ = name;
    } else if (option == "--fade") {
        return Seconds(option, value, options_.fadeFrames);
    } else {
        // Just --format is left here, because names outside Known were turned away above.
        const std::string_view format = value;
        if (format == "wav") {
            options_.format = AudioFormat::Wav;
        } else if (format == "flac") {
            options_.format = AudioFormat::Flac;
        } else if (format == "raw") {
            options_.format = AudioFormat::Raw;
        } else {
            return Fail("--format: not wav, flac or raw: " + std::string(format));
        }
        options_.haveFormat = true;
    }
    return true;
}

// Repeating the same mode is accepted; "--info --trace" fails with both names in the message.
bool Reader::SetMode(Mode mode, std::string_view option) {
    if (!modeOption_.empty() && modeOption_ != option)
        return Fail(modeOption_ + " and " + std::string(option) + ": give only one");
    options_.mode = mode;
    modeOption_ = option;
    return true;
}

// Unlike a mode, a length may not even be repeated with the same option. Both units end up in
// frames: "--seconds 2.5" stores 110250, the same as "--frames 110250".
bool Reader::SetLength(std::string_view option, const char* value) {
    if (!lengthOption_.empty()) {
        return Fail(lengthOption_ + " and " + std::string(option) + ": give only one");
    }
    lengthOption_ = option;
    options_.haveFrames = true;
    if (option == "--frames") return Count(option, value, FrameLimit, options_.frames);
    return Seconds(option, value, options_.frames);
}

bool Reader::Check() {
    if (!options_.haveOrigin) return Fail("missing the module (FILE or --resource ID)");
    if (options_.json && options_.mode != Mode::Info) return Fail("--json: only with --info");
    if (haveTicks_ && options_.mode != Mode::Trace) return Fail("--ticks: only with --trace");
    if (options_.mode == Mode::Render) return CheckRender();
    // modeOption_ is set here: help and version never get this far, and the remaining modes are
    // chosen through SetMode.
    if (!renderOnly_.empty())
        return Fail(renderOnly_ + ": only for a render, not with " + modeOption_);
    return true;
}

bool Reader::CheckRender() {
    if (options_.output.empty()) return Fail("missing -o OUT");
    // The name decides when --format is absent, so "-o a.flac --format wav" writes WAV.
    if (!options_.haveFormat) options_.format = FormatOfName(options_.output);
    return true;
}

bool Reader::Count(std::string_view option, const char* text, uint64_t limit, uint64_t& value) {
    const std::string name(option);
    // strtoull would skip leading blanks and accept a sign, turning "-1" into a huge number, so
    // the first character must be a digit. This also refuses an empty text.
    if (*text < '0' || *text > '9') return Fail(name + ": not a whole number: " + text);
    char* end = nullptr;
    // strtoull sets errno on overflow but does not clear it on success, so an older ERANGE would
    // make a good number look too large.
    errno = 0;
    const unsigned long long parsed = std::strtoull(text, &end, 10);
    if (*end != '\0') return Fail(name + ": not a whole number: " + text);
    if (errno == ERANGE || parsed > limit) return Fail(name + ": too large: " + text);
    // Stored after the checks have passed, so a refused number leaves the caller's value as it
    // was.
    value = parsed;
    return true;
}

bool Reader::Seconds(std::string_view option, const char* text, uint64_t& frames) {
    const std::string name(option);
    if (*text == '-') return Fail(name + ": must not be negative: " + text);
    // Keeps out the blanks, plus sign, "inf" and "nan" that strtod would take, while still
    // allowing ".5".
    const bool digitFirst = (*text >= '0' && *text <= '9') || *text == '.';
    char* end = nullptr;
    const double seconds = digitFirst ? std::strtod(text, &end) : NAN;
    // The order matters: end is still null when strtod was not called, so digitFirst has to be
    // tested before end is read. A number beyond the range of double, such as "1e999", comes back
    // infinite and is refused here.
    if (!digitFirst || *end != '\0' || !std::isfinite(seconds))
        return Fail(name + ": not a number: " + text);
    if (seconds > SecondsLimit) return Fail(name + ": too large: " + text);
    // Rounds to the nearest frame, because a product that lands just under a whole number would
    // lose a frame if it were cut off.
    frames = static_cast<uint64_t>(std::llround(seconds * FramesPerSecond));
    return true;
}

}  // namespace

AudioFormat FormatOfName(const std::string& path) {
    const size_t dot = path.rfind('.');
    const size_t slash = path.rfind('/');
    // A dot before the last slash belongs to a folder, so "mix.flac/out" has no extension and
    // gives WAV, as does "-".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return AudioFormat::Wav;
    std::string extension = path.substr(dot + 1);
    // Lowers ASCII letters alone, independent of the locale, so "OUT.FLAC" is FLAC too.
    for (char& c : extension) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (extension == "flac") return AudioFormat::Flac;
    if (extension == "raw") return AudioFormat::Raw;
    return AudioFormat::Wav;
}

// After a failure the options may already hold values from the arguments before the fault.
bool ParseArguments(int argc, char** argv, Options& options, std::string& error) {
    return Reader(argc, argv, options, error).Read();
}

}  // namespace qor
