// A RIFF WAVE file of 16-bit stereo PCM at 44,100 Hz, written to a path or to standard
// output. A regular file is written under a temporary name in the same folder and gets its
// name only when it is complete, so a failed render leaves nothing behind; a device or a
// pipe named by the path is written directly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace qor {

// The most frames whose data size still fits the header's 32-bit sizes.
constexpr uint64_t WavFrameLimit = (0xFFFFFFFFull - 36) / 4;

class WavOutput {
public:
    WavOutput() = default;
    WavOutput(const WavOutput&) = delete;
    WavOutput& operator=(const WavOutput&) = delete;
    ~WavOutput();  // abandons an output that was not finished

    // Opens "-" (standard output), the device or pipe at path, or a temporary file beside
    // path, and writes the header for frames frames. False with error set when that fails.
    bool Open(const std::string& path, uint64_t frames, std::string& error);

    // Appends little-endian 16-bit samples (left, right, ...).
    bool Append(const int16_t* samples, size_t count, std::string& error);

    // Completes the output: the temporary file takes the final name.
    bool Finish(std::string& error);

private:
    bool OpenTemporary(std::string& error);
    bool WriteAll(const void* bytes, size_t size, std::string& error);
    void Abandon();

    int descriptor_ = -1;
    bool direct_ = false;  // standard output, a device or a pipe: no temporary file
    bool ownsDescriptor_ = false;
    std::string path_;
    std::string temporaryPath_;
};

}  // namespace qor
