// The sound output a stream player streams to: one looping buffer played from its start.
#pragma once

#include <cstdint>
#include <string>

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
    // Stops playing; afterwards the buffer is no longer read. The program's sound devices
    // first fade the sound out over the buffer's next frames (about 20 ms), which they read
    // and count meanwhile.
    virtual void Stop() = 0;
    virtual void Close() = 0;
    // While muted the device plays silence in place of the buffer; it goes on reading the
    // buffer and counting the bytes played, so that what it plays after unmuting is in step
    // with an unbroken play. The setting holds across Open, Play, Stop and Close.
    virtual void SetMuted(bool muted) = 0;
    // While paused the device plays nothing and its count stands still; resumed, it goes on
    // from the byte where it stopped. The setting holds like the mute; a Play while paused
    // starts paused.
    virtual void SetPaused(bool paused) = 0;
    // Why the last Open failed, in the sound system's words; empty when it gives none.
    virtual std::string OpenFailure() const { return {}; }
};

}  // namespace qor
