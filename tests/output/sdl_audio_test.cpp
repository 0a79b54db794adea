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

}  // namespace
}  // namespace qor
