// The SDL audio device and the program's stream player on SDL's dummy and disk drivers.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/looping_reader.h"
#include "platform/program_player.h"
#include "platform/sdl_audio_device.h"
#include "qorxm.h"
#include "stream/heard_status.h"
#include "tests/output/playback_fixture.h"
#include "tests/output/scoped_environment.h"
#include "tests/output/temp_file.h"
#include "tests/support/muted_capture.h"
#include "tests/support/one_sample_instrument.h"
#include "tests/support/stop_fade.h"
#include "tests/support/test_folder.h"

namespace qor {
namespace {

constexpr auto HangLimit = std::chrono::seconds(60);
constexpr uint64_t BytesPerSecond = 44100 * 4;

// Polls until ready() holds; false after HangLimit.
template <typename Ready>
bool WaitUntil(Ready ready) {
    const auto limit = std::chrono::steady_clock::now() + HangLimit;
    while (!ready()) {
        if (std::chrono::steady_clock::now() > limit) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

std::vector<uint8_t> AsBytes(const std::vector<int16_t>& samples) {
    std::vector<uint8_t> bytes(samples.size() * 2);
    std::memcpy(bytes.data(), samples.data(), bytes.size());
    return bytes;
}

// SDL's disk driver for the lifetime of the object, writing what is played to a capture file
// of its own, which goes with the object.
struct DiskCapture {
    explicit DiskCapture(const std::string& name) : path(UniqueTempPath(name)) {}
    ~DiskCapture() { std::remove(path.c_str()); }
    DiskCapture(const DiskCapture&) = delete;
    DiskCapture& operator=(const DiskCapture&) = delete;

    const std::string path;
    ScopedEnvironment disk{{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", path}};
};

// A buffer for the device whose bytes count 1 to 251 over and over, so that a shift shows.
std::vector<uint8_t> CountingBuffer() {
    std::vector<uint8_t> buffer(35360);
    for (size_t i = 0; i < buffer.size(); ++i) buffer[i] = static_cast<uint8_t>(1 + i % 251);
    return buffer;
}

// The first `played` bytes of the buffer played cyclically from its start.
std::vector<uint8_t> Cycled(const std::vector<uint8_t>& buffer, uint32_t played) {
    std::vector<uint8_t> expected;
    for (uint32_t i = 0; i < played; ++i) expected.push_back(buffer[i % buffer.size()]);
    return expected;
}

// A song (the tone song unless given) on the process-wide player through the disk driver,
// beside the offline render of the same blocks.
struct DiskPlayback {
    explicit DiskPlayback(const std::string& captureName, const XmSong& played = ToneSong())
        : capture(captureName), song(WriteXm(played)) {}

    // Starts the song; 0 when it does not start.
    uint32_t Start() {
        return PlayModule(reinterpret_cast<uintptr_t>(song.data()), song.size(), SourceMemory);
    }
    // Waits until the device has played `bytes`; status holds what was heard last.
    bool HeardUpTo(uint64_t bytes) {
        return WaitUntil([&] {
            return QueryHeardStatus(ProgramPlayer(), played, status) && status.bytesPlayed >= bytes;
        });
    }

    DiskCapture capture;
    const std::vector<uint8_t> song;
    const std::vector<uint8_t> expected = AsBytes(RenderOffline(song, 300).samples);
    stream::PlayedBytes played;
    stream::HeardStatus status{};
};

constexpr uint32_t Fade = LoopingReader::FadeFrames;

// The frame scaled as the device's fades scale it at `level`.
uint32_t Faded(uint32_t frame, uint32_t level) {
    return ScaledFrame(frame, level, Fade);
}

TEST(SdlAudioDevice, OpeningFailsCleanlyWhenThereIsNoAudioDevice) {
    {
        ScopedEnvironment noDevice{{"SDL_AUDIODRIVER", "no-such-driver"}};
        SdlAudioDevice device;
        EXPECT_FALSE(device.Open());
        EXPECT_NE(device.OpenFailure(), "") << "no reason given";
        EXPECT_FALSE(device.Open()) << "a failed open left something behind";
    }
    ScopedEnvironment dummy{{"SDL_AUDIODRIVER", "dummy"}};
    SdlAudioDevice device;
    ASSERT_TRUE(device.Open());
    device.Close();
}

TEST(SdlAudioDevice, PlaysTheBufferCyclicallyFromItsStartAndFadesOutAtTheStop) {
    const DiskCapture capture("sdl_device.raw");
    const std::vector<uint8_t> buffer = CountingBuffer();

    SdlAudioDevice device;
    ASSERT_TRUE(device.Open());
    device.Play(buffer.data(), static_cast<uint32_t>(buffer.size()));
    ASSERT_TRUE(WaitUntil([&] { return device.BytesPlayed() >= 3 * buffer.size(); }));
    device.Stop();
    const uint32_t played = device.BytesPlayed();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(device.BytesPlayed(), played) << "the device went on after Stop";
    device.Close();

    // The buffer cycled up to the stop, then its next frames fading out, which the count
    // includes, then silence to the end.
    const MutedCapture match =
        MatchStoppedCapture(ReadBytes(capture.path), Cycled(buffer, played), Fade);
    EXPECT_TRUE(match.inStep);
    EXPECT_EQ(match.mutedStart, match.mutedEnd) << "the sound broke off before the stop";
    EXPECT_EQ(match.comparedBytes, played - (Fade - 1) * 4);
}

TEST(SdlAudioDevice, PlaysSilenceWhileMutedAndGoesOnInStep) {
    constexpr uint64_t CallbackBytes = 1024 * 4;
    const DiskCapture capture("sdl_muted.raw");
    const std::vector<uint8_t> buffer = CountingBuffer();

    SdlAudioDevice device;
    ASSERT_TRUE(device.Open());
    device.Play(buffer.data(), static_cast<uint32_t>(buffer.size()));
    const auto playOn = [&](uint64_t bytes) {
        const uint64_t from = device.BytesPlayed();
        return WaitUntil([&] { return device.BytesPlayed() >= from + bytes; });
    };
    ASSERT_TRUE(playOn(buffer.size()));
    device.SetMuted(true);
    const uint64_t mutedAt = device.BytesPlayed();
    ASSERT_TRUE(playOn(2 * buffer.size()));
    device.SetMuted(false);
    const uint64_t unmutedAt = device.BytesPlayed();
    ASSERT_TRUE(playOn(2 * buffer.size()));
    device.Stop();
    const uint32_t played = device.BytesPlayed();
    device.Close();

    const MutedCapture match =
        MatchStoppedCapture(ReadBytes(capture.path), Cycled(buffer, played), Fade);
    EXPECT_TRUE(match.inStep);
    EXPECT_EQ(match.comparedBytes, played - (Fade - 1) * 4);
    // The callback playing when the setting changed finishes as it began.
    EXPECT_LE(match.mutedStart, mutedAt + CallbackBytes);
    EXPECT_GE(match.mutedStart + CallbackBytes, mutedAt);
    EXPECT_LE(match.mutedEnd, unmutedAt + CallbackBytes);
    EXPECT_GE(match.mutedEnd + CallbackBytes, unmutedAt);
}

TEST(SdlPlayback, PlayModuleWithoutAnAudioDeviceFailsAndHoldsNothing) {
    ScopedEnvironment noDevice{{"SDL_AUDIODRIVER", "no-such-driver"}};
    const std::vector<uint8_t> song = WriteXm(ToneSong());
    EXPECT_EQ(PlayModule(reinterpret_cast<uintptr_t>(song.data()), song.size(), SourceMemory), 0u);
    EXPECT_EQ(PlayModule(0, 0, 0), 0u);
}

// A music file that does not load gives the reason alone, whole at a path longer than a
// library message holds, and what plays goes on.
TEST(SdlPlayback, AMusicFileThatDoesNotLoadGivesItsWholeReasonAndWhatPlaysGoesOn) {
    const std::filesystem::path folder = FreshTestFolder("qor-music-file");
    const std::filesystem::path deep = folder / std::string(120, 'd') / std::string(120, 'e');
    std::filesystem::create_directories(deep);
    XmSong noTempo = ToneSong();
    noTempo.bpm = 0;
    const std::string damaged =
        WriteBytes(deep / (std::string(100, 'f') + ".xm"), WriteXm(noTempo));
    ASSERT_GT(damaged.size(), size_t{QORXM_MESSAGE_SIZE});
    ScopedEnvironment dummy{{"SDL_AUDIODRIVER", "dummy"}};
    const std::vector<uint8_t> song = WriteXm(ToneSong());
    ASSERT_NE(PlayModule(reinterpret_cast<uintptr_t>(song.data()), song.size(), SourceMemory), 0u);
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {damaged, "the default BPM is 0 or negative"},
        {(deep / "missing.xm").string(), "No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        std::string reason;
        EXPECT_FALSE(PlayMusicFile(c.path.c_str(), reason));
        EXPECT_EQ(reason, c.reason);
    }
    EXPECT_EQ(PlayModule(0, 0, 0), 1u) << "what played was stopped";
    std::filesystem::remove_all(folder);
}

TEST(SdlPlayback, DiskDriverCapturesExactlyTheOfflineRender) {
    DiskPlayback playback("sdl_playback.raw");
    ASSERT_NE(playback.Start(), 0u);
    // Well past the two seconds the start renders, so that the streaming thread's blocks
    // are heard too.
    ASSERT_TRUE(playback.HeardUpTo(7 * BytesPerSecond / 2));
    EXPECT_EQ(PlayModule(0, 0, 0), 1u);

    // The render up to the stop, its fade, then silence.
    const MutedCapture match =
        MatchStoppedCapture(ReadBytes(playback.capture.path), playback.expected, Fade);
    EXPECT_TRUE(match.inStep);
    EXPECT_EQ(match.mutedStart, match.mutedEnd) << "the sound broke off before the stop";
    EXPECT_GE(match.comparedBytes, playback.status.bytesPlayed);
}

TEST(SdlPlayback, MutedMusicGoesOnInSilenceAndIsHeardInStepAgain) {
    DiskPlayback playback("sdl_playback_muted.raw");
    ASSERT_NE(playback.Start(), 0u);
    ASSERT_TRUE(playback.HeardUpTo(BytesPerSecond));
    SetMusicMuted(true);
    ASSERT_TRUE(playback.HeardUpTo(2 * BytesPerSecond));
    SetMusicMuted(false);
    // Past the two seconds the start renders, so that the streaming thread's blocks are heard
    // after the silence.
    ASSERT_TRUE(playback.HeardUpTo(4 * BytesPerSecond));
    EXPECT_EQ(PlayModule(0, 0, 0), 1u);

    const MutedCapture match =
        MatchStoppedCapture(ReadBytes(playback.capture.path), playback.expected, Fade);
    EXPECT_TRUE(match.inStep);
    EXPECT_GE(match.comparedBytes, playback.status.bytesPlayed);
    EXPECT_GT(match.mutedStart, BytesPerSecond / 2);
    EXPECT_GT(match.mutedEnd, match.mutedStart + BytesPerSecond / 2);
    EXPECT_LT(match.mutedEnd, 3 * BytesPerSecond);
}

TEST(SdlPlayback, APauseFadesOutAndTheResumeFadesInWithNoFrameMissingOrDoubled) {
    DiskPlayback playback("sdl_playback_paused.raw");
    stream::HeardStatus& status = playback.status;
    ASSERT_NE(playback.Start(), 0u);
    ASSERT_TRUE(playback.HeardUpTo(BytesPerSecond));
    SetMusicPaused(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(QueryHeardStatus(ProgramPlayer(), playback.played, status));
    const uint64_t pausedAt = status.bytesPlayed;
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    ASSERT_TRUE(QueryHeardStatus(ProgramPlayer(), playback.played, status));
    EXPECT_EQ(status.bytesPlayed, pausedAt) << "the music went on while paused";
    SetMusicPaused(false);
    // Past the two seconds the start renders, so that the streaming thread's blocks are heard
    // after the pause.
    ASSERT_TRUE(playback.HeardUpTo(4 * BytesPerSecond));
    EXPECT_EQ(PlayModule(0, 0, 0), 1u);
    SetMusicPaused(false);

    // The capture: silence while the device starts, the render up to the pause, the last
    // frames before it fading out (levels 881 down to 1), silence, then the render from the
    // next frame on, fading in (levels 1 up to 881) and then whole.
    const std::vector<uint32_t> captured = CaptureFrames(ReadBytes(playback.capture.path));
    const std::vector<uint32_t> render = CaptureFrames(playback.expected);
    size_t lead = 0;
    while (lead < captured.size() && captured[lead] == 0) ++lead;
    size_t firstSound = 0;
    while (render[firstSound] == 0) ++firstSound;
    ASSERT_GE(lead, firstSound);
    lead -= firstSound;
    size_t whole = 0;
    while (lead + whole < captured.size() && captured[lead + whole] == render[whole]) ++whole;
    ASSERT_GT(whole, 44100u);
    const size_t fadeStart = whole;  // the first frame the pause scaled
    for (uint32_t j = 0; j + 1 < Fade; ++j)
        ASSERT_EQ(captured[lead + fadeStart + j], Faded(render[fadeStart + j], Fade - 1 - j)) << j;
    const size_t resumed = fadeStart + Fade - 1;  // the render's first frame after the pause
    // Where the fade in starts: the first place after the pause from which the capture, once
    // the fade is over, is the render going on whole.
    const auto goesOn = [&](size_t from) {
        return from + Fade + 999 <= captured.size() &&
               std::equal(render.begin() + resumed + Fade - 1,
                          render.begin() + resumed + Fade + 999,
                          captured.begin() + from + Fade - 1);
    };
    size_t fadeIn = lead + resumed;
    while (fadeIn < captured.size() && !goesOn(fadeIn)) ++fadeIn;
    ASSERT_LT(fadeIn, captured.size()) << "the render does not go on after the pause";
    for (uint32_t j = 0; j + 1 < Fade; ++j)
        ASSERT_EQ(captured[fadeIn + j], Faded(render[resumed + j], j + 1)) << j;
    for (size_t i = lead + resumed; i < fadeIn; ++i) ASSERT_EQ(captured[i], 0u) << i;
    EXPECT_GE(fadeIn - (lead + resumed), 44100u / 2) << "no pause captured";
    const uint64_t heardFrames = status.bytesPlayed / 4;
    for (size_t i = resumed + Fade - 1; i < heardFrames; ++i)
        ASSERT_EQ(captured[fadeIn + (i - resumed)], render[i]) << i;
}

// A square wave at full scale on every channel from the first frame on, held for ever: the
// loudest note there is, so that a stop that cut it off would step by the whole swing.
XmSong SquareSong() {
    XmSample square;
    square.sixteenBit = true;
    for (int i = 0; i < 100; ++i) square.frames.push_back(i < 50 ? 32767 : -32768);
    square.loop = XmLoop::Forward;
    square.loopLength = 100;
    XmSong song;
    song.instruments.push_back(OneSampleInstrument(square));
    XmPattern held;
    held.rowCount = 64;
    for (int channel = 0; channel < song.channelCount; ++channel)
        held.Put(0, channel, XmCell{49, 1});
    song.patterns = {held};
    song.orders = {0};
    return song;
}

// The largest step between neighbouring samples of one side over frames [from, to) of
// interleaved stereo samples.
int LargestStep(const std::vector<int16_t>& samples, size_t from, size_t to) {
    int largest = 0;
    for (size_t i = 2 * from + 2; i < 2 * to; ++i) {
        largest = std::max(largest, std::abs(samples[i] - samples[i - 2]));
    }
    return largest;
}

TEST(SdlPlayback, AStopMidNoteFallsToSilenceWithNoStepLargerThanTheMusicsOwn) {
    DiskPlayback playback("sdl_playback_stopped.raw", SquareSong());
    ASSERT_NE(playback.Start(), 0u);
    ASSERT_TRUE(playback.HeardUpTo(BytesPerSecond));
    EXPECT_EQ(PlayModule(0, 0, 0), 1u);

    const std::vector<uint8_t> bytes = ReadBytes(playback.capture.path);
    const MutedCapture match = MatchStoppedCapture(bytes, playback.expected, Fade);
    ASSERT_TRUE(match.inStep) << "not the render, its fade and silence";
    ASSERT_EQ(match.mutedStart, match.mutedEnd) << "the sound broke off before the stop";
    const std::vector<int16_t> captured = AsSamples(bytes);
    const size_t frames = captured.size() / 2;
    const size_t sounding = match.leadingBytes / 4;
    const size_t stop = sounding + match.comparedBytes / 4;
    ASSERT_GT(stop, sounding + 44100 / 2);
    // Loud where it stops: cut off there, the sound would have stepped by half the scale.
    const auto fadeStart = captured.begin() + 2 * static_cast<ptrdiff_t>(stop);
    EXPECT_GE(
        std::abs(*std::max_element(fadeStart - 2, fadeStart + 2,
                                   [](int16_t a, int16_t b) { return std::abs(a) < std::abs(b); })),
        16384);

    EXPECT_LE(LargestStep(captured, stop - 1, frames), LargestStep(captured, sounding, stop))
        << "the fade steps further than the music does";
    size_t silent = frames;
    while (captured[2 * silent - 1] == 0 && captured[2 * silent - 2] == 0) --silent;
    EXPECT_LE(LargestStep(captured, silent - 1, frames), 32768 / static_cast<int>(Fade) + 1)
        << "the step into silence is a click";
}

}  // namespace
}  // namespace qor
