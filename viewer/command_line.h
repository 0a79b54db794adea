// The program's command line: qor-nfo-viewer [options] [FILE].
#pragma once

#include <cstdint>
#include <string>

#include "platform/window_scale.h"
#include "text/text_encoding.h"

namespace qor {

// The scales the window can be drawn at.
constexpr int32_t SmallestScale = SmallestWindowScale;
constexpr int32_t LargestScale = LargestWindowScale;

// What the viewer is asked to show and play. Without any option or FILE every field keeps
// its default and the program runs as it always has.
struct ViewerOptions {
    std::string textPath;   // FILE; empty: Qor.nFO from the current folder
    std::string musicPath;  // --music FILE.xm; empty: the theme song
    bool muted = false;     // --mute: the music starts muted
    int32_t scale = 0;      // --scale N, SmallestScale..LargestScale; 0 when not given
    // --from-menu: without FILE, the installed sample with a hint instead of Qor.nFO from the
    // current folder.
    bool fromMenu = false;
    // --encoding NAME: the text is read in this encoding (UTF-16 in the byte order of its
    // byte-order mark); unless set, the encoding is read from the text (ReadTextEncoding).
    std::string exportPath;  // --export FILE.png: the text saved as a picture, no window
    bool encodingChosen = false;
    TextEncoding encoding = TextEncoding::Cp437;
};

enum class CommandKind {
    Run,      // run the viewer with options
    Help,     // -h, --help: the usage on standard output, exit 0
    Version,  // --version: the version on standard output, exit 0
    Invalid,  // error on standard error with the usage, exit UsageExitCode
};

constexpr int UsageExitCode = 2;

struct CommandLine {
    CommandKind kind = CommandKind::Run;
    ViewerOptions options;
    std::string error;  // Invalid: what is wrong, one line without the program's name
};

// Reads argv[1..argc-1] from the left with getopt_long; the first -h/--help, --version or
// error ends the reading. Options take their value as the next argument or after '='
// (--scale=2) and may be shortened to an unambiguous start (--sc 2); "--" ends the options,
// so that a FILE may start with '-'.
CommandLine ParseCommandLine(int argc, const char* const* argv);

// The usage text, several lines, each ended by a line feed.
std::string UsageText();
// One line, ended by a line feed.
std::string VersionText();

}  // namespace qor
