// The module the soak renders: 32 channels that keep all 64 voices busy with looped 8- and
// 16-bit samples, envelopes, fade-outs to silence, slides to volume 0 and back, pitch
// effects and a song that loops for ever.
#pragma once

#include "tools/xmwriter/xm_writer.h"

namespace qor::soak {

XmSong SoakSong();

}  // namespace qor::soak
