// The sound options: the defaults bit-identical to a plain render, the rate, the gain with
// its clipping counted, mono and the stereo width, channels muted and solo, the starts, and
// 24-bit and float samples.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/run_xmrender.h"
#include "tests/support/saw_instrument.h"
#include "tests/support/test_folder.h"
#include "tests/xmrender/render_fixture.h"
#include "tools/xmwriter/xm_writer.h"

namespace qor {
namespace {

// Two channels of the saw and, on the second, a speed change (F04) in row 2 that sets the
// whole song's timing; two orders, so that the second can be a start.
XmSong TwoChannelSong() {
    XmSong song = SawSong();
    // Row, channel, then the cell: only effect 0x0F with value 4 is set here, so the row gets
    // timing and no note.
    song.patterns[0].Put(2, 1, {0, 0, 0, 0x0F, 4});
    // The copy comes after the speed change, so both patterns carry it, and before the next line,
    // so only the second pattern gets note 54 at its start.
    song.patterns.push_back(song.patterns[0]);
    song.patterns[1].Put(0, 0, {54, 1, 0, 0, 0});
    song.orders = {0, 1};
    return song;
}

class SoundOptionTest : public SongFolderTest {
protected:
    void SetUp() override { HoldSong("qor-sound", "song.xm", TwoChannelSong()); }

    // The samples of a raw render with the options.
    std::vector<int16_t> Raw(std::vector<std::string> options, const std::string& song = "") {
        // An empty name stands for the fixture's own song. Raw output to "-" has no header, so
        // every byte captured is sample data.
        std::vector<std::string> arguments{song.empty() ? song_ : song, "-o", "-", "--format",
                                           "raw"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        const ProgramRun run = RunRender(arguments, folder_);
        // An ASSERT would return without a value, which does not compile in a function that
        // returns one. So a failed run is reported here and the test goes on with whatever samples
        // came out.
        EXPECT_EQ(run.status, 0) << run.err;
        // Two bytes a sample, left and right in turn: a frame is two entries, and every offset
        // into the result is twice a frame number.
        std::vector<int16_t> samples(run.out.size() / 2);
        // An empty vector's data() may be null, which memcpy must not be given even for zero
        // bytes.
        if (!samples.empty()) std::memcpy(samples.data(), run.out.data(), samples.size() * 2);
        return samples;
    }
};

TEST_F(SoundOptionTest, TheDefaultsGivenOutrightChangeNothing) {
    const std::vector<int16_t> plain = Raw({});
    // Two failed renders would both be empty and compare equal, so the plain one has to hold
    // something first.
    ASSERT_FALSE(plain.empty());
    EXPECT_TRUE(Raw({"--rate", "44100", "--gain", "0", "--stereo-separation", "100"}) == plain);
    // The same defaults in the --name=value form. A gain of minus zero decibels is still a factor
    // of 1.
    EXPECT_TRUE(Raw({"--bits=16", "--gain=-0"}) == plain);
}

// The saw's falling edges, one a cycle. Played at 8,363 sample frames a second, its fall
// from top to bottom is spread over the output frames of one sample frame: each of them
// drops by (height x 8363 / rate), a hundred times what each rises, so a drop of a quarter
// of that marks a fall; its first frame is the edge. The frequency from the frames between.
double SawFrequency(const std::vector<int16_t>& samples, double rate) {
    // Both extremes start at 0 and widen over the left samples only, so silence leaves a height of
    // 0.
    int low = 0;
    int high = 0;
    for (size_t i = 0; i < samples.size(); i += 2) {
        low = std::min<int>(low, samples[i]);
        high = std::max<int>(high, samples[i]);
    }
    // With a height of 20,000 at 44,100 Hz, a falling frame drops about 3,793 and a rising one
    // climbs about 38, so the threshold of 948 lies well clear of both.
    const double fall = (high - low) * 8363.0 / rate / 4;
    std::vector<size_t> edges;
    bool falling = false;
    for (size_t frame = 1; frame < samples.size() / 2; ++frame) {
        // Compares the left sample of the frame before with this one's, which is why the loop
        // starts at frame 1. The subtraction is done in int, so even a drop of 65,535 fits.
        const bool drops = samples[2 * frame - 2] - samples[2 * frame] > fall;
        // At 44,100 Hz one fall lasts about 5.3 output frames. Only the first of such a run is
        // recorded; without the flag each fall would count several times.
        if (drops && !falling) edges.push_back(frame);
        falling = drops;
    }
    // One edge bounds no cycle. The 0 returned then fails the caller's comparison instead of
    // dividing by zero.
    if (edges.size() < 2) return 0;
    // N edges enclose N - 1 cycles. At 44,100 Hz a cycle is about 527.3 frames; measuring from the
    // first edge to the last spreads an error of a frame over some 220,000, far inside the
    // caller's tolerance of 0.05 Hz.
    return rate * static_cast<double>(edges.size() - 1) /
           static_cast<double>(edges.back() - edges.front());
}

TEST(SoundRate, ATestToneLandsOnItsFrequencyAtEveryRate) {
    // This test stands outside the fixture, so it makes its own folder and removes it at the end.
    const std::filesystem::path folder = FreshTestFolder("qor-rate");
    XmSong song;
    song.channelCount = 1;
    song.orders = {0};
    XmPattern pattern;
    pattern.rowCount = 64;
    pattern.Put(0, 0, {49, 1, 0, 0, 0});  // C-4: the sample's 8,363 frames a second
    song.patterns.push_back(pattern);
    song.instruments.push_back(LoopedSawInstrument());
    const std::string path = WriteBytes(folder / "tone.xm", WriteXm(song));
    for (const char* rate : {"44100", "48000", "22050", "96000"}) {
        SCOPED_TRACE(rate);
        const ProgramRun run =
            RunRender({path, "-o", "-", "--rate", rate, "--seconds", "5"}, folder);
        ASSERT_EQ(run.status, 0) << run.err;
        // The WAV header keeps the sample rate at byte 24. A tone rendered at one rate but
        // labelled with another would play at the wrong pitch.
        EXPECT_EQ(Le32(run.out, 24), std::stoul(rate));
        // Everything after the 44 header bytes is taken as samples, so the count below also fails
        // if another chunk follows them. Five seconds at 44,100 Hz must give 441,000 samples.
        std::vector<int16_t> samples((run.out.size() - 44) / 2);
        std::memcpy(samples.data(), run.out.data() + 44, samples.size() * 2);
        EXPECT_EQ(samples.size(), 2 * 5 * std::stoul(rate));
        // A saw of 100 frames played at 8,363 frames a second.
        EXPECT_NEAR(SawFrequency(samples, std::stod(rate)), 83.63, 0.05);
    }
    std::filesystem::remove_all(folder);
}

TEST_F(SoundOptionTest, GainScalesTheMixAndCountsWhatClips) {
    const std::vector<int16_t> plain = Raw({});
    // -6.0206 dB is a factor of 10^(-6.0206 / 20), which is one half.
    const std::vector<int16_t> half = Raw({"--gain", "-6.0206"});
    ASSERT_EQ(half.size(), plain.size());
    // The plain sample is already rounded, so its half can be 0.25 off, and rounding the scaled
    // sample adds up to 0.5: together still under 1.
    for (size_t i = 0; i < plain.size(); ++i) ASSERT_NEAR(half[i], plain[i] / 2.0, 1.0) << i;
    // 24 dB is the highest gain the option takes, a factor of about 15.8, so any sample beyond
    // roughly 2,067 leaves the 16-bit range.
    const ProgramRun loud = RunRender({song_, "-o", "-", "--gain", "24"}, folder_);
    EXPECT_EQ(loud.status, 0);
    // The message is matched in two parts, before and after its number, so the test does not fix
    // how many samples clip.
    EXPECT_NE(loud.err.find("xmrender: standard output: "), std::string::npos) << loud.err;
    EXPECT_NE(loud.err.find(" samples clipped; a lower --gain keeps them whole\n"),
              std::string::npos)
        << loud.err;
    // Without gain the same song must leave the error output empty: the notice depends on
    // clipping, not on the song.
    EXPECT_EQ(RunRender({song_, "-o", "-"}, folder_).err, "");
}

// Eight channels of the saw at full volume: the player's own samples reach full scale.
XmSong LoudSong() {
    XmSong song = SawSong();
    song.channelCount = 8;
    // A fresh pattern drops the notes SawSong put there, so only the eight below sound.
    song.patterns[0] = XmPattern{};
    song.patterns[0].rowCount = 8;
    // Notes 49 to 56, one a channel, start together in row 0. Volume column 0x50 sets 64, the
    // loudest. The cast is needed because 49 + channel is an int, which braces will not narrow.
    for (uint16_t channel = 0; channel < 8; ++channel)
        song.patterns[0].Put(0, channel, {static_cast<uint8_t>(49 + channel), 1, 0x50, 0, 0});
    return song;
}

TEST_F(SoundOptionTest, ThePlayersOwnSamplesAtFullScaleAreCountedExactly) {
    // One pass, and lengths that end within the counter's blocks and past a chunk's end.
    const std::string loud = WriteBytes(folder_ / "loud.xm", WriteXm(LoudSong()));
    // The first entry spells out its type because the loop deduces the type of the whole list from
    // it; the bare braces after it then become vectors too. Being empty, it adds no option and
    // renders the whole song.
    for (const std::vector<std::string>& length : {std::vector<std::string>{},
                                                   {"--frames", "1"},
                                                   {"--frames", "1000"},
                                                   {"--frames", "70001"}}) {
        std::vector<std::string> arguments{loud, "-o", "-", "--format", "raw"};
        arguments.insert(arguments.end(), length.begin(), length.end());
        const ProgramRun run = RunRender(arguments, folder_);
        ASSERT_EQ(run.status, 0) << run.err;
        std::vector<int16_t> samples(run.out.size() / 2);
        std::memcpy(samples.data(), run.out.data(), samples.size() * 2);
        // The test counts for itself, in the samples that were written, every one at either end of
        // the 16-bit range. The program's own count must agree exactly, whatever the length.
        const auto full = std::count_if(samples.begin(), samples.end(), [](int16_t sample) {
            return sample == 32767 || sample == -32768;
        });
        // A length that ends before any sample reaches full scale must print nothing at all, not a
        // count of 0.
        const std::string expected =
            full == 0 ? ""
                      : "xmrender: standard output: " + std::to_string(full) +
                            " samples at full scale (clipped); a lower --gain keeps them whole\n";
        EXPECT_EQ(run.err, expected) << (length.empty() ? "one pass" : length[1]);
        // Only the whole pass is sure to be long enough to ask this of. Without it a song that
        // never reached full scale would pass with every count at 0.
        if (length.empty()) {
            EXPECT_GT(full, 100) << "the song must clip";
        }
    }
}

TEST_F(SoundOptionTest, MonoIsSeparationZeroAndWidthScalesTheSides) {
    const std::vector<int16_t> plain = Raw({});
    const std::vector<int16_t> mono = Raw({"--mono"});
    ASSERT_EQ(mono.size(), plain.size());
    // Steps a frame at a time: i is the left sample and i + 1 the right.
    for (size_t i = 0; i < mono.size(); i += 2) {
        ASSERT_EQ(mono[i], mono[i + 1]) << i;
        ASSERT_NEAR(mono[i], (plain[i] + plain[i + 1]) / 2.0, 1.0) << i;
    }
    // Both spellings must give the same bits, not just close values.
    EXPECT_TRUE(Raw({"--stereo-separation", "0"}) == mono);
    const std::vector<int16_t> wide = Raw({"--stereo-separation", "200"});
    for (size_t i = 0; i < wide.size(); i += 2) {
        // Left is middle + side and right is middle - side. Left 1000 and right 400 have middle
        // 700 and side 300; at 200 the side doubles, so left becomes 1300 and right 100.
        const double middle = (plain[i] + plain[i + 1]) / 2.0;
        const double side = (plain[i] - plain[i + 1]) / 2.0;
        // Middle plus twice the side is 1.5 x left - 0.5 x right. Plain samples up to 0.5 off each
        // carry 1.0 into that, and the result's own rounding adds 0.5, hence the tolerance.
        // Doubling can pass the 16-bit range, so the expected value is clamped.
        ASSERT_NEAR(wide[i], std::clamp(middle + 2 * side, -32768.0, 32767.0), 1.5) << i;
    }
}

TEST_F(SoundOptionTest, ASoloChannelSoundsAsTheSongWithOnlyItsNotes) {
    // The second channel keeps its speed change and loses its notes.
    XmSong alone = TwoChannelSong();
    for (XmPattern& pattern : alone.patterns) {
        // The pattern is rebuilt from channel 0's cells and then replaces the old one whole, so
        // its row count has to be copied as well.
        XmPattern kept;
        kept.rowCount = pattern.rowCount;
        for (const XmPlacedCell& placed : pattern.cells)
            if (placed.channel == 0) kept.Put(placed.row, 0, placed.cell);
        // A silenced channel still runs its effects. Without this cell the copy would stay at its
        // first speed after row 2, and its length and timing would differ from the solo render's.
        kept.Put(2, 1, {0, 0, 0, 0x0F, 4});
        pattern = kept;
    }
    const std::string copy = WriteBytes(folder_ / "alone.xm", WriteXm(alone));
    // The command line counts channels from 1 and the patterns from 0, so --solo 1 keeps channel
    // 0.
    const std::vector<int16_t> solo = Raw({"--solo", "1"});
    EXPECT_TRUE(solo == Raw({}, copy));
    // With two channels, muting the second is the same as soloing the first; muting the first must
    // give something else.
    EXPECT_TRUE(Raw({"--mute", "2"}) == solo);
    EXPECT_FALSE(Raw({"--mute=1"}) == solo);
}

TEST_F(SoundOptionTest, StartsLandWhereAnUnbrokenPlayStands) {
    const std::vector<int16_t> plain = Raw({"--loops", "1"});
    const std::vector<int16_t> later = Raw({"--start", "0.5"});
    // Half a second is 22,050 frames, or 44,100 samples. The sizes must match before the
    // comparison, since std::equal reads as many samples from the plain render as the later one
    // holds.
    ASSERT_EQ(later.size(), plain.size() - 2 * 22050);
    // Equality to the bit means the start has to carry over everything the skipped half second
    // set, including how far each held note has run.
    EXPECT_TRUE(std::equal(later.begin(), later.end(), plain.begin() + 2 * 22050));
    EXPECT_TRUE(Raw({"--start", "0:00.5"}) == later);
    // Order 2 starts after the first pattern's 8 rows: 2 rows of speed 6, then 6 of speed 4.
    const size_t orderTwo = (2 * 6 + 6 * 4) * 882;
    const std::vector<int16_t> second = Raw({"--start-order", "2"});
    ASSERT_EQ(second.size(), plain.size() - 2 * orderTwo);
    // In the unbroken play the second order opens at speed 4, left over from the first, so a start
    // there must open at 4 too, not at the song's initial 6.
    EXPECT_TRUE(std::equal(second.begin(), second.end(), plain.begin() + 2 * orderTwo));
}

TEST_F(SoundOptionTest, WideAndFloatSamples) {
    const std::vector<int16_t> plain = Raw({});
    for (const char* format : {"wav", "flac"}) {
        SCOPED_TRACE(format);
        const std::string out = (folder_ / (std::string("wide.") + format)).string();
        const ProgramRun run = RunRender({song_, "-o", out, "--bits", "24"}, folder_);
        ASSERT_EQ(run.status, 0) << run.err;
        // libsndfile wants the format field zero when it opens such a file for reading, hence the
        // braces.
        SF_INFO info{};
        SNDFILE* file = sf_open(out.c_str(), SFM_READ, &info);
        ASSERT_NE(file, nullptr);
        // The mask strips the container, so one check serves both WAV and FLAC.
        EXPECT_EQ(info.format & SF_FORMAT_SUBMASK, SF_FORMAT_PCM_24);
        std::vector<int32_t> wide(plain.size());
        EXPECT_EQ(sf_readf_int(file, wide.data(), info.frames), info.frames);
        sf_close(file);
        ASSERT_EQ(static_cast<size_t>(2 * info.frames), plain.size());
        // libsndfile returns 24-bit samples in the top bits of 32. Dividing by 65,536 brings them
        // to the 16-bit scale: 65,536,000 is 1000. The 16-bit render may differ only by its
        // rounding, at most 0.5.
        for (size_t i = 0; i < plain.size(); ++i)
            ASSERT_NEAR(wide[i] / 256.0 / 256.0, plain[i], 0.5) << i;
    }
    const std::string out = (folder_ / "float.wav").string();
    ASSERT_EQ(RunRender({song_, "-o", out, "--float"}, folder_).status, 0);
    const std::string wav = ReadText(out);
    EXPECT_EQ(Le16(wav, 20), 3);  // IEEE float
    // Byte 34 of the header holds the bits per sample.
    EXPECT_EQ(Le16(wav, 34), 32);
    std::vector<float> floats(plain.size());
    std::memcpy(floats.data(), wav.data() + 44, floats.size() * 4);
    // Float samples run from -1 to 1, so 0.5 stands for 16,384.
    for (size_t i = 0; i < plain.size(); ++i) ASSERT_NEAR(floats[i] * 32768, plain[i], 0.5) << i;
}

TEST_F(SoundOptionTest, WrongSoundOptionsAreNamed) {
    // Each entry pairs the options with the message they must give. Several sit just outside a
    // limit, such as 7999 and 201; others break the form: a range that runs backwards, an empty
    // list entry, 75 seconds after a minute.
    const std::vector<std::pair<std::vector<std::string>, std::string>> faults = {
        {{"--rate", "7999"}, "--rate: not from 8000 to 192000: 7999"},
        {{"--gain", "loud"}, "--gain: not a number: loud"},
        {{"--gain", "30"}, "--gain: not from -60 to 24: 30"},
        {{"--stereo-separation", "201"},
         "--stereo-separation: not a whole number from 0 to 200: 201"},
        {{"--mono", "--stereo-separation", "50"}, "--mono and --stereo-separation: give only one"},
        {{"--mute", "0"}, "--mute: not a list of channels from 1 to 32 (1,3,5-8): 0"},
        {{"--mute", "3-1"}, "--mute: not a list of channels from 1 to 32 (1,3,5-8): 3-1"},
        {{"--solo", "1,,2"}, "--solo: not a list of channels from 1 to 32 (1,3,5-8): 1,,2"},
        {{"--mute", "1", "--solo", "2"}, "--mute and --solo: give only one, once"},
        {{"--start", "1", "--start-order", "2"}, "--start and --start-order: give only one, once"},
        {{"--start", "1:75"}, "--start: not a time (seconds, or M:SS.s): 1:75"},
        {{"--start-order", "0"}, "--start-order: not an order from 1 to 256: 0"},
        {{"--bits", "8"}, "--bits: not 16 or 24: 8"},
        {{"--float", "--format", "flac"}, "--float: FLAC holds no floats; give --bits 24"},
    };
    for (const auto& [options, message] : faults) {
        SCOPED_TRACE(message);
        // The command is complete and valid before the options are added, so the fault under test
        // is the only one.
        std::vector<std::string> arguments{song_, "-o", (folder_ / "out.wav").string()};
        arguments.insert(arguments.end(), options.begin(), options.end());
        const ProgramRun run = RunRender(arguments, folder_);
        EXPECT_EQ(run.status, 2);
        // rfind from position 0 finds the text only at the very start. Other lines may follow the
        // message.
        EXPECT_EQ(run.err.rfind("xmrender: " + message + "\n", 0), 0u) << run.err;
    }
    // Against the module: a channel it does not have, a start past its end.
    const ProgramRun channel = RunRender({song_, "-o", "-", "--mute", "3"}, folder_);
    // Channel 3 is a valid option value, so it can be refused only once the module is loaded:
    // status 1, where a wrong option gives 2.
    EXPECT_EQ(channel.status, 1);
    EXPECT_EQ(channel.err,
              "xmrender: " + song_ + ": channel 3 is not in the module, which has 2 channels\n");
    const ProgramRun late = RunRender({song_, "-o", "-", "--start", "100"}, folder_);
    EXPECT_EQ(late.status, 1);
    EXPECT_EQ(late.err.rfind("xmrender: " + song_ + ": ", 0), 0u) << late.err;
    const ProgramRun order = RunRender({song_, "-o", "-", "--start-order", "3"}, folder_);
    EXPECT_EQ(order.status, 1);
    EXPECT_EQ(order.err, "xmrender: " + song_ + ": --start-order: the song has no order 3\n");
}

}  // namespace
}  // namespace qor
