/*
 * Supplies a new, unopened wave output device that the caller owns.
 */
#include "platform/program_audio_device.h"
#include "platform/windows/wave_out_device.h"

namespace qor {

AudioDevice* NewProgramAudioDevice() {
    return new WaveOutDevice;
}

}  // namespace qor
