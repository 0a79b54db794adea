// xmrender's formats (WAV, FLAC decoding to the WAV's samples, raw PCM, by name or by
// --format, to a file or standard output) and the fade at the end of a render.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/run_xmrender.h"
#include "tests/support/test_folder.h"
#include "tests/xmrender/render_fixture.h"

namespace qor {
namespace {

using FormatTest = XmrenderFolderTest;

// The samples of a sound file, decoded by libsndfile to its end (a stream written to a pipe
// does not say its length); empty when it cannot be read as 16-bit stereo at 44,100 Hz.
std::vector<int16_t> Decode(const std::string& path, int& format) {
    // libsndfile wants the format field to be zero when it opens a file for reading, hence the
    // braces.
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) return {};
    // Set only once the file is open; after a failed open the caller's value stays as it was.
    format = info.format;
    std::vector<int16_t> samples;
    int16_t chunk[2 * 4096];
    sf_count_t read = 0;
    while ((read = sf_readf_short(file, chunk, 4096)) > 0)
        samples.insert(samples.end(), chunk, chunk + 2 * read);
    sf_close(file);
    if (info.channels != 2 || info.samplerate != 44100) return {};
    return samples;
}

// Two bytes make a sample, copied in the machine's own byte order; an odd last byte is dropped.
// The check for emptiness keeps a possibly null data() away from memcpy.
std::vector<int16_t> SamplesOfRaw(const std::string& bytes) {
    std::vector<int16_t> samples(bytes.size() / 2);
    if (!samples.empty()) std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

TEST_F(FormatTest, FlacDecodesToTheWavSamplesAndRawIsTheWavData) {
    const std::string wav = (folder_ / "out.wav").string();
    const std::string flac = (folder_ / "out.flac").string();
    const std::string named = (folder_ / "named.raw").string();
    const std::string chosen = (folder_ / "chosen.pcm").string();
    // The four renders differ only in their output: three take the format from the file name, and
    // chosen.pcm gets it from --format. The first list spells out its type because the loop could
    // not deduce one from bare braces.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{song_, "-o", wav, "--loops", "2"},
          {song_, "-o", flac, "--loops", "2"},
          {song_, "-o", named, "--loops", "2"},
          {song_, "-o", chosen, "--loops", "2", "--format", "raw"}}) {
        const ProgramRun run = RunRender(arguments, folder_);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
    }
    const std::vector<int16_t> samples = SamplesOf(ReadText(wav));
    // Two passes of 42336 frames with two channels make 169344 samples. Fixing the size first
    // means the comparisons below cannot succeed on empty data.
    ASSERT_EQ(samples.size(), 2 * 2 * SawSongPassFrames);
    int format = 0;
    // FLAC is lossless, so the samples must be equal, not merely close.
    EXPECT_TRUE(Decode(flac, format) == samples);
    EXPECT_EQ(format, SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
    EXPECT_TRUE(SamplesOfRaw(ReadText(named)) == samples);
    EXPECT_TRUE(SamplesOfRaw(ReadText(chosen)) == samples);
    EXPECT_EQ(ReadText(flac).rfind("fLaC", 0), 0u);
}

TEST_F(FormatTest, StandardOutputTakesWavOrRawAndAFormatOverridesTheName) {
    const std::string wav = (folder_ / "out.wav").string();
    ASSERT_EQ(RunRender({song_, "-o", wav}, folder_).status, 0);
    ProgramRun run = RunRender({song_, "-o", "-"}, folder_);
    EXPECT_EQ(run.status, 0) << run.err;
    // Byte for byte the same, so the size fields in the header must also be right on standard
    // output. EXPECT_TRUE keeps the binary data out of a failure message.
    EXPECT_TRUE(run.out == ReadText(wav));
    run = RunRender({song_, "-o", "-", "--format", "raw"}, folder_);
    EXPECT_EQ(run.status, 0) << run.err;
    // Raw output is the WAV without its 44 header bytes.
    EXPECT_TRUE(run.out == ReadText(wav).substr(44));
    // The name asks for FLAC and the option for WAV; a file equal to the plain WAV shows that the
    // option wins.
    const std::string wavNamedFlac = (folder_ / "really-wav.flac").string();
    run = RunRender({song_, "-o", wavNamedFlac, "--format", "wav"}, folder_);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(ReadText(wavNamedFlac) == ReadText(wav));
}

TEST_F(FormatTest, FlacGoesToStandardOutputToo) {
    const std::string flac = (folder_ / "out.flac").string();
    ASSERT_EQ(RunRender({song_, "-o", flac}, folder_).status, 0);
    const ProgramRun run = RunRender({song_, "-o", "-", "--format", "flac"}, folder_);
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string piped = (folder_ / "piped.flac").string();
    // Decode takes a path, so the captured bytes go to a file first.
    WriteBytes(piped, std::vector<uint8_t>(run.out.begin(), run.out.end()));
    int format = 0;
    const std::vector<int16_t> samples = Decode(piped, format);
    // Decode gives an empty list on failure, and two failures would compare equal below; the size
    // check rules that out.
    EXPECT_EQ(samples.size(), 2 * SawSongPassFrames);
    // Samples are compared, not bytes, because a streamed FLAC may differ from the file in its
    // header.
    EXPECT_TRUE(samples == Decode(flac, format));
}

// `fadeFrames` is the fade in seconds times 44100, but no more than `frames`: "0.5" gives 22050.
struct FadeCase {
    std::vector<std::string> length;  // the length options
    size_t frames;                    // the render's length
    std::string fade;
    size_t fadeFrames;
};

class FadeTest : public XmrenderFolderTest, public testing::WithParamInterface<FadeCase> {};

TEST_P(FadeTest, OnlyTheLastFramesFallLinearlyToSilence) {
    const FadeCase& c = GetParam();
    const std::string plain = (folder_ / "plain.wav").string();
    const std::string faded = (folder_ / "faded.wav").string();
    std::vector<std::string> arguments{song_, "-o", plain};
    arguments.insert(arguments.end(), c.length.begin(), c.length.end());
    ASSERT_EQ(RunRender(arguments, folder_).status, 0);
    // Index 2 is the value of -o, so the second render keeps the song and length options and
    // changes only its output and the added fade.
    arguments[2] = faded;
    arguments.insert(arguments.end(), {"--fade", c.fade});
    const ProgramRun run = RunRender(arguments, folder_);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<int16_t> before = SamplesOf(ReadText(plain));
    const std::vector<int16_t> after = SamplesOf(ReadText(faded));
    ASSERT_EQ(before.size(), 2 * c.frames);
    ASSERT_EQ(after.size(), 2 * c.frames);
    // With a fade as long as the render, start is 0 and every frame is scaled. With no fade, start
    // equals the frame count: the comparison below covers the whole render, and the loop with its
    // division by fadeFrames never runs.
    const size_t start = c.frames - c.fadeFrames;
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + 2 * start, after.begin()));
    for (size_t frame = start; frame < c.frames; ++frame) {
        // The first faded frame keeps gain 1 and the last has 1 / fadeFrames, not 0. For 30000
        // frames and a fade of 4410, frame 25590 gets 4410 / 4410 and frame 29999 gets 1 / 4410.
        const double gain = double(c.frames - frame) / double(c.fadeFrames);
        // Both channels of a frame share its gain. lround rounds halves away from zero, and the
        // program must round the same way for the samples to match exactly.
        for (size_t i = 2 * frame; i < 2 * frame + 2; ++i)
            ASSERT_EQ(after[i], std::lround(before[i] * gain)) << frame;
    }
}

// An empty length means the default of one pass. The fade of 10 s would be 441000 frames, so it is
// cut to the 3000 there are.
INSTANTIATE_TEST_SUITE_P(
    Fades, FadeTest,
    testing::Values(FadeCase{{}, SawSongPassFrames, "0.5", 22050},
                    FadeCase{{"--loops", "2"}, 2 * SawSongPassFrames, "0.25", 11025},
                    FadeCase{{"--frames", "30000"}, 30000, "0.1", 4410},
                    FadeCase{{"--frames", "3000"}, 3000, "10", 3000},
                    FadeCase{{"--seconds", "1"}, 44100, "0", 0}));

}  // namespace
}  // namespace qor
