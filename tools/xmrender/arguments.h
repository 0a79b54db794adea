// xmrender's command line, read into one record; every fault is named in one message.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/common/module_origin.h"

namespace qor {

enum class Mode { Render, Info, Trace, Help, Version };

enum class AudioFormat { Wav, Flac, Raw };

// How each sample is stored: 16-bit or 24-bit integers, or 32-bit floats (the mix unclipped,
// full scale at 1.0).
enum class SampleFormat { Int16, Int24, Float32 };

struct Options {
    Mode mode = Mode::Render;
    std::vector<ModuleOrigin> origins;  // one, or several with --out-dir
    std::string output;                 // -o: "-" for standard output
    std::string outDir;                 // --out-dir: each module to DIR/NAME.EXT
    uint32_t jobs = 0;                  // -j: renders at once; 0 for one per core
    bool haveFormat = false;
    AudioFormat format = AudioFormat::Wav;       // from --format, else from the output's name
    SampleFormat samples = SampleFormat::Int16;  // --bits, --float
    uint64_t ticks = 1000;                       // --trace
    bool haveFrames = false;                     // --seconds or --frames: exactly this long
    uint64_t frames = 0;                         // at the output's rate
    bool haveLoops = false;
    uint32_t loops = 1;           // passes of the song when no length is given
    uint64_t fadeFrames = 0;      // the last frames fade linearly to silence
    uint32_t rate = 44100;        // --rate: output frames per second
    double gainDb = 0;            // --gain: after mixing, before the samples are rounded
    bool mono = false;            // both sides the average of the two
    uint32_t separation = 100;    // --stereo-separation: percent of the sides' difference kept
    uint32_t mutedChannels = 0;   // --mute, --solo: pattern channel k (from 0) in bit k
    uint32_t listedChannels = 0;  // the channels --mute or --solo named, to check them
    bool haveStart = false;       // --start or --start-order
    uint64_t startFrame = 0;      // --start, at the output's rate
    int startOrder = -1;          // --start-order, from 0; -1 when not given
    bool json = false;            // --info as one JSON object
    bool strict = false;          // refuse a module that ends early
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
extern const char* const XmrenderVersion;

}  // namespace qor
