// The command line: FILE, the options and their values, help and version, and the errors
// that end in the usage.
#include "viewer/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qor {
namespace {

// Puts the program's name in front, so that the arguments start at index 1 as they do in main.
// Unlike main's argv, the array has no null pointer after its last element, so the reading must
// stop by the count. The vector comes by value, which leaves the caller's table row unchanged.
CommandLine Parse(std::vector<const char*> arguments) {
    arguments.insert(arguments.begin(), "qor-nfo-viewer");
    return ParseCommandLine(static_cast<int>(arguments.size()), arguments.data());
}

TEST(CommandLine, ReadsFileAndOptions) {
    // An empty path stands for a FILE or --music that was not given, and scale 0 for no --scale,
    // since the values a user can give start at 1.
    struct Case {
        std::vector<const char*> arguments;
        std::string textPath;
        std::string musicPath;
        bool muted;
        int32_t scale;
    };
    // Options may stand before or after FILE, and a value may follow as the next word or after an
    // equals sign. A repeated option takes its last value: --scale=3 and then --scale 2 gives 2.
    // After "--" even "--mute" is a FILE, and a lone "-" is one without it.
    const Case cases[] = {
        {{}, "", "", false, 0},
        {{"a.nfo"}, "a.nfo", "", false, 0},
        {{"/far/away/Some File.NFO"}, "/far/away/Some File.NFO", "", false, 0},
        {{"--mute"}, "", "", true, 0},
        {{"--music", "song.xm"}, "", "song.xm", false, 0},
        {{"--music=song.xm", "x.nfo"}, "x.nfo", "song.xm", false, 0},
        {{"x.nfo", "--music", "s.xm", "--mute"}, "x.nfo", "s.xm", true, 0},
        {{"--scale", "1"}, "", "", false, 1},
        {{"--scale", "4"}, "", "", false, 4},
        {{"--scale=3", "--scale", "2"}, "", "", false, 2},
        {{"--", "-dash.nfo"}, "-dash.nfo", "", false, 0},
        {{"--", "--mute"}, "--mute", "", false, 0},
        {{"-"}, "-", "", false, 0},
        // A value is taken as it stands, even when it looks like an option.
        {{"--music", "--mute"}, "", "--mute", false, 0},
    };
    for (const Case& c : cases) {
        // Names the row in a failure message, as the expectations below are the same lines for
        // every row.
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        const CommandLine line = Parse(c.arguments);
        EXPECT_EQ(line.kind, CommandKind::Run);
        EXPECT_EQ(line.error, "");
        EXPECT_EQ(line.options.textPath, c.textPath);
        EXPECT_EQ(line.options.musicPath, c.musicPath);
        EXPECT_EQ(line.options.muted, c.muted);
        EXPECT_EQ(line.options.scale, c.scale);
    }
}

// The first word that settles the outcome ends the reading: "--help --bogus" is Help, while
// "--bogus --help" is the error about --bogus.
TEST(CommandLine, HelpVersionAndErrorsEndTheReading) {
    struct Case {
        std::vector<const char*> arguments;
        CommandKind kind;
        const char* error;
    };
    // Option names match whole, so --musicx=a is unknown and not --music with a value. "--music="
    // counts as having no value. A scale has to be exactly one digit from 1 to 4: "02" and "2x"
    // are refused although a plain number conversion would read 2 from both, and the message
    // quotes the value as typed.
    const Case cases[] = {
        {{"-h"}, CommandKind::Help, ""},
        {{"--help"}, CommandKind::Help, ""},
        {{"a.nfo", "--help", "--bogus"}, CommandKind::Help, ""},
        {{"--version"}, CommandKind::Version, ""},
        {{"--version", "--help"}, CommandKind::Version, ""},
        {{"--bogus"}, CommandKind::Invalid, "unknown option '--bogus'"},
        {{"-x"}, CommandKind::Invalid, "unknown option '-x'"},
        {{"--bogus", "--help"}, CommandKind::Invalid, "unknown option '--bogus'"},
        {{"--musicx=a"}, CommandKind::Invalid, "unknown option '--musicx=a'"},
        {{"--help=yes"}, CommandKind::Invalid, "--help takes no value"},
        {{"--mute=1"}, CommandKind::Invalid, "--mute takes no value"},
        {{"--music"}, CommandKind::Invalid, "--music needs a value"},
        {{"--music="}, CommandKind::Invalid, "--music needs a value"},
        {{"--scale"}, CommandKind::Invalid, "--scale needs a value"},
        {{"--scale", "0"},
         CommandKind::Invalid,
         "--scale takes a whole number from 1 to 4, not '0'"},
        {{"--scale", "5"},
         CommandKind::Invalid,
         "--scale takes a whole number from 1 to 4, not '5'"},
        {{"--scale=-1"},
         CommandKind::Invalid,
         "--scale takes a whole number from 1 to 4, not '-1'"},
        {{"--scale", "2x"},
         CommandKind::Invalid,
         "--scale takes a whole number from 1 to 4, not '2x'"},
        {{"--scale", "02"},
         CommandKind::Invalid,
         "--scale takes a whole number from 1 to 4, not '02'"},
        {{"--scale", "1.5"},
         CommandKind::Invalid,
         "--scale takes a whole number from 1 to 4, not '1.5'"},
        {{"a.nfo", "b.nfo"},
         CommandKind::Invalid,
         "one FILE at most (both 'a.nfo' and 'b.nfo' given)"},
        {{""}, CommandKind::Invalid, "the FILE name is empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        const CommandLine line = Parse(c.arguments);
        // Only the kind and the message are compared here; what the options hold after an early
        // end is left open.
        EXPECT_EQ(line.kind, c.kind);
        EXPECT_EQ(line.error, c.error);
    }
}

TEST(CommandLine, TheUsageNamesEveryOption) {
    const std::string usage = UsageText();
    EXPECT_TRUE(usage.starts_with("usage: qor-nfo-viewer [options] [FILE]\n"));
    // "-h, --help" is searched for as one string, so both spellings must stay together in the
    // usage. The descriptions beside the options may change freely.
    for (const char* option : {"--music", "--mute", "--scale", "-h, --help", "--version"}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
    EXPECT_EQ(usage.back(), '\n');
    // The whole line is compared, so a new version number has to be entered here as well.
    EXPECT_EQ(VersionText(), "qor-nfo-viewer 0.4\n");
}

}  // namespace
}  // namespace qor
