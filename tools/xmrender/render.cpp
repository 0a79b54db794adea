// xmrender FILE -o OUT: the module rendered from the start of play, block after block
// exactly as the player streams it, for one or more passes of the song or for an exact
// length, into WAV, FLAC or raw PCM.
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>

#include "player/output/output_buffers.h"
#include "player/output/player_state.h"
#include "player/output/render_block.h"
#include "player/sequencer/song_end.h"
#include "tools/xmrender/audio_encoder.h"
#include "tools/xmrender/fade.h"
#include "tools/xmrender/modes.h"
#include "tools/xmrender/module_facts.h"
#include "tools/xmrender/output_file.h"
#include "tools/xmrender/progress_line.h"
#include "tools/xmrender/stop_request.h"

namespace qor {

namespace {

struct BufferReleaser {
    void operator()(Player* player) const {
        FreeOutputBuffers(*player);
        delete player;
    }
};

using PlayerPtr = std::unique_ptr<Player, BufferReleaser>;

// A player set up as a playback start leaves it: ring and mix area, playback state reset,
// the module to render.
PlayerPtr StartOffline(Module& module) {
    PlayerPtr player(new Player{});
    if (!AllocateRing(*player) || !AllocateMixArea(*player)) return nullptr;
    ResetPlaybackState(module, player->sequencer);
    player->renderModule = &module;
    return player;
}

// How long the render is: asked for, or the passes measured before the first frame.
struct Plan {
    uint64_t frames = 0;
    FadeOut fade;
};

// One render in progress: the player, the encoder and where the frames stand.
class Rendering {
public:
    Rendering(Player& player, AudioEncoder& encoder, Plan& plan)
        : player_(player), encoder_(encoder), plan_(plan) {}

    // Renders and writes until the planned end; false with error set on a fault, or with
    // error empty when a stop signal came.
    bool Run(ProgressLine& progress, std::string& error);

private:
    bool WriteRing(int blocks, std::string& error);

    Player& player_;
    AudioEncoder& encoder_;
    Plan& plan_;
    uint64_t rendered_ = 0;  // frames rendered into the ring so far
    uint64_t written_ = 0;   // frames handed to the encoder so far
};

bool Rendering::Run(ProgressLine& progress, std::string& error) {
    int blocks = 0;
    while (rendered_ < plan_.frames) {
        RenderBlock(player_);
        rendered_ += BlockFrames;
        ++blocks;
        if (StopRequested()) return false;
        if (blocks == RingBlocks) {
            if (!WriteRing(blocks, error)) return false;
            blocks = 0;
        }
        progress.Update(rendered_);
    }
    return WriteRing(blocks, error);
}

// Writes the ring's first `blocks` blocks, as far as they lie before the planned end, and
// starts the ring again at block 0.
bool Rendering::WriteRing(int blocks, std::string& error) {
    uint64_t frames = static_cast<uint64_t>(blocks) * BlockFrames;
    frames = std::min(frames, plan_.frames - written_);
    player_.writeBlock = 0;
    if (frames == 0) return true;
    if (plan_.fade.frames > 0) plan_.fade.Apply(player_.ring, frames, written_);
    if (!encoder_.Write(player_.ring, frames, error)) return false;
    written_ += frames;
    return true;
}

std::string OutputName(const RenderRequest& request) {
    return request.output == "-" ? "standard output" : request.output;
}

int Fail(const std::string& name, const std::string& reason) {
    std::fprintf(stderr, "xmrender: %s: %s\n", name.c_str(), reason.c_str());
    return 1;
}

// A text of the module as a tag: printable ASCII kept, every other byte a question mark.
std::string TagText(const std::string& stored) {
    std::string text;
    for (const char c : stored) text += c >= 0x20 && c < 0x7F ? c : '?';
    return text;
}

// The module's file ended early: a warning, or with --strict a refusal.
bool AcceptCut(const RenderRequest& request, const LoadReport& report) {
    if (!report.sourceEnded) return true;
    const std::string name = request.origin.Name();
    const std::string cut = DescribeCut(report);
    if (request.strict) {
        std::fprintf(stderr, "xmrender: %s: the file ends early, %s; --strict refuses it\n",
                     name.c_str(), cut.c_str());
        return false;
    }
    std::fprintf(stderr, "xmrender: warning: %s: the file ends early, %s\n", name.c_str(),
                 cut.c_str());
    return true;
}

// The length: asked for, or measured by running the sequencer alone (after which play
// starts again), so that an endless song is refused before anything is written and the
// WAV header, the fade and the progress line's percent are known from the first frame.
// False when the measurement was stopped or found the passes endless (then error says so).
bool MakePlan(const RenderRequest& request, Module& module, Player& player, Plan& plan,
              std::string& error) {
    plan.frames = request.frames;
    if (!request.exactLength) {
        const PassLength length =
            MeasurePasses(module, player.sequencer, request.passes, StopRequested);
        ResetPlaybackState(module, player.sequencer);
        if (length.outcome == PassLength::Outcome::Stopped) return false;
        if (length.outcome == PassLength::Outcome::Endless) {
            error = std::string(request.passes == 1 ? "one pass of the song is "
                                                    : "the passes of the song are ") +
                    EndlessLength() +
                    " (it may never end); give the length to render with --seconds or --frames";
            return false;
        }
        plan.frames = length.frames;
    }
    plan.fade = {plan.frames, std::min(request.fadeFrames, plan.frames)};
    return true;
}

int Stopped(const RenderRequest& request, OutputFile& output) {
    const bool untouched = output.IsTemporary() || output.descriptor() < 0;
    output.Abandon();
    const int signal = StopSignal();
    const char* name = signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : "SIGHUP";
    std::fprintf(stderr, "xmrender: stopped by %s; %s %s\n", name, OutputName(request).c_str(),
                 untouched ? "not written" : "is incomplete");
    return 128 + signal;
}

}  // namespace

int Render(const RenderRequest& request) {
    OutputFile output;
    std::unique_ptr<AudioEncoder> encoder = MakeEncoder(request.format);
    if (request.exactLength && request.frames > encoder->FrameLimit()) {
        std::fprintf(stderr, "xmrender: at most %llu frames fit in a WAV file\n",
                     static_cast<unsigned long long>(encoder->FrameLimit()));
        return 2;
    }
    std::string error;
    LoadReport report;
    ModulePtr module = LoadPlayableModule(request.origin, error, &report);
    if (module == nullptr) return Fail(request.origin.Name(), error);
    if (!AcceptCut(request, report)) return 1;
    PlayerPtr player = StartOffline(*module);
    if (player == nullptr) return Fail(request.origin.Name(), "out of memory");
    Plan plan;
    if (!MakePlan(request, *module, *player, plan, error)) {
        return StopRequested() ? Stopped(request, output) : Fail(request.origin.Name(), error);
    }
    if (plan.frames > encoder->FrameLimit())
        return Fail(OutputName(request),
                    "the song is longer than a WAV file holds; try --format flac");
    const FileIdentity input =
        request.origin.resource ? FileIdentity{} : IdentityOf(request.origin.path);
    if (!output.Open(request.output, input, error)) {
        return StopRequested() ? Stopped(request, output) : Fail(OutputName(request), error);
    }
    ProgressLine progress(request.progress && ProgressLine::StandardErrorIsTerminal(), plan.frames);
    Rendering rendering(*player, *encoder, plan);
    const StreamFacts facts{plan.frames, TagText(report.title), TagText(report.trackerName)};
    const bool done = !StopRequested() && encoder->Begin(output, facts, error) &&
                      rendering.Run(progress, error) && encoder->End(error) && output.Commit(error);
    progress.Clear();
    if (done) return 0;
    encoder.reset();  // before the output it writes to is closed
    if (StopRequested()) return Stopped(request, output);
    output.Abandon();
    return Fail(OutputName(request), error);
}

}  // namespace qor
