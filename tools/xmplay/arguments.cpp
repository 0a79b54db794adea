/*
 * Turns the command line into an XmplayArguments, one event at a time. The reader yields options
 * and operands in turn; operands are collected as files, help and version return at once, and the
 * remaining options go through one function that stores their values and refuses repeats or
 * conflicts. The first problem ends the reading with the Error command and a message, so later
 * arguments are not looked at. The texts for help, usage and version are constant strings kept
 * here as well.
 */
#include "tools/xmplay/arguments.h"

#include <cerrno>
#include <cstdlib>

#include "options/option_reader.h"
#include "options/program_output.h"
#include "tools/common/value_readers.h"

namespace qor {
namespace {

// The most passes --loops takes; more than anyone listens to.
constexpr unsigned long PassLimit = 1000000;

// Starting at 256 keeps the ids clear of 0, which ends the reading loop, and of single-byte
// character codes.
enum OptionId {
    HelpOption = 256,
    VersionOption,
    LoopOption,
    LoopsOption,
    ShuffleOption,
    RepeatOption,
    MuteOption,
    SoloOption,
    StartOption,
};

// A whole number from 1 to PassLimit, or an error naming the problem.
bool ReadPasses(const std::string& text, uint32_t& passes, std::string& error) {
    char* end = nullptr;
    // strtoul sets errno on overflow but does not clear it on success, so an older ERANGE would
    // otherwise be taken for this number's.
    errno = 0;
    const unsigned long value = std::strtoul(text.c_str(), &end, 10);
    // strtoul itself accepts leading spaces and a sign, and would turn "-1" into a huge value;
    // requiring a digit first refuses those. The test on the end pointer refuses trailing text
    // such as "2x".
    if (text.empty() || text[0] < '0' || text[0] > '9' || *end != '\0') {
        error = "--loops: not a number: " + text;
        return false;
    }
    // 0 is refused because passes == 0 means forever in the arguments, which is what --loop asks
    // for.
    if (errno == ERANGE || value < 1 || value > PassLimit) {
        error = "--loops: out of range (1 to 1000000): " + text;
        return false;
    }
    // PassLimit fits in 32 bits, so the cast loses nothing.
    passes = static_cast<uint32_t>(value);
    return true;
}

// What was given once already.
struct Given {
    // One flag serves --loop and --loops, so either of them after the other, or the same one
    // twice, is refused.
    bool passes = false;
    std::string channels;  // --mute or --solo
    bool start = false;
};

// Takes one option into the arguments; false with the error set.
bool Take(const OptionEvent& event, XmplayArguments& arguments, Given& given) {
    uint32_t listed = 0;
    switch (event.id) {
        case MuteOption:
        case SoloOption:
            // The earlier option's name doubles as the mark that one was given, and goes into the
            // message: --mute 1 --solo 2 gives "--mute and --solo: give only one, once".
            if (!given.channels.empty()) {
                arguments.error = given.channels + " and " + event.name + ": give only one, once";
                return false;
            }
            given.channels = event.name;
            if (!ReadChannelList(event.value, listed)) {
                arguments.error =
                    event.name + ": not a list of channels from 1 to 32 (1,3,5-8): " + event.value;
                return false;
            }
            // Solo is stored as the mute of all the others: --solo 1,3 lists bits 0 and 2 (0x5),
            // and the complement 0xFFFFFFFA mutes the rest. Bits past a song's last channel have
            // no effect.
            arguments.mutedChannels = event.id == MuteOption ? listed : ~listed;
            return true;
        case StartOption:
            // A second --start stops at the first test, before its value is read. given.start is
            // set only after a good time, so the message below can use it to tell a repeat from a
            // bad value.
            if (given.start || !ReadTimeSeconds(event.value, arguments.startSeconds)) {
                arguments.error = given.start
                                      ? "--start: give it once"
                                      : "--start: not a time (seconds, or M:SS.s): " + event.value;
                return false;
            }
            given.start = true;
            return true;
        case ShuffleOption:
            arguments.shuffle = true;
            return true;
        case RepeatOption:
            arguments.repeat = true;
            return true;
        case LoopOption:
        case LoopsOption:
            if (given.passes) {
                arguments.error = "--loop and --loops: give only one, once";
                return false;
            }
            given.passes = true;
            if (event.id == LoopOption) {
                arguments.passes = 0;
                return true;
            }
            return ReadPasses(event.value, arguments.passes, arguments.error);
        default:
            arguments.error = "unknown option: " + event.spelled;
            return false;
    }
}

// Replaces the general wording for one case, --loops without its value; other faults keep the
// shared description.
std::string Describe(const OptionEvent& event) {
    if (event.fault == OptionFault::MissingValue && event.name == "--loops")
        return "--loops: needs a number of passes";
    return DescribeOptionFault(event);
}

}  // namespace

// Loops until the reader returns id 0, then checks that there is a file. The command starts as
// Play and changes only on help, version or an error, so reaching the end with a file means
// playing.
XmplayArguments ReadXmplayArguments(int argc, const char* const* argv) {
    XmplayArguments arguments;
    OptionReader reader(argc, argv,
                        {{"help", 'h', false, HelpOption},
                         {"version", 0, false, VersionOption},
                         {"loop", 0, false, LoopOption},
                         {"loops", 0, true, LoopsOption},
                         {"shuffle", 0, false, ShuffleOption},
                         {"repeat", 0, false, RepeatOption},
                         {"mute", 0, true, MuteOption},
                         {"solo", 0, true, SoloOption},
                         {"start", 0, true, StartOption}});
    Given given;
    for (;;) {
        const OptionEvent event = reader.Next();
        // Faults are looked at before the id, so a faulty event is never taken as an option or a
        // file.
        if (event.fault != OptionFault::None) {
            arguments.command = XmplayCommand::Error;
            arguments.error = Describe(event);
            return arguments;
        }
        if (event.id == 0) break;
        if (event.id == OperandId && event.value.empty()) {
            arguments.command = XmplayCommand::Error;
            arguments.error = "a file name is empty";
            return arguments;
        }
        if (event.id == OperandId) {
            arguments.files.push_back(event.value);
            continue;
        }
        // Returning here skips the check for files, so --help works alone. What comes before it
        // still counts: "--loops 0 --help" is an error, while "--help --loops 0" shows the help.
        if (event.id == HelpOption || event.id == VersionOption) {
            arguments.command =
                event.id == HelpOption ? XmplayCommand::Help : XmplayCommand::Version;
            return arguments;
        }
        // Take has already written the message; only the command is left to set.
        if (!Take(event, arguments, given)) {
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

// The limit of 1000000 passes is spelled out here and in the message of ReadPasses, so a change to
// PassLimit has to be made in all three places.
const char* XmplayHelp() {
    return "usage: xmplay [options] FILE...\n"
           "Plays XM modules on the sound device, one after the other: one pass of each\n"
           "song, then the next. On a terminal it shows what is playing and takes keys.\n"
           "A FILE ending in .m3u is a playlist: one module a line, relative to the list's\n"
           "folder; blank lines and lines starting with # are skipped.\n"
           "\n"
           "  --loop           play each song forever (n moves on)\n"
           "  --loops N        play N passes of each song (1 to 1000000)\n"
           "  --shuffle        play the files in a random order\n"
           "  --repeat         start the whole list again after its last file\n"
           "  --mute LIST      silence these pattern channels of every song (1,3,5-8: from 1)\n"
           "  --solo LIST      silence every other channel\n"
           "  --start TIME     start the first song at TIME (seconds, or M:SS.s)\n"
           "  -h, --help       show this help and exit\n"
           "  --version        show the version and exit\n"
           "  --               the arguments after it are files\n"
           "\n"
           "Every option also takes its value after '=' (--loops=2) and may be shortened to\n"
           "any unambiguous start (--sh).\n"
           "\n"
           "keys:\n"
           "  space, p         pause and resume (the sound fades out and in)\n"
           "  m                mute and unmute (the song goes on in silence)\n"
           "  left, right      10 seconds back, forward\n"
           "  down, up         60 seconds back, forward\n"
           "  n, b             next file; previous file (the same song again when more\n"
           "                   than 3 seconds in)\n"
           "  i                the song's text (its instruments' names)\n"
           "  l                the list, the file playing marked\n"
           "  h, ?             a line of key help\n"
           "  q, Ctrl-C        quit\n"
           "\n"
           "Exit status: 0 when every file played, 1 when a file could not be played or\n"
           "there is no sound device, 2 for a wrong command line.\n";
}

// The two literals join into a single line of output.
const char* XmplayUsage() {
    return "usage: xmplay [--loop | --loops N] [--shuffle] [--repeat] [--solo LIST] FILE...  "
           "(xmplay --help for more)\n";
}

const char* XmplayVersion() {
    return "xmplay 0.4\n";
}

}  // namespace qor
