// The wave output device as the player uses it: one buffer played in a loop with a growing
// byte count, pause, the stop's fade, and the whole player streaming a song to it. Under Wine the
// tests run on ALSA's null device (scripts/test-windows), which plays faster than real time, so
// they check counts and states, not timing; without any device they are skipped.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "platform/looping_reader.h"
#include "platform/program_audio_device.h"
#include "stream/play_module.h"
#include "stream/source_kinds.h"
#include "tests/output/playback_fixture.h"
#include "tools/xmwriter/xm_writer.h"

namespace qor {
namespace {

using namespace std::chrono_literals;

constexpr uint32_t BufferBytes = 4410 * 4;  // 0.1 s

// Polls the count until it reaches bytes or 10 s pass; returns the last count.
uint32_t WaitForCount(AudioDevice& device, uint32_t bytes) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    uint32_t count = device.BytesPlayed();
    while (count < bytes && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(5ms);
        count = device.BytesPlayed();
    }
    return count;
}

class WaveOutDeviceTest : public testing::Test {
protected:
    void SetUp() override {
        if (!device.Open()) GTEST_SKIP() << "no wave output: " << device.OpenFailure();
    }
    void TearDown() override {
        device.Stop();
        device.Close();
    }

    std::unique_ptr<AudioDevice> owned{NewProgramAudioDevice()};
    AudioDevice& device = *owned;
    std::vector<uint8_t> buffer = std::vector<uint8_t>(BufferBytes);
};

TEST_F(WaveOutDeviceTest, TheBufferLoopsAndTheCountGrowsPastItsLength) {
    device.Play(buffer.data(), BufferBytes);
    EXPECT_GE(WaitForCount(device, 3 * BufferBytes), 3 * BufferBytes);
}

TEST_F(WaveOutDeviceTest, APauseHoldsTheCountAndAResumeGoesOnFromIt) {
    device.Play(buffer.data(), BufferBytes);
    WaitForCount(device, BufferBytes / 2);
    device.SetPaused(true);
    std::this_thread::sleep_for(100ms);
    const uint32_t paused = device.BytesPlayed();
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(device.BytesPlayed(), paused);
    device.SetPaused(false);
    EXPECT_GT(WaitForCount(device, paused + BufferBytes), paused);
}

TEST_F(WaveOutDeviceTest, APlayAskedForWhilePausedStartsPaused) {
    device.SetPaused(true);
    device.Play(buffer.data(), BufferBytes);
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(device.BytesPlayed(), 0u);
    device.SetPaused(false);
    EXPECT_GT(WaitForCount(device, BufferBytes), 0u);
}

TEST_F(WaveOutDeviceTest, AStopReadsTheFadeOutAndThenTheCountStandsStill) {
    device.Play(buffer.data(), BufferBytes);
    WaitForCount(device, BufferBytes);
    const uint32_t beforeStop = device.BytesPlayed();
    device.Stop();
    const uint32_t stopped = device.BytesPlayed();
    EXPECT_GE(stopped - beforeStop, (LoopingReader::FadeFrames - 1) * 4) << "no fade was read";
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(device.BytesPlayed(), stopped);
}

TEST(WaveOutPlayer, APlayedSongStreamsUntilItIsStopped) {
    std::unique_ptr<AudioDevice> device(NewProgramAudioDevice());
    if (!device->Open()) GTEST_SKIP() << "no wave output: " << device->OpenFailure();
    device->Close();
    const std::vector<uint8_t> song = WriteXm(ToneSong());
    stream::StreamPlayer player{.device = device.get()};
    ASSERT_NE(
        PlayModule(player, reinterpret_cast<uintptr_t>(song.data()), song.size(), SourceMemory),
        0u);
    const uint32_t start = device->BytesPlayed();
    EXPECT_GT(WaitForCount(*device, start + 2 * stream::RingBytes), start);
    EXPECT_EQ(PlayModule(player, 0, 0, 0), 1u);
    EXPECT_EQ(PlayModule(player, 0, 0, 0), 0u);
}

}  // namespace
}  // namespace qor
