// Fuzzer bytes as a song (as for song_fuzzer), played side by side: as the player mixes it
// (voices left behind by a slot swap are skipped once silent) with the portable per-frame
// loops and with every wider implementation this processor runs, which must all agree on
// every mixed value to the bit; and with every voice mixed, which must give the same 16-bit
// output (skipping a silent voice may only turn a -0 into +0).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "fuzz/fuzzed_song.h"
#include "fuzz/load_bytes.h"
#include "player/mixer/frame_kernels_portable.h"
#include "player/mixer/mixer.h"
#include "player/output/sample_conversion.h"
#include "player/sequencer/channel_state.h"
#include "player/sequencer/tick_driver.h"

namespace {

constexpr int ComparedBlocks = 100;

struct Side {
    qor::ModulePtr module;
    qor::SequencerState state{};
    float block[qor::BlockFloats] = {};
};

enum class Pool { Sequencer, EveryVoice };

// One block of frames, ticked and mixed the way the player renders a ring block.
void MixBlock(Side& side, const qor::FrameKernels& kernels, Pool pool) {
    std::memset(side.block, 0, sizeof side.block);
    qor::Module& module = *side.module;
    uint32_t left = module.tickSamplesLeft;
    uint32_t done = 0;
    while (done < qor::BlockFrames) {
        if (left == 0) {
            qor::AdvanceTick(module, side.state);
            left = module.samplesPerTick != 0 ? module.samplesPerTick : 1;
        }
        const uint32_t chunk = left < qor::BlockFrames - done ? left : qor::BlockFrames - done;
        float* destination = side.block + 2 * done;
        if (pool == Pool::Sequencer)
            qor::MixDrivenVoicesWith(kernels, side.state.voices, qor::DrivenVoices(side.state),
                                     destination, chunk);
        else
            qor::MixVoicesWith(kernels, side.state.voices, destination, chunk);
        done += chunk;
        left -= chunk;
    }
    module.tickSamplesLeft = left;
}

void Report(const char* what, int block, int index, float first, float second) {
    std::fprintf(stderr, "%s differ: block %d float %d: %.9g against %.9g\n", what, block, index,
                 static_cast<double>(first), static_cast<double>(second));
    std::abort();
}

void CompareBits(const Side& one, const Side& other, const char* name, int block) {
    if (std::memcmp(one.block, other.block, sizeof one.block) == 0) return;
    for (int i = 0; i < qor::BlockFloats; ++i)
        if (std::memcmp(&one.block[i], &other.block[i], sizeof(float)) != 0) {
            char what[64];
            std::snprintf(what, sizeof what, "the portable and the %s loops", name);
            Report(what, block, i, one.block[i], other.block[i]);
        }
}

void CompareSamples(const Side& one, const Side& other, int block) {
    for (int i = 0; i < qor::BlockFloats; ++i)
        if (qor::ConvertSample(one.block[i]) != qor::ConvertSample(other.block[i]))
            Report("every voice and the sequencer's voices", block, i, one.block[i],
                   other.block[i]);
}

// The sides of one run: every voice and the sequencer's voices with the portable loops,
// then the sequencer's voices with each wider implementation, made once.
struct Sides {
    const qor::FrameKernels* const* kernels;
    int count;
    std::vector<std::unique_ptr<Side>> sides;

    Sides() : kernels(qor::SupportedKernels(count)) {
        for (int i = 0; i < count + 1; ++i) sides.push_back(std::make_unique<Side>());
    }
    Side& EveryVoice() { return *sides[0]; }
    // The sequencer's voices with implementation which (0 portable).
    Side& Sequencer(int which) { return *sides[static_cast<size_t>(which) + 1]; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Sides run;
    const std::vector<uint8_t> bytes = qor::WriteXm(qor::fuzz::SongFromBytes(data, size));
    qor::ActiveReader reader{};
    bool loaded = true;
    for (const std::unique_ptr<Side>& side : run.sides) {
        side->module = qor::fuzz::LoadBytes(reader, bytes.data(), bytes.size());
        if (side->module == nullptr)
            loaded = false;
        else
            qor::ResetPlaybackState(*side->module, side->state);
    }
    const qor::FrameKernels& portable = qor::PortableKernels();
    for (int block = 0; loaded && block < ComparedBlocks; ++block) {
        MixBlock(run.EveryVoice(), portable, Pool::EveryVoice);
        for (int which = 0; which < run.count; ++which)
            MixBlock(run.Sequencer(which), *run.kernels[which], Pool::Sequencer);
        for (int which = 1; which < run.count; ++which)
            CompareBits(run.Sequencer(0), run.Sequencer(which), run.kernels[which]->name, block);
        CompareSamples(run.EveryVoice(), run.Sequencer(0), block);
    }
    for (const std::unique_ptr<Side>& side : run.sides) side->module.reset();
    return 0;
}
