/*
 * Turns the command line into an XmplayArguments value and holds the fixed texts for help, usage
 * and version. ReadXmplayArguments walks argv once, sorting files from options and handing those
 * with a pass count to ReadOption, which checks the number through ReadPasses. The first error
 * stops the walk, with its message left in the result, so nothing here prints or exits.
 */
#include "tools/xmplay/arguments.h"

#include <cerrno>
#include <cstdlib>
#include <string_view>

namespace qor {
namespace {

// The most passes --loops takes; more than anyone listens to.
constexpr unsigned long PassLimit = 1000000;

// A whole number from 1 to PassLimit, or an error naming the problem.
bool ReadPasses(std::string_view option, const char* text, uint32_t& passes, std::string& error) {
    if (text == nullptr) {
        error = std::string(option) + ": needs a number of passes";
        return false;
    }
    char* end = nullptr;
    errno = 0;
    const unsigned long value = std::strtoul(text, &end, 10);
    // strtoul would skip leading blanks and accept a sign, so the first character must be a digit;
    // this also refuses empty text. The test on end refuses trailing characters, as in "3x".
    if (*text < '0' || *text > '9' || *end != '\0') {
        error = std::string(option) + ": not a number: " + text;
        return false;
    }
    // A number too big for unsigned long sets ERANGE, which is why errno is cleared before the
    // call. Zero is refused here, since passes uses 0 for endless play.
    if (errno == ERANGE || value < 1 || value > PassLimit) {
        error = std::string(option) + ": out of range (1 to 1000000): " + text;
        return false;
    }
    passes = static_cast<uint32_t>(value);
    return true;
}

// Reads one option at argv[i], moving i past its value; false with the error set.
bool ReadOption(std::string_view option, int argc, const char* const* argv, int& i,
                XmplayArguments& arguments, bool& passesGiven) {
    if (option == "--loop" || option == "--loops") {
        // Both spellings share this flag, so "--loop --loops 3" and a repeated "--loops" are
        // errors instead of the last one winning.
        if (passesGiven) {
            arguments.error = "--loop and --loops: give only one, once";
            return false;
        }
        passesGiven = true;
        if (option == "--loop") {
            arguments.passes = 0;
            return true;
        }
        // The caller's loop index moves too, so the value is not read again as a file. When
        // "--loops" comes last, i reaches argc and ReadPasses gets null. The next argument is
        // taken even if it looks like an option: "--loops --help" is "not a number".
        ++i;
        return ReadPasses(option, i < argc ? argv[i] : nullptr, arguments.passes, arguments.error);
    }
    if (option.rfind("--loops=", 0) == 0) {
        // The copy gives strtoul the terminating zero that a string_view does not promise; 8 is
        // the length of "--loops=".
        const std::string value(option.substr(8));
        if (passesGiven) {
            arguments.error = "--loop and --loops: give only one, once";
            return false;
        }
        passesGiven = true;
        return ReadPasses("--loops", value.c_str(), arguments.passes, arguments.error);
    }
    arguments.error = "unknown option: " + std::string(option);
    return false;
}

}  // namespace

XmplayArguments ReadXmplayArguments(int argc, const char* const* argv) {
    XmplayArguments arguments;
    bool passesGiven = false;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // optionsEnded is tested first, so after "--" even "--help" is a file. A lone "-" is also
        // a file name.
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            arguments.files.emplace_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "-h" || argument == "--help") {
            // Arguments are judged from left to right: help wins over a later bad option, but not
            // over an earlier one.
            arguments.command = XmplayCommand::Help;
            return arguments;
        } else if (argument == "--version") {
            arguments.command = XmplayCommand::Version;
            return arguments;
        } else if (!ReadOption(argument, argc, argv, i, arguments, passesGiven)) {
            arguments.command = XmplayCommand::Error;
            return arguments;
        }
    }
    if (arguments.files.empty()) {
        arguments.command = XmplayCommand::Error;
        arguments.error = "no file given";
    }
    return arguments;
}

const char* XmplayHelp() {
    // The limits and steps in this text are written out by hand: keep them in line with PassLimit,
    // the keys in PlainKey, and the seek steps and restart time in ListPlayer.
    return "usage: xmplay [options] FILE...\n"
           "Plays XM modules on the sound device, one after the other: one pass of each\n"
           "song, then the next. On a terminal it shows what is playing and takes keys.\n"
           "\n"
           "  --loop           play each song forever (n moves on)\n"
           "  --loops N        play N passes of each song (1 to 1000000)\n"
           "  -h, --help       show this help and exit\n"
           "  --version        show the version and exit\n"
           "  --               the arguments after it are files\n"
           "\n"
           "keys:\n"
           "  space, p         pause and resume\n"
           "  m                mute and unmute (the song goes on in silence)\n"
           "  left, right      10 seconds back, forward\n"
           "  down, up         60 seconds back, forward\n"
           "  n, b             next file; previous file (the same song again when more\n"
           "                   than 3 seconds in)\n"
           "  h, ?             a line of key help\n"
           "  q, Ctrl-C        quit\n"
           "\n"
           "Exit status: 0 when every file played, 1 when a file could not be played or\n"
           "there is no sound device, 2 for a wrong command line.\n";
}

const char* XmplayUsage() {
    return "usage: xmplay [--loop | --loops N] FILE...   (xmplay --help for more)\n";
}

const char* XmplayVersion() {
    return "xmplay 0.4\n";
}

}  // namespace qor
