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

class AudioEncoder {
public:
    virtual ~AudioEncoder() = default;

    // The most frames the format holds.
    virtual uint64_t FrameLimit() const { return UINT64_MAX; }
    // True when the length must be known before the first frame: a WAV header that cannot
    // be rewritten at the end (standard output, a device, a pipe).
    virtual bool NeedsLengthFirst(const OutputFile&) const { return false; }

    // Starts the stream on the open file; `frames` is the length when known, else 0 with
    // lengthKnown false.
    virtual bool Begin(OutputFile& file, bool lengthKnown, uint64_t frames, std::string& error) = 0;
    // Appends frames (left, right, ... samples).
    virtual bool Write(const int16_t* samples, size_t frames, std::string& error) = 0;
    // Completes the stream after `frames` frames in all; the file is committed after it.
    virtual bool End(uint64_t frames, std::string& error) = 0;
};

std::unique_ptr<AudioEncoder> MakeEncoder(AudioFormat format);

// The encoders of each kind.
std::unique_ptr<AudioEncoder> MakePcmEncoder(bool wavHeader);
std::unique_ptr<AudioEncoder> MakeFlacEncoder();

}  // namespace qor
