/*
 * Turns argv into a CommandLine in one pass from left to right. ParseCommandLine sorts each
 * argument into a FILE name, the "--" marker or an option, and the helpers write what they read
 * straight into the result inside the shared Reader. Each helper returns true to go on and false
 * to stop, so help, version and errors end the loop the same way and differ only in the kind they
 * leave behind.
 */
#include "viewer/command_line.h"

#include <string_view>
#include <utility>

namespace qor {
namespace {

// The reading position in argv, and the result being filled.
struct Reader {
    int argc;
    const char* const* argv;
    int next = 1;
    CommandLine result;
};

// Returns false in every case, so that a caller can record the error and stop the reading in one
// return statement. Options read before the error stay in the result.
bool Fail(Reader& reader, std::string error) {
    reader.result.kind = CommandKind::Invalid;
    reader.result.error = std::move(error);
    return false;
}

// The value of option name: after '=' in the same argument, else the next argument.
bool TakeValue(Reader& reader, std::string_view name, std::string_view attached, bool hasAttached,
               std::string& value) {
    if (hasAttached) {
        value = attached;
    } else if (reader.next < reader.argc) {
        // The next argument is taken whatever it starts with: "--music --mute" makes "--mute" the
        // path. Advancing next keeps the main loop from reading the value again as an argument.
        value = reader.argv[reader.next++];
    } else {
        return Fail(reader, std::string(name) + " needs a value");
    }
    // An empty value, as in "--music=", is refused here because an empty musicPath already means
    // the theme song.
    if (value.empty()) return Fail(reader, std::string(name) + " needs a value");
    return true;
}

bool ParseScale(Reader& reader, const std::string& text) {
    // Only a single character is accepted, so "02", "+2" and "10" fail and no number can overflow.
    // The test and the subtraction below hold only while LargestScale is at most 9.
    const bool oneDigit =
        text.size() == 1 && text[0] >= '0' + SmallestScale && text[0] <= '0' + LargestScale;
    if (!oneDigit) {
        return Fail(reader, "--scale takes a whole number from " + std::to_string(SmallestScale) +
                                " to " + std::to_string(LargestScale) + ", not '" + text + "'");
    }
    reader.result.options.scale = text[0] - '0';
    return true;
}

bool SetFile(Reader& reader, std::string_view path) {
    ViewerOptions& options = reader.result.options;
    // An empty textPath doubles as "no FILE given yet". That is why an empty path is refused
    // below: stored, it would let a second FILE through.
    if (!options.textPath.empty()) {
        return Fail(reader, "one FILE at most (both '" + options.textPath + "' and '" +
                                std::string(path) + "' given)");
    }
    if (path.empty()) return Fail(reader, "the FILE name is empty");
    options.textPath = path;
    return true;
}

// One option argument; false when the reading ends here.
bool ReadOption(Reader& reader, std::string_view argument) {
    const size_t equals = argument.find('=');
    // Only long options are split, at the first '=': "--scale=2" gives "--scale" and "2", and
    // "--music=a=b.xm" gives the path "a=b.xm". An argument such as "-h=1" stays whole and ends up
    // as an unknown option.
    const bool hasAttached = argument.starts_with("--") && equals != std::string_view::npos;
    const std::string_view name = hasAttached ? argument.substr(0, equals) : argument;
    const std::string_view attached = hasAttached ? argument.substr(equals + 1) : "";
    ViewerOptions& options = reader.result.options;
    if ((name == "-h" || name == "--help") && !hasAttached) {
        reader.result.kind = CommandKind::Help;
        return false;
    }
    if (name == "--version" && !hasAttached) {
        reader.result.kind = CommandKind::Version;
        return false;
    }
    if (name == "--mute" && !hasAttached) {
        options.muted = true;
        return true;
    }
    if (name == "--music") return TakeValue(reader, name, attached, hasAttached, options.musicPath);
    if (name == "--scale") {
        std::string value;
        return TakeValue(reader, name, attached, hasAttached, value) && ParseScale(reader, value);
    }
    // These names get this far only with an attached value, since their plain forms have returned
    // above.
    if (name == "--mute" || name == "--help" || name == "--version") {
        return Fail(reader, std::string(name) + " takes no value");
    }
    return Fail(reader, "unknown option '" + std::string(argument) + "'");
}

}  // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv) {
    Reader reader{argc, argv, 1, {}};
    bool optionsEnded = false;
    while (reader.next < argc) {
        const std::string_view argument = argv[reader.next++];
        bool goOn = true;
        // A lone "-" counts as a FILE name, not as an option. After "--" everything does, even a
        // second "--".
        if (optionsEnded || argument == "-" || !argument.starts_with('-')) {
            goOn = SetFile(reader, argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else {
            goOn = ReadOption(reader, argument);
        }
        if (!goOn) break;
    }
    return reader.result;
}

std::string UsageText() {
    return "usage: qor-nfo-viewer [options] [FILE]\n"
           "Shows the text file FILE (without FILE: Qor.nFO from the current folder)\n"
           "scrolling in a small window while music plays.\n"
           "\n"
           "  --music FILE.xm  play this module instead of the theme song\n"
           "  --mute           start with the music muted (M mutes and unmutes)\n"
           "  --scale N        draw everything N times larger, N from 1 to 4\n"
           "  -h, --help       show this help and exit\n"
           "  --version        show the version and exit\n"
           "\n"
           "Keys: F1 about, + faster, - slower, P pause, M music off and on, X or Esc exit;\n"
           "Up and Down a line, PgUp and PgDn a page, Home and End the start and the end,\n"
           "the wheel three lines. A text file dropped on the window is shown, a .xm file\n"
           "dropped is played.\n";
}

std::string VersionText() {
    return "qor-nfo-viewer 0.4\n";
}

}  // namespace qor
