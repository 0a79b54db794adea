#include "fuzz/render_harness.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "fuzz/load_bytes.h"

namespace qor::fuzz {

namespace {

// A mixed value that is not a finite number means the mixer computed garbage; the 16-bit
// conversion would hide it, so it stops the run here.
void CheckBlockFinite(const float* block, int blockIndex) {
    for (int i = 0; i < BlockFloats; ++i) {
        if (std::isfinite(block[i])) continue;
        std::fprintf(stderr, "render harness: block %d float %d is %f\n", blockIndex, i,
                     static_cast<double>(block[i]));
        std::abort();
    }
}

std::vector<const Sample*> SamplesOf(const Module& module) {
    std::vector<const Sample*> samples = {&dummySample};
    for (int i = 0; i < module.instrumentCount; ++i)
        for (const Sample* sample : module.instruments[i].samples) samples.push_back(sample);
    std::sort(samples.begin(), samples.end());
    return samples;
}

// Every sounding voice plays a sample of this module, from a position inside it (the
// mirror at a loop start of 0 leaves -1 + fraction, which the mixer reads as frame 0), and
// every channel refers to a voice of the pool.
void CheckVoices(const SequencerState& state, const std::vector<const Sample*>& samples) {
    for (const Voice& voice : state.voices) {
        if (voice.sample == nullptr) continue;
        if (!std::binary_search(samples.begin(), samples.end(), voice.sample)) {
            std::fprintf(stderr, "render harness: voice %d plays a foreign sample\n", voice.slot);
            std::abort();
        }
        const int64_t frame = static_cast<int32_t>(voice.position);
        if (frame < -1 || frame > int64_t{voice.sample->length}) {
            std::fprintf(stderr, "render harness: voice %d at frame %lld of %u\n", voice.slot,
                         static_cast<long long>(frame), voice.sample->length);
            std::abort();
        }
    }
    for (const Channel& channel : state.channels) {
        if (channel.voice == nullptr) continue;
        if (channel.voice < state.voices || channel.voice >= state.voices + VoiceCount) {
            std::fputs("render harness: a channel refers to no voice of the pool\n", stderr);
            std::abort();
        }
    }
}

}  // namespace

RenderHarness::RenderHarness() {
    if (!renderer_.Ready()) std::abort();
    if (const char* blocks = std::getenv("QOR_FUZZ_RENDER_BLOCKS")) {
        blocks_ = std::atoi(blocks);
        if (blocks_ <= 0) blocks_ = DefaultRenderedBlocks;
    }
}

bool RenderHarness::LoadAndRender(const uint8_t* data, size_t size) {
    const ModulePtr module = LoadBytes(reader_, data, size);
    if (module == nullptr) return false;
    Render(*module);
    return true;
}

void RenderHarness::Render(Module& module) {
    renderer_.Start(module);
    const std::vector<const Sample*> samples = SamplesOf(module);
    for (int i = 0; i < blocks_; ++i) {
        const int block = renderer_.RenderNext();
        CheckBlockFinite(renderer_.Floats(block), block);
        CheckVoices(renderer_.State().sequencer, samples);
    }
}

}  // namespace qor::fuzz
