// The sound output the player streams to: one looping buffer played from its start.
#pragma once

#include <cstdint>

namespace qor {

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // Opens the device for 44,100 Hz, 16-bit signed, stereo; false when that is impossible.
    virtual bool Open() = 0;
    // Starts playing buffer (byteCount bytes) cyclically from its first byte.
    virtual void Play(const uint8_t* buffer, uint32_t byteCount) = 0;
    // Bytes played since Play began; keeps growing across passes, wrapping at 2^32.
    virtual uint32_t BytesPlayed() = 0;
    // Stops at once; afterwards the buffer is no longer read.
    virtual void Stop() = 0;
    virtual void Close() = 0;
    // While muted the device plays silence in place of the buffer; it goes on reading the
    // buffer and counting the bytes played, so that what it plays after unmuting is in step
    // with an unbroken play. The setting holds across Open, Play, Stop and Close.
    virtual void SetMuted(bool muted) = 0;
};

}  // namespace qor
