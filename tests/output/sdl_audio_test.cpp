// The SDL audio device and the process-wide player on SDL's dummy and disk drivers.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "platform/sdl_audio_device.h"
#include "player/play_status.h"
#include "player/player.h"
#include "tests/output/capture_compare.h"
#include "tests/output/playback_fixture.h"
#include "tests/output/scoped_environment.h"
#include "tests/output/temp_file.h"
#include "tests/support/muted_capture.h"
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

TEST(SdlAudioDevice, PlaysTheBufferCyclicallyFromItsStartAndStopsAtOnce) {
    const std::string capture = UniqueTempPath("sdl_device.raw");
    ScopedEnvironment disk{{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", capture}};
    std::vector<uint8_t> buffer(35360);
    for (size_t i = 0; i < buffer.size(); ++i) buffer[i] = static_cast<uint8_t>(1 + i % 251);

    SdlAudioDevice device;
    ASSERT_TRUE(device.Open());
    device.Play(buffer.data(), static_cast<uint32_t>(buffer.size()));
    ASSERT_TRUE(WaitUntil([&] { return device.BytesPlayed() >= 3 * buffer.size(); }));
    device.Stop();
    const uint32_t played = device.BytesPlayed();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(device.BytesPlayed(), played) << "the device went on after Stop";
    device.Close();

    const std::vector<uint8_t> written = ReadBytes(capture);
    std::vector<uint8_t> expected;
    for (uint32_t i = 0; i < played; ++i) expected.push_back(buffer[i % buffer.size()]);
    const CaptureMatch match = MatchCapture(written, expected);
    EXPECT_TRUE(match.aligned);
    EXPECT_EQ(match.matchingBytes, played);
    std::remove(capture.c_str());
}

TEST(SdlAudioDevice, PlaysSilenceWhileMutedAndGoesOnInStep) {
    constexpr uint64_t CallbackBytes = 1024 * 4;
    const std::string capture = UniqueTempPath("sdl_muted.raw");
    ScopedEnvironment disk{{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", capture}};
    std::vector<uint8_t> buffer(35360);
    for (size_t i = 0; i < buffer.size(); ++i) buffer[i] = static_cast<uint8_t>(1 + i % 251);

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

    std::vector<uint8_t> expected;
    for (uint32_t i = 0; i < played; ++i) expected.push_back(buffer[i % buffer.size()]);
    const MutedCapture match = MatchMutedCapture(ReadBytes(capture), expected);
    EXPECT_TRUE(match.inStep);
    EXPECT_EQ(match.comparedBytes, played);
    // The callback playing when the setting changed finishes as it began.
    EXPECT_LE(match.mutedStart, mutedAt + CallbackBytes);
    EXPECT_GE(match.mutedStart + CallbackBytes, mutedAt);
    EXPECT_LE(match.mutedEnd, unmutedAt + CallbackBytes);
    EXPECT_GE(match.mutedEnd + CallbackBytes, unmutedAt);
    std::remove(capture.c_str());
}

TEST(SdlPlayback, PlayModuleWithoutAnAudioDeviceFailsAndHoldsNothing) {
    ScopedEnvironment noDevice{{"SDL_AUDIODRIVER", "no-such-driver"}};
    const std::vector<uint8_t> song = WriteXm(ToneSong());
    EXPECT_EQ(PlayModule(reinterpret_cast<uintptr_t>(song.data()), song.size(), SourceMemory), 0u);
    EXPECT_EQ(PlayModule(0, 0, 0), 0u);
}

TEST(SdlPlayback, DiskDriverCapturesExactlyTheOfflineRender) {
    const std::string capture = UniqueTempPath("sdl_playback.raw");
    ScopedEnvironment disk{{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", capture}};
    const std::vector<uint8_t> song = WriteXm(ToneSong());
    const std::vector<uint8_t> expected = AsBytes(RenderOffline(song, 300).samples);

    ASSERT_NE(PlayModule(reinterpret_cast<uintptr_t>(song.data()), song.size(), SourceMemory), 0u);
    PlayedBytes played;
    HeardStatus status{};
    // Well past the two seconds the start renders, so that the streaming thread's blocks
    // are heard too.
    ASSERT_TRUE(WaitUntil([&] {
        return QueryHeardStatus(played, status) && status.bytesPlayed >= 7 * BytesPerSecond / 2;
    }));
    EXPECT_EQ(PlayModule(0, 0, 0), 1u);

    const CaptureMatch match = MatchCapture(ReadBytes(capture), expected);
    EXPECT_TRUE(match.aligned);
    EXPECT_GE(match.matchingBytes, status.bytesPlayed);
    std::remove(capture.c_str());
}

TEST(SdlPlayback, MutedMusicGoesOnInSilenceAndIsHeardInStepAgain) {
    const std::string capture = UniqueTempPath("sdl_playback_muted.raw");
    ScopedEnvironment disk{{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", capture}};
    const std::vector<uint8_t> song = WriteXm(ToneSong());
    const std::vector<uint8_t> expected = AsBytes(RenderOffline(song, 300).samples);

    ASSERT_NE(PlayModule(reinterpret_cast<uintptr_t>(song.data()), song.size(), SourceMemory), 0u);
    PlayedBytes played;
    HeardStatus status{};
    const auto heardUpTo = [&](uint64_t bytes) {
        return WaitUntil(
            [&] { return QueryHeardStatus(played, status) && status.bytesPlayed >= bytes; });
    };
    ASSERT_TRUE(heardUpTo(BytesPerSecond));
    SetMusicMuted(true);
    ASSERT_TRUE(heardUpTo(2 * BytesPerSecond));
    SetMusicMuted(false);
    // Past the two seconds the start renders, so that the streaming thread's blocks are heard
    // after the silence.
    ASSERT_TRUE(heardUpTo(4 * BytesPerSecond));
    EXPECT_EQ(PlayModule(0, 0, 0), 1u);

    const MutedCapture match = MatchMutedCapture(ReadBytes(capture), expected);
    EXPECT_TRUE(match.inStep);
    EXPECT_GE(match.comparedBytes, status.bytesPlayed);
    EXPECT_GT(match.mutedStart, BytesPerSecond / 2);
    EXPECT_GT(match.mutedEnd, match.mutedStart + BytesPerSecond / 2);
    EXPECT_LT(match.mutedEnd, 3 * BytesPerSecond);
    std::remove(capture.c_str());
}

// Frames of 16-bit stereo as 32-bit words: a frame is silent when its word is 0.
std::vector<uint32_t> SoundingFrames(const uint8_t* bytes, size_t byteCount) {
    std::vector<uint32_t> sounding;
    for (size_t i = 0; i + 4 <= byteCount; i += 4) {
        uint32_t frame;
        std::memcpy(&frame, bytes + i, 4);
        if (frame != 0) sounding.push_back(frame);
    }
    return sounding;
}

TEST(SdlPlayback, PausedMusicStandsStillAndResumesWithNoFrameMissingOrDoubled) {
    const std::string capture = UniqueTempPath("sdl_playback_paused.raw");
    ScopedEnvironment disk{{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", capture}};
    const std::vector<uint8_t> song = WriteXm(ToneSong());
    const std::vector<uint8_t> expected = AsBytes(RenderOffline(song, 300).samples);

    ASSERT_NE(PlayModule(reinterpret_cast<uintptr_t>(song.data()), song.size(), SourceMemory), 0u);
    PlayedBytes played;
    HeardStatus status{};
    const auto heardUpTo = [&](uint64_t bytes) {
        return WaitUntil(
            [&] { return QueryHeardStatus(played, status) && status.bytesPlayed >= bytes; });
    };
    ASSERT_TRUE(heardUpTo(BytesPerSecond));
    SetMusicPaused(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(QueryHeardStatus(played, status));
    const uint64_t pausedAt = status.bytesPlayed;
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    ASSERT_TRUE(QueryHeardStatus(played, status));
    EXPECT_EQ(status.bytesPlayed, pausedAt) << "the music went on while paused";
    SetMusicPaused(false);
    // Past the two seconds the start renders, so that the streaming thread's blocks are heard
    // after the pause.
    ASSERT_TRUE(heardUpTo(4 * BytesPerSecond));
    EXPECT_EQ(PlayModule(0, 0, 0), 1u);
    SetMusicPaused(false);

    // The device wrote silence while paused. Without its silent frames the capture is the
    // render's sound, frame for frame, as far as the device counted.
    const std::vector<uint8_t> captured = ReadBytes(capture);
    const std::vector<uint32_t> heard = SoundingFrames(captured.data(), captured.size());
    const std::vector<uint32_t> rendered = SoundingFrames(expected.data(), status.bytesPlayed);
    ASSERT_GE(heard.size(), rendered.size());
    EXPECT_TRUE(std::equal(rendered.begin(), rendered.end(), heard.begin()));
    EXPECT_GE(captured.size(), status.bytesPlayed + BytesPerSecond / 2) << "no pause captured";
    std::remove(capture.c_str());
}

}  // namespace
}  // namespace qor
