// xmrender FILE -o OUT: the module rendered through the engine library from the start of
// play (or the start asked for), for one or more passes of the song or for an exact length,
// at the rate asked for, shaped (gain, stereo width, fade) and stored as WAV, FLAC or raw PCM
// samples of 16 or 24 bits or floats.
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tools/xmrender/audio_encoder.h"
#include "tools/xmrender/fade.h"
#include "tools/xmrender/modes.h"
#include "tools/xmrender/module_facts.h"
#include "tools/xmrender/output_file.h"
#include "tools/xmrender/progress_line.h"
#include "tools/xmrender/sample_shaping.h"
#include "tools/xmrender/song_source.h"
#include "tools/xmrender/stop_request.h"

namespace qor {

namespace {

// Frames asked of the library, and handed to the encoder, at a time: writes of 256 KB let
// the system take the file's page cache in large pieces (writes of 16 KB cost it about 2.4
// times as much).
constexpr size_t ChunkFrames = 65536;
// The rate the progress line's times count in.
constexpr uint64_t DisplayRate = 44100;

// How long the render is: asked for, or the passes measured before the first frame, less
// what the start leaves out.
struct Plan {
    uint64_t frames = 0;
    FadeOut fade;
};

// The samples at full scale (-32768 or 32767: those whose bits, flipped when negative, read
// 32767). Counted in blocks of fixed length, each into a 16-bit sum that the compiler keeps
// in vector lanes and adds up once per block: this costs a fraction of what counting 16 at
// a time did, which added up the lanes every 16 samples.
uint64_t FullScaleSamples(const int16_t* samples, size_t count) {
    constexpr size_t Block = 1024;  // a lane's sum stays far below 65536
    const auto full = [](int16_t sample) {
        return static_cast<uint16_t>((sample ^ (sample >> 15)) == 32767);
    };
    uint64_t total = 0;
    size_t i = 0;
    for (; i + Block <= count; i += Block) {
        uint16_t inBlock = 0;
        for (size_t k = 0; k < Block; ++k)
            inBlock = static_cast<uint16_t>(inBlock + full(samples[i + k]));
        total += inBlock;
    }
    for (; i < count; ++i) total += full(samples[i]);
    return total;
}

// One render in progress: the song, the encoder and where the frames stand.
class Rendering {
public:
    Rendering(SongSource& source, AudioEncoder& encoder, const Plan& plan,
              const SoundOptions& sound)
        : source_(source),
          encoder_(encoder),
          plan_(plan),
          shaping_(Shaping::Of(sound.gainDb, sound.mono, sound.separation)),
          format_(sound.samples),
          rate_(sound.rate) {}

    // Renders and writes until the planned end; false with error set on a fault, or with
    // error empty when a stop signal came.
    bool Run(ProgressLine& progress, std::string& error);

    // Samples clipped, or for the player's own 16-bit samples those at full scale.
    uint64_t Clipped() const { return clipped_; }

private:
    bool Direct() const { return format_ == SampleFormat::Int16 && shaping_.Neutral(); }
    size_t RenderChunk(size_t frames);

    SongSource& source_;
    AudioEncoder& encoder_;
    const Plan& plan_;
    const Shaping shaping_;
    const SampleFormat format_;
    const uint32_t rate_;
    uint64_t written_ = 0;  // frames handed to the encoder so far
    uint64_t clipped_ = 0;
    std::vector<int16_t> samples_ = std::vector<int16_t>(2 * ChunkFrames);
    std::vector<float> mix_;
    std::vector<int32_t> shaped_;  // 24-bit samples, or floats' bits
};

bool Rendering::Run(ProgressLine& progress, std::string& error) {
    if (!Direct()) {
        mix_.resize(2 * ChunkFrames);
        shaped_.resize(2 * ChunkFrames);
    }
    while (written_ < plan_.frames) {
        const size_t frames =
            static_cast<size_t>(std::min<uint64_t>(ChunkFrames, plan_.frames - written_));
        if (RenderChunk(frames) != frames) {
            error = "the song stopped before the end of the render";
            return false;
        }
        if (StopRequested()) return false;
        const void* stored = Direct() || format_ == SampleFormat::Int16
                                 ? static_cast<const void*>(samples_.data())
                                 : static_cast<const void*>(shaped_.data());
        if (!encoder_.Write(stored, frames, error)) return false;
        written_ += frames;
        progress.Update(written_ * DisplayRate / rate_);
    }
    return true;
}

// The next frames into the buffer the encoder takes: the player's own samples when nothing
// shapes them (the fade as it has always been applied), else the mix shaped and rounded.
size_t Rendering::RenderChunk(size_t frames) {
    if (Direct()) {
        const size_t got = source_.Render(samples_.data(), frames);
        if (plan_.fade.frames > 0) plan_.fade.Apply(samples_.data(), got, written_);
        clipped_ += FullScaleSamples(samples_.data(), 2 * got);
        return got;
    }
    const size_t got = source_.RenderFloat(mix_.data(), frames);
    void* out = format_ == SampleFormat::Int16 ? static_cast<void*>(samples_.data())
                                               : static_cast<void*>(shaped_.data());
    ShapeFrames(mix_.data(), got, written_, shaping_, plan_.fade, format_, out, clipped_);
    return got;
}

std::string OutputName(const RenderRequest& request) {
    return request.output == "-" ? "standard output" : request.output;
}

int Fail(const std::string& name, const std::string& reason) {
    std::fprintf(stderr, "xmrender: %s: %s\n", name.c_str(), reason.c_str());
    return 1;
}

// A text of the module as a tag: printable ASCII kept, every other character (each stored
// byte outside it) a question mark.
std::string TagText(const char* utf8) {
    std::string text;
    for (const char* c = utf8; *c != '\0'; ++c) {
        const auto byte = static_cast<unsigned char>(*c);
        if (byte >= 0x20 && byte < 0x7F)
            text += *c;
        else if (byte < 0x80 || byte >= 0xC0)  // not a continuation byte
            text += '?';
    }
    return text;
}

// The module's file ended early: a warning, or with --strict a refusal.
bool AcceptCut(const RenderRequest& request, const qorxm_player& player) {
    const char* cut = qorxm_warning(&player);
    if (*cut == '\0') return true;
    const std::string name = request.origin.Name();
    if (request.strict) {
        std::fprintf(stderr, "xmrender: %s: %s; --strict refuses it\n", name.c_str(), cut);
        return false;
    }
    std::fprintf(stderr, "xmrender: warning: %s: %s\n", name.c_str(), cut);
    return true;
}

// The length: asked for, or measured at the output's rate by running the sequencer alone,
// so that an endless song is refused before anything is written and the WAV header, the
// fade and the progress line's percent are known from the first frame; a start into the
// song shortens the passes by what it leaves out. False when the measurement was stopped or
// found the passes endless, or the start lies past their end (then error says so).
bool MakePlan(const RenderRequest& request, SongSource& source, uint64_t startFrame, Plan& plan,
              std::string& error) {
    plan.frames = request.frames;
    if (!request.exactLength) {
        uint64_t frames = 0;
        const int measured = source.MeasurePasses(request.passes, frames);
        if (measured == QORXM_ERROR_STOPPED) return false;
        if (measured == QORXM_ERROR_OUT_OF_RANGE) {
            error = std::string(request.passes == 1 ? "one pass of the song is "
                                                    : "the passes of the song are ") +
                    EndlessLength() +
                    " (it may never end); give the length to render with --seconds or --frames";
            return false;
        }
        if (measured != QORXM_OK) {
            error = qorxm_status_text(measured);
            return false;
        }
        if (startFrame >= frames) {
            error = "the start lies past the end of the song's " +
                    std::string(request.passes == 1 ? "pass" : "passes") + " (" +
                    FormatDuration(frames * DisplayRate / request.sound.rate) + ")";
            return false;
        }
        plan.frames = frames - startFrame;
    }
    plan.fade = {plan.frames, std::min(request.fadeFrames, plan.frames)};
    return true;
}

// The channels --mute or --solo named must be the module's.
bool CheckChannels(const SoundOptions& sound, int channels, std::string& error) {
    for (int channel = channels; channel < 32; ++channel) {
        if ((sound.listedChannels >> channel & 1) == 0) continue;
        error = "channel " + std::to_string(channel + 1) + " is not in the module, which has " +
                std::to_string(channels) + " channels";
        return false;
    }
    return true;
}

// Opens the song for playing and moves it to the start asked for.
bool StartSong(const RenderRequest& request, PlayerPtr player, SongSource& source,
               uint64_t& startFrame, std::string& error) {
    const SoundOptions& sound = request.sound;
    if (!source.Open(std::move(player), sound.rate, sound.mutedChannels, error)) return false;
    startFrame = sound.startFrame;
    if (!sound.haveStart) return true;
    if (sound.startOrder >= 0) return source.SeekOrder(sound.startOrder, startFrame, error);
    if (source.SeekFrame(startFrame, error)) return true;
    error = "--start: " + error;
    return false;
}

// One line for the samples that did not fit: clipped by the shaping, or for the player's
// own samples, at full scale.
void ReportClipping(const RenderRequest& request, uint64_t clipped) {
    if (clipped == 0 || request.sound.samples == SampleFormat::Float32) return;
    const bool shaped = request.sound.gainDb != 0 || request.sound.mono ||
                        request.sound.separation != 100 ||
                        request.sound.samples != SampleFormat::Int16;
    std::fprintf(stderr, "xmrender: %s: %llu samples %s; a lower --gain keeps them whole\n",
                 OutputName(request).c_str(), static_cast<unsigned long long>(clipped),
                 shaped ? "clipped" : "at full scale (clipped)");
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
    const uint64_t frameLimit = encoder->FrameLimit(request.sound.samples);
    if (request.exactLength && request.frames > frameLimit) {
        std::fprintf(stderr, "xmrender: at most %llu frames fit in a WAV file\n",
                     static_cast<unsigned long long>(frameLimit));
        return 2;
    }
    std::string error;
    PlayerPtr player = LoadSong(request.origin, QORXM_LOAD_PLAYABLE, error);
    if (player == nullptr) return Fail(request.origin.Name(), error);
    if (!AcceptCut(request, *player)) return 1;
    qorxm_facts song{};
    qorxm_get_loaded_facts(player.get(), &song);
    const std::string title = TagText(song.title);
    const std::string tracker = TagText(song.tracker);
    SongSource source;
    uint64_t startFrame = 0;
    if (!CheckChannels(request.sound, song.channels, error) ||
        !StartSong(request, std::move(player), source, startFrame, error))
        return Fail(request.origin.Name(), error);
    Plan plan;
    if (!MakePlan(request, source, startFrame, plan, error)) {
        return StopRequested() ? Stopped(request, output) : Fail(request.origin.Name(), error);
    }
    if (plan.frames > frameLimit)
        return Fail(OutputName(request),
                    "the song is longer than a WAV file holds; try --format flac");
    const FileIdentity input =
        request.origin.resource ? FileIdentity{} : IdentityOf(request.origin.path);
    if (!output.Open(request.output, input, error)) {
        return StopRequested() ? Stopped(request, output) : Fail(OutputName(request), error);
    }
    ProgressLine progress(request.progress && ProgressLine::StandardErrorIsTerminal(),
                          plan.frames * DisplayRate / request.sound.rate);
    Rendering rendering(source, *encoder, plan, request.sound);
    const StreamFacts facts{plan.frames, request.sound.rate, request.sound.samples, title, tracker};
    const bool done = !StopRequested() && encoder->Begin(output, facts, error) &&
                      rendering.Run(progress, error) && encoder->End(error) && output.Commit(error);
    progress.Clear();
    if (done) {
        ReportClipping(request, rendering.Clipped());
        return 0;
    }
    encoder.reset();  // before the output it writes to is closed
    if (StopRequested()) return Stopped(request, output);
    output.Abandon();
    return Fail(OutputName(request), error);
}

}  // namespace qor
