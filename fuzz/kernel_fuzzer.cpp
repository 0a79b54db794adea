// Fuzzer bytes as a song (as for song_fuzzer), played twice side by side: once with the
// portable per-frame loops of the mixer and once with the widest ones this processor runs.
// The output is defined to the last bit, so the two must agree on every mixed value.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz/fuzzed_song.h"
#include "fuzz/load_bytes.h"
#include "player/mixer/mixer.h"
#include "player/output/player_state.h"
#include "player/sequencer/tick_driver.h"

namespace {

constexpr int ComparedBlocks = 100;

struct Side {
    qor::Module* module = nullptr;
    qor::SequencerState state{};
    float block[qor::BlockFloats] = {};
};

// One block of frames, ticked and mixed the way the player renders a ring block.
void MixBlock(Side& side, const qor::FrameKernels& kernels) {
    std::memset(side.block, 0, sizeof side.block);
    qor::Module& module = *side.module;
    uint32_t left = module.tickSamplesLeft;
    uint32_t done = 0;
    while (done < qor::BlockFrames) {
        if (left == 0) {
            left = module.samplesPerTick != 0 ? module.samplesPerTick : 1;
            qor::AdvanceTick(module, side.state);
        }
        const uint32_t chunk = left < qor::BlockFrames - done ? left : qor::BlockFrames - done;
        qor::MixVoicesWith(kernels, side.state.voices, side.block + 2 * done, chunk);
        done += chunk;
        left -= chunk;
    }
    module.tickSamplesLeft = left;
}

void Compare(const Side& reference, const Side& other, const char* name, int block) {
    if (std::memcmp(reference.block, other.block, sizeof reference.block) == 0) return;
    for (int i = 0; i < qor::BlockFloats; ++i) {
        if (std::memcmp(&reference.block[i], &other.block[i], sizeof(float)) == 0) continue;
        std::fprintf(stderr, "kernels differ: block %d float %d: portable %.9g, %s %.9g\n", block,
                     i, static_cast<double>(reference.block[i]), name,
                     static_cast<double>(other.block[i]));
        break;
    }
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int count = 0;
    const qor::FrameKernels* const* kernels = qor::SupportedKernels(count);
    const qor::FrameKernels& widest = *kernels[count - 1];
    const std::vector<uint8_t> bytes = qor::WriteXm(qor::fuzz::SongFromBytes(data, size));
    static Side portable, wide;
    qor::ActiveReader reader{};
    portable.module = qor::fuzz::LoadBytes(reader, bytes.data(), bytes.size());
    if (portable.module == nullptr) return 0;
    wide.module = qor::fuzz::LoadBytes(reader, bytes.data(), bytes.size());
    qor::ResetPlaybackState(*portable.module, portable.state);
    qor::ResetPlaybackState(*wide.module, wide.state);
    for (int block = 0; block < ComparedBlocks; ++block) {
        MixBlock(portable, qor::PortableKernels());
        MixBlock(wide, widest);
        Compare(portable, wide, widest.name, block);
    }
    qor::ReleaseModule(portable.module);
    qor::ReleaseModule(wide.module);
    return 0;
}
