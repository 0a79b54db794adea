/*
 * Turns xmrender's command line into an Options record or one error message. ParseArguments runs a
 * Reader, which takes the options in the order given, then the operands, and last checks the
 * combinations. Errors that one option shows by itself, or against those before it, are found
 * while reading. Whatever depends on options that may still follow, such as the rate that turns
 * seconds into frames, waits in the Reader's fields for Check and CheckRender. The first failure
 * ends the reading, with the record possibly half filled.
 */
#include "tools/xmrender/arguments.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "options/option_reader.h"
#include "options/program_output.h"
#include "tools/common/value_readers.h"

namespace qor {

const char* const ShortUsage =
    "usage: xmrender (FILE | --resource ID) -o OUT [--loops N | --seconds S | --frames N]\n"
    "                [--fade S] [--format wav|flac|raw] [--strict] [sound options]\n"
    "       xmrender FILE... --out-dir DIR [-j N] [render options]\n"
    "       xmrender --info [--json] (FILE | --resource ID)\n"
    "       xmrender --trace (FILE | --resource ID) [--ticks N]\n"
    "       xmrender -h | --help | --version\n";

// The ranges in this text are typed out by hand, as they are in some error messages. A change to
// the limits below, such as RateMin or GainMax, has to be made here as well, and the first lines
// repeat ShortUsage.
const char* const FullHelp =
    "usage: xmrender (FILE | --resource ID) -o OUT [--loops N | --seconds S | --frames N]\n"
    "                [--fade S] [--format wav|flac|raw] [--strict] [sound options]\n"
    "       xmrender FILE... --out-dir DIR [-j N] [render options]\n"
    "       xmrender --info [--json] (FILE | --resource ID)\n"
    "       xmrender --trace (FILE | --resource ID) [--ticks N]\n"
    "\n"
    "Renders an XM module to 44,100 Hz 16-bit stereo audio, exactly as the player plays it:\n"
    "one pass of the song by default, stopping where the song would start over.\n"
    "\n"
    "  -o OUT           the file to write; - for standard output. It is written as a new\n"
    "                   file that takes OUT's name only when complete, with OUT's mode;\n"
    "                   devices and pipes are written directly\n"
    "  --out-dir DIR    render every FILE to DIR/NAME.EXT (NAME the module's file name\n"
    "                   without its extension, EXT the format's)\n"
    "  -j N             with --out-dir: N renders at once (by default one per core)\n"
    "  --format F       wav, flac (lossless) or raw (little-endian PCM, no header), in any\n"
    "                   case; by default from OUT's extension (.wav, .flac, .raw; WAV\n"
    "                   without one)\n"
    "  --loops N        N passes of the song, with the song's own restart between them\n"
    "  --seconds S      exactly S seconds, the song looping as often as needed\n"
    "  --frames N       exactly N frames, the song looping as often as needed\n"
    "  --fade S         fade linearly to silence over the last S seconds\n"
    "  --strict         refuse a module whose file ends early instead of warning\n"
    "\n"
    "sound options:\n"
    "  --rate HZ        output frames per second, 8000 to 192000 (44100 by default)\n"
    "  --gain DB        change the level by DB decibels after mixing (-60 to 24); the\n"
    "                   samples clipped are counted and reported\n"
    "  --mono           both sides the average of the two\n"
    "  --stereo-separation PERCENT\n"
    "                   how much of the difference of the sides to keep, 0 (mono) to 200\n"
    "                   (100 by default: as mixed)\n"
    "  --mute LIST      silence these pattern channels (1,3,5-8: numbered from 1)\n"
    "  --solo LIST      silence every other channel\n"
    "  --start TIME     start at TIME (seconds, or M:SS.s) into the song\n"
    "  --start-order N  start where the song first enters order N (from 1)\n"
    "  --bits N         16 or 24-bit samples (WAV, FLAC, raw)\n"
    "  --float          32-bit float samples, unclipped (WAV, raw)\n"
    "\n"
    "  --resource ID    the module embedded in this program as resource ID (999: the theme)\n"
    "  --info           what the module holds and one pass's length, one line each\n"
    "  --json           with --info: the same as one JSON object\n"
    "  --trace          the sequencer's state after every tick, without mixing\n"
    "  --ticks N        with --trace: how many ticks (1000 by default)\n"
    "  -h, --help       show this help and exit\n"
    "  --version        show the version and exit\n"
    "\n"
    "Every option also takes its value after '=' (--loops=2) and may be shortened to\n"
    "any unambiguous start (--loo 2); -- ends the options.\n"
    "\n"
    "Exit status: 0 done, 1 the module or the output failed (a full disk, the file size\n"
    "limit, a closed pipe on standard output), 2 wrong arguments, 128 + the signal's number\n"
    "when stopped by SIGINT, SIGTERM or SIGHUP.\n";

const char* const XmrenderVersion = "xmrender 0.4\n";

namespace {

// Bounds --frames alone; a length given by --seconds is held by SecondsLimit instead.
constexpr uint64_t FrameLimit = 1ull << 40;
constexpr uint64_t TickLimit = 1ull << 40;
constexpr uint32_t LoopLimit = 1u << 20;
constexpr uint32_t JobLimit = 1024;
// Keeps the later conversion to frames well inside 64 bits: 1e7 seconds at 192000 frames per
// second are 1.92e12 frames.
constexpr double SecondsLimit = 1e7;
constexpr uint32_t RateMin = 8000;
constexpr uint32_t RateMax = 192000;
constexpr double GainMin = -60;
constexpr double GainMax = 24;
constexpr uint32_t SeparationMax = 200;

// Starting at 256 keeps clear of 0, which Read takes as the end of the arguments.
enum OptionId {
    HelpOption = 256,
    VersionOption,
    InfoOption,
    TraceOption,
    JsonOption,
    StrictOption,
    ResourceOption,
    OutputOption,
    OutDirOption,
    JobsOption,
    TicksOption,
    FramesOption,
    SecondsOption,
    LoopsOption,
    FadeOption,
    FormatOption,
    RateOption,
    GainOption,
    MonoOption,
    SeparationOption,
    MuteOption,
    SoloOption,
    StartOption,
    StartOrderOption,
    BitsOption,
    FloatOption,
};

// Each row holds the long name or nullptr, the short letter or 0, whether a value follows, and the
// id. A new option needs a row here, an id above and a case in Take or TakeValue; without the case
// it ends as an unknown option.
std::vector<OptionSpec> Specs() {
    return {
        {"help", 'h', false, HelpOption},      {"version", 0, false, VersionOption},
        {"info", 0, false, InfoOption},        {"trace", 0, false, TraceOption},
        {"json", 0, false, JsonOption},        {"strict", 0, false, StrictOption},
        {"resource", 0, true, ResourceOption}, {nullptr, 'o', true, OutputOption},
        {"out-dir", 0, true, OutDirOption},    {nullptr, 'j', true, JobsOption},
        {"ticks", 0, true, TicksOption},       {"frames", 0, true, FramesOption},
        {"seconds", 0, true, SecondsOption},   {"loops", 0, true, LoopsOption},
        {"fade", 0, true, FadeOption},         {"format", 0, true, FormatOption},
        {"rate", 0, true, RateOption},         {"gain", 0, true, GainOption},
        {"mono", 0, false, MonoOption},        {"stereo-separation", 0, true, SeparationOption},
        {"mute", 0, true, MuteOption},         {"solo", 0, true, SoloOption},
        {"start", 0, true, StartOption},       {"start-order", 0, true, StartOrderOption},
        {"bits", 0, true, BitsOption},         {"float", 0, false, FloatOption},
    };
}

// Changes ASCII letters alone, so the result doesn't depend on the locale.
std::string Lowered(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return lowered;
}

// Reads the options one after the other into the record.
class Reader {
public:
    // Keeps references to both, so they must outlive the Reader. Its fields remember what was
    // given, so one Reader serves for one command line.
    Reader(Options& options, std::string& error) : options_(options), error_(error) {}

    bool Read(int argc, const char* const* argv);

private:
    bool Take(const OptionEvent& event);
    bool TakeValue(const OptionEvent& event);
    bool TakeOperand(const std::string& operand);
    bool SetMode(Mode mode, const std::string& option);
    bool SetLength(const std::string& option, const std::string& value);
    bool SetFormat(const std::string& value);
    bool Check();
    bool CheckRender();
    // Returns false so that a check can store its message and leave in one statement. A later call
    // replaces the message, which the --stereo-separation and --start-order cases use to put their
    // own wording over Count's.
    bool Fail(std::string message) {
        error_ = std::move(message);
        return false;
    }

    bool Count(const std::string& option, const std::string& text, uint64_t limit, uint64_t& value);
    bool Seconds(const std::string& option, const std::string& text, double& seconds);
    bool Time(const std::string& option, const std::string& text, double& seconds);
    bool Channels(const OptionEvent& event);
    bool Number(const std::string& option, const std::string& text, double low, double high,
                double& value);

    Options& options_;
    std::string& error_;
    // The option that chose the mode, --info or --trace, kept for messages and to notice a second,
    // different one.
    std::string modeOption_;
    // Whichever of --loops, --seconds and --frames came first. The three exclude each other, and a
    // non-empty name here is what refuses the next one.
    std::string lengthOption_;
    std::string renderOnly_;  // the first option given that only a render takes
    bool haveTicks_ = false;
    bool haveJobs_ = false;
    bool haveResource_ = false;
    double lengthSeconds_ = -1;  // --seconds, made frames at the rate once it is known
    // The value of --seconds as typed, since CheckRender may have to quote it after the reading is
    // over.
    std::string lengthText_;
    double fadeSeconds_ = 0;
    // Negative means not given, because 0 is a valid start.
    double startSeconds_ = -1;
    std::string channelsOption_;  // --mute or --solo
    std::string formatOption_;    // --bits or --float
};

bool Reader::Read(int argc, const char* const* argv) {
    OptionReader reader(argc, argv, Specs());
    std::vector<std::string> operands;  // read after the options: --out-dir may follow them
    for (;;) {
        const OptionEvent event = reader.Next();
        if (event.fault != OptionFault::None) return Fail(DescribeOptionFault(event));
        if (event.id == 0) break;
        if (event.id == OperandId) {
            operands.push_back(event.value);
            continue;
        }
        // Leaves at once, without operands or checks, so "--help" works with no module named.
        // Options after it aren't looked at, but a fault before it has already ended the reading.
        if (event.id == HelpOption || event.id == VersionOption) {
            options_.mode = event.id == HelpOption ? Mode::Help : Mode::Version;
            return true;
        }
        if (!Take(event)) return false;
    }
    // By now outDir and haveResource_ are final, and TakeOperand needs both to decide whether
    // another file is allowed.
    for (const std::string& operand : operands)
        if (!TakeOperand(operand)) return false;
    return Check();
}

// Handles the options without a value and hands the others to TakeValue. On the way it notes the
// first option that makes sense for a render alone; whether that is an error is known only in
// Check, since --info or --trace may come later.
bool Reader::Take(const OptionEvent& event) {
    switch (event.id) {
        case InfoOption:
            return SetMode(Mode::Info, event.name);
        case TraceOption:
            return SetMode(Mode::Trace, event.name);
        case JsonOption:
            options_.json = true;
            return true;
        case StrictOption:
        case MonoOption:
        case FloatOption:
            if (event.id == StrictOption) options_.strict = true;
            if (event.id == MonoOption) options_.mono = true;
            if (event.id == FloatOption) {
                // --float and --bits share this field, so the pair is refused in either order, and
                // so is either one given twice.
                if (!formatOption_.empty())
                    return Fail(formatOption_ + " and --float: give only one");
                formatOption_ = event.name;
                options_.samples = SampleFormat::Float32;
            }
            if (renderOnly_.empty()) renderOnly_ = event.name;
            return true;
        default:
            break;
    }
    // These two also go with other modes: --resource names a module for any of them, and --ticks
    // belongs to --trace. Any other option with a value counts as one for a render.
    if (event.id != ResourceOption && event.id != TicksOption && renderOnly_.empty())
        renderOnly_ = event.name;
    return TakeValue(event);
}

bool Reader::TakeValue(const OptionEvent& event) {
    const std::string& name = event.name;
    const std::string& value = event.value;
    uint64_t number = 0;
    switch (event.id) {
        case ResourceOption:
            // Operands aren't read yet, so what is found here is an earlier --resource. A FILE
            // beside a --resource is refused later, in TakeOperand.
            if (!options_.origins.empty())
                return Fail("more than one module: " + options_.origins.front().Name() +
                            " and --resource " + value);
            // The limit is the largest 32-bit value, so the cast below loses nothing.
            if (!Count(name, value, 0xFFFFFFFFu, number)) return false;
            options_.origins.push_back({.path = {},
                                        .resource = true,
                                        .resourceIdentifier = static_cast<uint32_t>(number)});
            haveResource_ = true;
            return true;
        case OutputOption:
            if (!options_.output.empty()) return Fail("-o: give only one output");
            // An empty name has to be refused, because an empty output stands for "not given" in
            // the checks.
            if (value.empty()) return Fail("-o: an empty name");
            options_.output = value;
            return true;
        case OutDirOption:
            if (!options_.outDir.empty()) return Fail("--out-dir: give only one");
            if (value.empty()) return Fail("--out-dir: an empty name");
            options_.outDir = value;
            return true;
        case JobsOption:
            if (!Count(name, value, JobLimit, number)) return false;
            // Count accepts 0, so options that need at least 1 test for it themselves.
            if (number == 0) return Fail("-j: must be 1 or more: " + value);
            options_.jobs = static_cast<uint32_t>(number);
            haveJobs_ = true;
            return true;
        case TicksOption:
            haveTicks_ = true;
            if (!Count(name, value, TickLimit, options_.ticks)) return false;
            if (options_.ticks == 0) return Fail("--ticks: must be 1 or more: " + value);
            return true;
        case FramesOption:
        case SecondsOption:
            return SetLength(name, value);
        case LoopsOption:
            // Also catches a second --loops, as the field is filled by the first.
            if (!lengthOption_.empty()) return Fail(lengthOption_ + " and --loops: give only one");
            if (!Count(name, value, LoopLimit, number)) return false;
            if (number == 0) return Fail("--loops: must be 1 or more: " + value);
            options_.loops = static_cast<uint32_t>(number);
            options_.haveLoops = true;
            lengthOption_ = name;
            return true;
        case FadeOption:
            return Seconds(name, value, fadeSeconds_);
        case FormatOption:
            return SetFormat(value);
        case RateOption:
            // The wide limit lets a value such as 200000 through to the range test, whose message
            // names the allowed rates, instead of stopping at Count's "too large".
            if (!Count(name, value, 0xFFFFFFFFu, number)) return false;
            if (number < RateMin || number > RateMax)
                return Fail("--rate: not from 8000 to 192000: " + value);
            options_.rate = static_cast<uint32_t>(number);
            return true;
        case GainOption:
            return Number(name, value, GainMin, GainMax, options_.gainDb);
        case SeparationOption:
            if (!Count(name, value, SeparationMax, number))
                return Fail("--stereo-separation: not a whole number from 0 to 200: " + value);
            options_.separation = static_cast<uint32_t>(number);
            return true;
        case MuteOption:
        case SoloOption:
            return Channels(event);
        case StartOption:
        case StartOrderOption:
            // One flag for both options, so they exclude each other and neither can be repeated.
            if (options_.haveStart) return Fail("--start and --start-order: give only one, once");
            options_.haveStart = true;
            // Kept in seconds for now, because --rate may still follow.
            if (event.id == StartOption) return Time(name, value, startSeconds_);
            if (!Count(name, value, 256, number) || number == 0)
                return Fail("--start-order: not an order from 1 to 256: " + value);
            // Orders are counted from 1 on the command line and from 0 in the record: 1 becomes 0
            // and 256 becomes 255.
            options_.startOrder = static_cast<int>(number) - 1;
            return true;
        case BitsOption:
            if (!formatOption_.empty()) return Fail(formatOption_ + " and --bits: give only one");
            formatOption_ = name;
            // Compared as text, so "016" or "+16" is refused.
            if (value == "16") {
                options_.samples = SampleFormat::Int16;
            } else if (value == "24") {
                options_.samples = SampleFormat::Int24;
            } else {
                return Fail("--bits: not 16 or 24: " + value);
            }
            return true;
        default:
            return Fail("unknown option: " + event.spelled);
    }
}

bool Reader::TakeOperand(const std::string& operand) {
    if (operand.empty()) return Fail("a module's file name is empty");
    // A second file is accepted only with --out-dir, and not even then beside a --resource. With
    // "a.xm b.xm -o x.wav" the second name fails here.
    if (!options_.origins.empty() && (options_.outDir.empty() || haveResource_)) {
        return Fail("more than one module: " + options_.origins.front().Name() + " and " + operand);
    }
    options_.origins.push_back({.path = operand});
    return true;
}

bool Reader::SetMode(Mode mode, const std::string& option) {
    // Repeating the same option is harmless; --info with --trace is not.
    if (!modeOption_.empty() && modeOption_ != option)
        return Fail(modeOption_ + " and " + option + ": give only one");
    options_.mode = mode;
    modeOption_ = option;
    return true;
}

bool Reader::SetLength(const std::string& option, const std::string& value) {
    if (!lengthOption_.empty()) return Fail(lengthOption_ + " and " + option + ": give only one");
    lengthOption_ = option;
    // Set for --seconds too, although its frame count is filled in only by CheckRender.
    options_.haveFrames = true;
    // Relies on the event carrying the option's full name, also when the user shortened it.
    if (option == "--seconds") {
        lengthText_ = value;
        return Seconds(option, value, lengthSeconds_);
    }
    if (!Count(option, value, FrameLimit, options_.frames)) return false;
    if (options_.frames == 0) return Fail(option + ": must be more than 0: " + value);
    return true;
}

bool Reader::Channels(const OptionEvent& event) {
    if (!channelsOption_.empty())
        return Fail(channelsOption_ + " and " + event.name + ": give only one, once");
    channelsOption_ = event.name;
    uint32_t listed = 0;
    if (!ReadChannelList(event.value, listed))
        return Fail(event.name + ": not a list of channels from 1 to 32 (1,3,5-8): " + event.value);
    options_.listedChannels = listed;
    // Solo mutes the complement: a listed mask of 0x5 gives 0xFFFFFFFA. The mask has one bit for
    // each of 32 channels.
    options_.mutedChannels = event.id == MuteOption ? listed : ~listed;
    return true;
}

bool Reader::SetFormat(const std::string& value) {
    const std::string format = Lowered(value);
    if (format == "wav") {
        options_.format = AudioFormat::Wav;
    } else if (format == "flac") {
        options_.format = AudioFormat::Flac;
    } else if (format == "raw") {
        options_.format = AudioFormat::Raw;
    } else {
        return Fail("--format: not wav, flac or raw: " + value);
    }
    // Tells CheckRender to leave the output's extension alone, so "--format raw -o song.wav"
    // writes raw data.
    options_.haveFormat = true;
    return true;
}

// Runs after everything is read, so the order of the options doesn't matter to these rules. The
// rules for a render come last, in a method of their own.
bool Reader::Check() {
    if (options_.origins.empty()) return Fail("missing the module (FILE or --resource ID)");
    if (options_.json && options_.mode != Mode::Info) return Fail("--json: only with --info");
    if (haveTicks_ && options_.mode != Mode::Trace) return Fail("--ticks: only with --trace");
    if (options_.mode == Mode::Render) return CheckRender();
    // Help and version have returned long before this, so the mode is one that SetMode chose and
    // modeOption_ has a name to show.
    if (!renderOnly_.empty())
        return Fail(renderOnly_ + ": only for a render, not with " + modeOption_);
    return true;
}

bool Reader::CheckRender() {
    const auto rate = static_cast<double>(options_.rate);
    if (lengthSeconds_ >= 0) {
        // 2.5 seconds at 48000 make 120000 frames. A positive time can still round to nothing:
        // 0.00001 seconds at 44100 is 0.441 of a frame, which becomes 0 and is refused below.
        options_.frames = static_cast<uint64_t>(std::llround(lengthSeconds_ * rate));
        if (options_.frames == 0) return Fail("--seconds: must be more than 0: " + lengthText_);
    }
    // Without --fade this is 0 seconds and so 0 frames.
    options_.fadeFrames = static_cast<uint64_t>(std::llround(fadeSeconds_ * rate));
    if (startSeconds_ >= 0)
        options_.startFrame = static_cast<uint64_t>(std::llround(startSeconds_ * rate));
    // Judged by the value, so an explicit separation of 100 passes together with --mono.
    if (options_.mono && options_.separation != 100)
        return Fail("--mono and --stereo-separation: give only one");
    // Looks at the format only when --format gave it. One taken from the output's name isn't known
    // yet and gets the same test further down.
    if (options_.samples == SampleFormat::Float32 && options_.format == AudioFormat::Flac &&
        options_.haveFormat)
        return Fail("--float: FLAC holds no floats; give --bits 24");
    if (!options_.output.empty() && !options_.outDir.empty())
        return Fail("-o and --out-dir: give only one");
    if (haveJobs_ && options_.outDir.empty()) return Fail("-j: only with --out-dir");
    if (haveResource_ && !options_.outDir.empty())
        return Fail("--resource: not with --out-dir, which takes files");
    if (options_.output.empty() && options_.outDir.empty()) return Fail("missing -o OUT");
    // Nothing is left to derive: either the format was given, or the output is a folder and the
    // format keeps the value it had.
    if (options_.haveFormat || options_.output.empty()) return true;
    if (FormatOfName(options_.output, options_.format)) {
        if (options_.samples == SampleFormat::Float32 && options_.format == AudioFormat::Flac)
            return Fail("--float: FLAC holds no floats; give --bits 24");
        return true;
    }
    return Fail("-o " + options_.output +
                ": not a name xmrender writes; it writes .wav, .flac and .raw (or give "
                "--format wav, flac or raw)");
}

bool Reader::Count(const std::string& option, const std::string& text, uint64_t limit,
                   uint64_t& value) {
    // strtoull would skip leading blanks and take a sign, turning "-1" into a huge number, so the
    // first character must be a digit.
    if (text.empty() || text[0] < '0' || text[0] > '9')
        return Fail(option + ": not a whole number: " + text);
    char* end = nullptr;
    errno = 0;
    const unsigned long long parsed = std::strtoull(text.c_str(), &end, 10);
    if (*end != '\0') return Fail(option + ": not a whole number: " + text);
    // The limit itself is allowed. ERANGE has to be tested as well, because on overflow strtoull
    // returns its largest value, which a limit of that size would let through.
    if (errno == ERANGE || parsed > limit) return Fail(option + ": too large: " + text);
    value = parsed;
    return true;
}

// Reads a plain number of seconds from 0 to SecondsLimit. The result is written before the tests,
// so after a failure it may hold NaN or a refused value.
bool Reader::Seconds(const std::string& option, const std::string& text, double& seconds) {
    if (!text.empty() && text[0] == '-') return Fail(option + ": must not be negative: " + text);
    // Keeps out what strtod would accept by itself, such as leading blanks, "inf" and "nan".
    const bool digitFirst = !text.empty() && ((text[0] >= '0' && text[0] <= '9') || text[0] == '.');
    char* end = nullptr;
    seconds = digitFirst ? std::strtod(text.c_str(), &end) : NAN;
    // The order matters: end is still null when strtod wasn't called, and digitFirst guards the
    // access. A lone "." leaves end at the start and fails here, and "1e400" overflows to infinity
    // and fails too.
    if (!digitFirst || *end != '\0' || !std::isfinite(seconds))
        return Fail(option + ": not a number: " + text);
    if (seconds > SecondsLimit) return Fail(option + ": too large: " + text);
    return true;
}

// Seconds, or minutes and seconds as M:SS.s.
bool Reader::Time(const std::string& option, const std::string& text, double& seconds) {
    if (!text.empty() && text[0] == '-') return Fail(option + ": must not be negative: " + text);
    if (ReadTimeSeconds(text, seconds)) return true;
    return Fail(option + ": not a time (seconds, or M:SS.s): " + text);
}

// Like Seconds, but with a sign allowed and both ends of the range included, so a gain of -60 or
// 24 passes. "-inf" gets past the first-character test and is stopped by isfinite.
bool Reader::Number(const std::string& option, const std::string& text, double low, double high,
                    double& value) {
    char* end = nullptr;
    const bool start = !text.empty() && (text[0] == '-' || text[0] == '+' || text[0] == '.' ||
                                         (text[0] >= '0' && text[0] <= '9'));
    value = start ? std::strtod(text.c_str(), &end) : NAN;
    if (!start || *end != '\0' || !std::isfinite(value))
        return Fail(option + ": not a number: " + text);
    if (value < low || value > high) {
        char range[64];
        std::snprintf(range, sizeof range, ": not from %g to %g: ", low, high);
        return Fail(option + range + text);
    }
    return true;
}

}  // namespace

// Picks the format from the extension in any case, so "a/b.FLAC" gives Flac. On an unknown
// extension it returns false and leaves the format as it was.
bool FormatOfName(const std::string& path, AudioFormat& format) {
    const size_t dot = path.rfind('.');
    const size_t slash = path.rfind('/');
    // No extension means WAV: "-", "song", "dir.d/song", where the dot belongs to a folder, and
    // ".flac", where the dot starts the name. "song." does have a dot but nothing after it, so it
    // goes on and is refused.
    if (path == "-" || dot == std::string::npos || (slash != std::string::npos && dot < slash) ||
        dot == (slash == std::string::npos ? 0 : slash + 1)) {
        format = AudioFormat::Wav;
        return true;
    }
    const std::string extension = Lowered(std::string_view(path).substr(dot + 1));
    // Compares with ExtensionOf, so the names read here and those it returns can't drift apart. A
    // new format has to be added to this list too.
    for (AudioFormat known : {AudioFormat::Wav, AudioFormat::Flac, AudioFormat::Raw}) {
        if (extension == ExtensionOf(known)) {
            format = known;
            return true;
        }
    }
    return false;
}

const char* ExtensionOf(AudioFormat format) {
    switch (format) {
        case AudioFormat::Flac:
            return "flac";
        case AudioFormat::Raw:
            return "raw";
        // Leaves the switch for the final return, which also gives a value outside the enum a
        // defined result.
        case AudioFormat::Wav:
            break;
    }
    return "wav";
}

// When this returns false, error holds the message and the options shouldn't be used, since those
// read before the failure are already stored. On success error isn't touched.
bool ParseArguments(int argc, const char* const* argv, Options& options, std::string& error) {
    return Reader(options, error).Read(argc, argv);
}

}  // namespace qor
