/*
 * Turns argv into a CommandLine by pulling events from an OptionReader and folding them into the
 * result one by one. ParseCommandLine runs the loop, and Take settles one event and says whether
 * to read on; the parsers it calls report a bad value through Fail, which also stops the loop.
 * Fields stored before the stop stay in options, so a caller has to look at kind first. The option
 * table and the usage text are separate, so a new option needs an entry in both as well as a
 * branch in Take.
 */
#include "viewer/command_line.h"

#include <utility>

#include "options/option_reader.h"

namespace qor {
namespace {

// The ids start above the range of a single-byte option letter and keep clear of 0, which
// ParseCommandLine takes as the end of the arguments.
enum OptionId {
    HelpOption = 256,
    VersionOption,
    MuteOption,
    MusicOption,
    ScaleOption,
    FromMenuOption,
    EncodingOption,
    ExportOption
};

// The names --encoding takes; utf-16 reads the byte order from the byte-order mark.
struct EncodingByName {
    const char* name;
    // False only for auto; the encoding beside it is then just a filler, as the text itself
    // decides.
    bool chosen;
    TextEncoding encoding;
};
constexpr EncodingByName EncodingNames[] = {
    {"auto", false, TextEncoding::Cp437},    {"cp437", true, TextEncoding::Cp437},
    {"utf-8", true, TextEncoding::Utf8},     {"latin-1", true, TextEncoding::Latin1},
    {"utf-16", true, TextEncoding::Utf16Le},
};

// Returns false in every case, so that a parser can record the error and stop the reading in one
// return statement.
bool Fail(CommandLine& result, std::string error) {
    result.kind = CommandKind::Invalid;
    result.error = std::move(error);
    return false;
}

bool ParseScale(CommandLine& result, const std::string& text) {
    // Comparing a single character refuses signs, blanks and leading zeros: "2" passes, while
    // "02", "+2" and "2x" already fail on the size. This works only as long as both limits are
    // single digits.
    const bool oneDigit =
        text.size() == 1 && text[0] >= '0' + SmallestScale && text[0] <= '0' + LargestScale;
    if (!oneDigit) {
        return Fail(result, "--scale takes a whole number from " + std::to_string(SmallestScale) +
                                " to " + std::to_string(LargestScale) + ", not '" + text + "'");
    }
    result.options.scale = text[0] - '0';
    return true;
}

bool ParseEncoding(CommandLine& result, const std::string& text) {
    for (const EncodingByName& entry : EncodingNames) {
        // The match is exact and minds the case, so "UTF-8" ends in the error below. A repeated
        // option overwrites both fields: a later auto takes back an earlier utf-8.
        if (text == entry.name) {
            result.options.encodingChosen = entry.chosen;
            result.options.encoding = entry.encoding;
            return true;
        }
    }
    return Fail(result,
                "--encoding takes auto, cp437, utf-8, latin-1 or utf-16, not '" + text + "'");
}

bool SetFile(CommandLine& result, const std::string& path) {
    ViewerOptions& options = result.options;
    if (!options.textPath.empty()) {
        return Fail(result,
                    "one FILE at most (both '" + options.textPath + "' and '" + path + "' given)");
    }
    // An empty textPath means that no FILE was given, so storing an empty name would quietly show
    // the default text and let a second FILE through.
    if (path.empty()) return Fail(result, "the FILE name is empty");
    options.textPath = path;
    return true;
}

// A fault of the reader, in the viewer's words.
bool FailOn(CommandLine& result, const OptionEvent& event) {
    switch (event.fault) {
        case OptionFault::MissingValue:
            return Fail(result, event.name + " needs a value");
        case OptionFault::UnexpectedValue:
            return Fail(result, event.name + " takes no value");
        case OptionFault::Ambiguous:
            return Fail(result,
                        "ambiguous option '" + event.spelled + "' (" + event.candidates + ")");
        case OptionFault::Unknown:
        case OptionFault::None:
            break;
    }
    return Fail(result, "unknown option '" + event.written + "'");
}

// One option or FILE; false when the reading ends here.
bool Take(CommandLine& result, const OptionEvent& event) {
    switch (event.id) {
        case OperandId:
            return SetFile(result, event.value);
        case HelpOption:
            // The rest of the line is not looked at: "--help --scale x" shows the help, while
            // "--scale x --help" is an error.
            result.kind = CommandKind::Help;
            return false;
        case VersionOption:
            result.kind = CommandKind::Version;
            return false;
        case MuteOption:
            result.options.muted = true;
            return true;
        case FromMenuOption:
            result.options.fromMenu = true;
            return true;
        default:
            break;
    }
    // Catches a value that is there but empty, as in "--music=". An empty path in the options
    // stands for an option not given, so storing it would drop the option without a word.
    if (event.value.empty()) return Fail(result, event.name + " needs a value");
    if (event.id == MusicOption) {
        result.options.musicPath = event.value;
        return true;
    }
    if (event.id == EncodingOption) return ParseEncoding(result, event.value);
    if (event.id == ExportOption) {
        result.options.exportPath = event.value;
        return true;
    }
    // Only ScaleOption is left at this point. A new option with a value needs its own branch
    // above, or its value would be read as a scale.
    return ParseScale(result, event.value);
}

}  // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv) {
    CommandLine result;
    // Each row holds the long name, the short letter or 0, whether a value follows, and the id
    // that Take switches on.
    OptionReader reader(argc, argv,
                        {{"help", 'h', false, HelpOption},
                         {"version", 0, false, VersionOption},
                         {"mute", 0, false, MuteOption},
                         {"music", 0, true, MusicOption},
                         {"scale", 0, true, ScaleOption},
                         {"from-menu", 0, false, FromMenuOption},
                         {"encoding", 0, true, EncodingOption},
                         {"export", 0, true, ExportOption}});
    for (;;) {
        const OptionEvent event = reader.Next();
        if (event.fault != OptionFault::None) {
            FailOn(result, event);
            break;
        }
        // At the end of the arguments kind still has its default, Run, since nothing but a stop
        // changes it.
        if (event.id == 0 || !Take(result, event)) break;
    }
    return result;
}

std::string UsageText() {
    // The scale limits and encoding names are written out here, unlike the limits in ParseScale's
    // message, so a change to either must be repeated in this text.
    return "usage: qor-nfo-viewer [options] [FILE]\n"
           "Shows the text file FILE (without FILE: Qor.nFO from the current folder)\n"
           "scrolling in a small window while music plays.\n"
           "\n"
           "  --music FILE.xm  play this module instead of the theme song\n"
           "  --mute           start with the music muted (M mutes and unmutes)\n"
           "  --scale N        draw everything N times larger, N from 1 to 4\n"
           "  --encoding NAME  read the text as auto (the default: from the text itself),\n"
           "                   cp437, utf-8, latin-1 or utf-16 (E cycles them)\n"
           "  --export FILE.png  save the whole text as one picture and exit, no window\n"
           "  --from-menu      without FILE, show the installed sample NFO (the desktop\n"
           "                   menu's entry starts the viewer so)\n"
           "  -h, --help       show this help and exit\n"
           "  --version        show the version and exit\n"
           "\n"
           "Keys: F1 about, + faster, - slower, P pause, M music off and on, X or Esc exit;\n"
           "Up and Down a line, PgUp and PgDn a page, Home and End the start and the end,\n"
           "the wheel three lines; Left and Right sideways; E the next encoding; / or Ctrl+F\n"
           "search; Ctrl+C copy the text; Ctrl+S save it as a PNG picture; Ctrl+O open a file.\n"
           "A click on an underlined address opens it. A text file dropped on the window is\n"
           "shown, a .xm file dropped is played. With a viewer open, a second start with FILE\n"
           "shows FILE in it.\n";
}

std::string VersionText() {
    return "qor-nfo-viewer 0.4\n";
}

}  // namespace qor
