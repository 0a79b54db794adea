// xmrender's command line, read into one record; every fault is named in one message.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/common/load_module.h"

namespace qor {

enum class Mode { Render, Info, Trace, Help, Version };

enum class AudioFormat { Wav, Flac, Raw };

struct Options {
    Mode mode = Mode::Render;
    std::vector<ModuleOrigin> origins;  // one, or several with --out-dir
    std::string output;                 // -o: "-" for standard output
    std::string outDir;                 // --out-dir: each module to DIR/NAME.EXT
    uint32_t jobs = 0;                  // -j: renders at once; 0 for one per core
    bool haveFormat = false;
    AudioFormat format = AudioFormat::Wav;  // from --format, else from the output's name
    uint64_t ticks = 1000;                  // --trace
    bool haveFrames = false;                // --seconds or --frames: exactly this long
    uint64_t frames = 0;
    bool haveLoops = false;
    uint32_t loops = 1;       // passes of the song when no length is given
    uint64_t fadeFrames = 0;  // the last frames fade linearly to silence
    bool json = false;        // --info as one JSON object
    bool strict = false;      // refuse a module that ends early
};

// Reads the arguments; false with `error` set to the message (without the program's name)
// when they do not make sense.
bool ParseArguments(int argc, const char* const* argv, Options& options, std::string& error);

// The format a file name's extension names (any case): .wav, .flac, .raw, and WAV for a
// name without extension; false for any other extension.
bool FormatOfName(const std::string& path, AudioFormat& format);

// "wav", "flac" or "raw": the extension of a format's files, without the dot.
const char* ExtensionOf(AudioFormat format);

extern const char* const ShortUsage;
extern const char* const FullHelp;
extern const char* const VersionText;

}  // namespace qor
