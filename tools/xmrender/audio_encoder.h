// Turning the rendered stereo frames into the bytes of an output format: WAV (a
// RIFF header and the samples), raw little-endian PCM, or FLAC.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "tools/xmrender/arguments.h"
#include "tools/xmrender/output_file.h"

namespace qor {

// The most bytes of samples a WAV header's 32-bit sizes still count.
constexpr uint64_t WavDataLimit = 0xFFFFFFFFull - 36;

// The bytes one sample of the format takes in a file.
inline uint32_t SampleBytes(SampleFormat format) {
    return format == SampleFormat::Int16 ? 2 : format == SampleFormat::Int24 ? 3 : 4;
}

// What an encoder knows of the stream before its first frame.
struct StreamFacts {
    uint64_t frames = 0;  // the length
    uint32_t rate = 44100;
    SampleFormat samples = SampleFormat::Int16;
    std::string title;    // the song's title, printable ASCII, may be empty
    std::string comment;  // the tracker's name, the same
};

class AudioEncoder {
public:
    virtual ~AudioEncoder() = default;

    // The most frames the format holds with samples of that format.
    virtual uint64_t FrameLimit(SampleFormat) const { return UINT64_MAX; }

    // Starts the stream on the open file, with the title and comment as tags (FLAC TITLE and
    // COMMENT, WAV INFO INAM and ICMT).
    virtual bool Begin(OutputFile& file, const StreamFacts& facts, std::string& error) = 0;
    // Appends frames (left, right, ... samples) in the stream's format: int16_t, int32_t
    // holding 24 bits, or float.
    virtual bool Write(const void* samples, size_t frames, std::string& error) = 0;
    // Completes the stream once its frames are written; the file is committed after it.
    virtual bool End(std::string& error) = 0;
};

std::unique_ptr<AudioEncoder> MakeEncoder(AudioFormat format);

// The encoders of each kind.
std::unique_ptr<AudioEncoder> MakePcmEncoder(bool wavHeader);
std::unique_ptr<AudioEncoder> MakeFlacEncoder();

}  // namespace qor
