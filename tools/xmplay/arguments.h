// xmplay's command line: the files to play and how many passes of each.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qor {

enum class XmplayCommand { Play, Help, Version, Error };

struct XmplayArguments {
    XmplayCommand command = XmplayCommand::Play;
    std::vector<std::string> files;
    uint32_t passes = 1;         // passes of each song; 0 plays each one forever
    bool shuffle = false;        // the files in a random order
    bool repeat = false;         // the whole list again after its last file
    uint32_t mutedChannels = 0;  // --mute, --solo: bit k for pattern channel k (from 0)
    double startSeconds = 0;     // --start: into the first song
    std::string error;           // for Error: what is wrong, without the program's name
};

// Reads argv[1..argc-1] with getopt_long. The first -h/--help or --version decides at once;
// "--" ends the options, so that a file whose name starts with "-" can be played.
XmplayArguments ReadXmplayArguments(int argc, const char* const* argv);

// The full help, for standard output.
const char* XmplayHelp();
// The short usage, for standard error after an argument error.
const char* XmplayUsage();
const char* XmplayVersion();

}  // namespace qor
