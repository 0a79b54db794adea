// Many starts and stops, and starts while playing, with a device that moves on by itself
// and with the process-wide player on SDL's dummy driver. Run under ThreadSanitizer too.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/program_player.h"
#include "tests/output/playback_fixture.h"
#include "tests/output/scoped_environment.h"

namespace qor {
namespace {

// Plays on by a third of a block every time its position is read.
class RunningDevice final : public AudioDevice {
public:
    bool Open() override { return true; }
    void Play(const uint8_t*, uint32_t) override { bytes_.store(0); }
    uint32_t BytesPlayed() override { return bytes_.fetch_add(BlockBytes / 3); }
    void Stop() override {}
    void Close() override {}
    void SetMuted(bool) override {}
    void SetPaused(bool) override {}

private:
    std::atomic<uint32_t> bytes_{0};
};

TEST(PlaybackStress, StartsAndStopsWhileTheDeviceMovesOn) {
    const std::vector<uint8_t> first = WriteXm(ToneSong());
    const std::vector<uint8_t> second = WriteXm(ToneSong(200, 2));
    RunningDevice device;
    stream::StreamPlayer player{.device = &device};
    for (int cycle = 0; cycle < 100; ++cycle) {
        const std::vector<uint8_t>& song = cycle % 2 ? first : second;
        ASSERT_NE(
            PlayModule(player, reinterpret_cast<uintptr_t>(song.data()), song.size(), SourceMemory),
            0u);
        std::this_thread::sleep_for(std::chrono::microseconds(cycle % 7 * 500));
        if (cycle % 3 == 1) {
            ASSERT_EQ(PlayModule(player, 0, 0, 0), 1u);
            EXPECT_EQ(player.aliveCount.load(), 0);
        }
    }
    EXPECT_EQ(PlayModule(player, 0, 0, 0), 1u);
    EXPECT_EQ(player.aliveCount.load(), 0);
}

TEST(PlaybackStress, StartsAndStopsOnTheSoundDevice) {
    ScopedEnvironment dummy{{"SDL_AUDIODRIVER", "dummy"}};
    const std::vector<uint8_t> first = WriteXm(ToneSong());
    const std::vector<uint8_t> second = WriteXm(ToneSong(90, 4));
    for (int cycle = 0; cycle < 30; ++cycle) {
        const std::vector<uint8_t>& song = cycle % 2 ? first : second;
        ASSERT_NE(PlayModule(reinterpret_cast<uintptr_t>(song.data()), song.size(), SourceMemory),
                  0u);
        std::this_thread::sleep_for(std::chrono::milliseconds(cycle % 5 * 10));
        if (cycle % 3 == 0) {
            ASSERT_EQ(PlayModule(0, 0, 0), 1u);
        }
    }
    EXPECT_EQ(PlayModule(0, 0, 0), 1u);
    EXPECT_EQ(PlayModule(0, 0, 0), 0u);
}

}  // namespace
}  // namespace qor
