// viewer_capture_probe CAPTURE RENDER.wav [LEAD]: compares what SDL's disk audio driver captured
// while the viewer played with xmrender's render of the same music, for the end-to-end tests.
// Prints "in-step LEAD START END COMPARED" (bytes: the silence before the music, the muted
// stretch, START = END when there was none, and how much was compared, up to the stop) when
// the capture is the render, apart from one stretch of silence, with the render going on in
// step after it, up to the stop, where the sound fades out to silence; else "out-of-step" and
// exit 1. LEAD gives the silence before the music in bytes, for a capture muted from its start,
// which has no first sound to line up with the render's.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "platform/looping_reader.h"
#include "tests/support/stop_fade.h"

namespace {

constexpr size_t WavHeaderBytes = 44;

std::vector<uint8_t> ReadAll(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: viewer_capture_probe CAPTURE RENDER.wav [LEAD]\n");
        return 2;
    }
    const std::vector<uint8_t> capture = ReadAll(argv[1]);
    std::vector<uint8_t> render = ReadAll(argv[2]);
    if (render.size() < WavHeaderBytes) {
        std::fprintf(stderr, "viewer_capture_probe: %s is no WAV file\n", argv[2]);
        return 2;
    }
    render.erase(render.begin(), render.begin() + WavHeaderBytes);
    std::optional<uint64_t> lead;
    if (argc == 4) lead = std::strtoull(argv[3], nullptr, 10);
    const qor::MutedCapture match =
        qor::MatchStoppedCapture(capture, render, qor::LoopingReader::FadeFrames, lead);
    if (!match.inStep) {
        std::printf("out-of-step\n");
        return 1;
    }
    std::printf("in-step %llu %llu %llu %llu\n",
                static_cast<unsigned long long>(match.leadingBytes),
                static_cast<unsigned long long>(match.mutedStart),
                static_cast<unsigned long long>(match.mutedEnd),
                static_cast<unsigned long long>(match.comparedBytes));
    return 0;
}
