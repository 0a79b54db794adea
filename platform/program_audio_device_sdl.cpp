/*
 * Makes SDL audio the sound device the program plays through.
 */
#include "platform/program_audio_device.h"
#include "platform/sdl_audio_device.h"

namespace qor {

AudioDevice* NewProgramAudioDevice() {
    return new SdlAudioDevice;
}

}  // namespace qor
