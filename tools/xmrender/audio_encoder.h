// Turning the rendered 16-bit stereo frames into the bytes of an output format: WAV (a
// RIFF header and the samples), raw little-endian PCM, or FLAC.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "tools/xmrender/arguments.h"
#include "tools/xmrender/output_file.h"

namespace qor {

// The most frames whose data size still fits a WAV header's 32-bit sizes.
constexpr uint64_t WavFrameLimit = (0xFFFFFFFFull - 36) / 4;

// What an encoder knows of the stream before its first frame.
struct StreamFacts {
    uint64_t frames = 0;  // the length
    std::string title;    // the song's title, printable ASCII, may be empty
    std::string comment;  // the tracker's name, the same
};

class AudioEncoder {
public:
    virtual ~AudioEncoder() = default;

    // The most frames the format holds.
    virtual uint64_t FrameLimit() const { return UINT64_MAX; }

    // Starts the stream on the open file, with the title and comment as tags (FLAC TITLE and
    // COMMENT, WAV INFO INAM and ICMT).
    virtual bool Begin(OutputFile& file, const StreamFacts& facts, std::string& error) = 0;
    // Appends frames (left, right, ... samples).
    virtual bool Write(const int16_t* samples, size_t frames, std::string& error) = 0;
    // Completes the stream once its frames are written; the file is committed after it.
    virtual bool End(std::string& error) = 0;
};

std::unique_ptr<AudioEncoder> MakeEncoder(AudioFormat format);

// The encoders of each kind.
std::unique_ptr<AudioEncoder> MakePcmEncoder(bool wavHeader);
std::unique_ptr<AudioEncoder> MakeFlacEncoder();

}  // namespace qor
