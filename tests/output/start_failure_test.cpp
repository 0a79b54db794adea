// Starts that fail after the device opened: no memory for the module record, the song's
// handle or the ring, or no thread for the writer.
#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <cstddef>
#include <cstring>
#include <new>

#include "qorxm/player_handle.h"
#include "tests/output/playback_fixture.h"

namespace {

// The next nothrow allocation of exactly this many bytes fails; 0 when none is to fail.
std::atomic<std::size_t> failingSize{0};

template <typename Allocate>
void* AllocateOrFail(std::size_t size, Allocate allocate) noexcept {
    std::size_t expected = size;
    if (size != 0 && failingSize.compare_exchange_strong(expected, 0)) return nullptr;
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace

// The ordinary nothrow forms, with the failure above added; they allocate through the
// throwing forms, so the ordinary delete releases their memory.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return AllocateOrFail(size, [](std::size_t n) { return ::operator new(n); });
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return AllocateOrFail(size, [](std::size_t n) { return ::operator new[](n); });
}

// The form for records aligned beyond the default (a song's handle).
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AllocateOrFail(size,
                          [alignment](std::size_t n) { return ::operator new(n, alignment); });
}

namespace qor {
namespace {

using Calls = std::vector<DeviceCall>;

TEST_F(PlaybackTest, StartWithoutMemoryClosesTheDeviceAndLeavesNothingBehind) {
    struct Shortage {
        const char* what;
        std::size_t size;
    };
    const Shortage shortages[] = {
        {"module record", sizeof(Module)},
        {"handle", sizeof(qorxm_player)},
        {"ring", stream::RingBytes},
    };
    const std::vector<uint8_t> song = WriteXm(ToneSong());
    for (const Shortage& shortage : shortages) {
        SCOPED_TRACE(shortage.what);
        ManualDevice fresh;
        stream::StreamPlayer starved{.device = &fresh};
        failingSize.store(shortage.size);
        EXPECT_EQ(PlayModule(starved, reinterpret_cast<uintptr_t>(song.data()), song.size(),
                             SourceMemory),
                  0u);
        EXPECT_EQ(failingSize.exchange(0), 0u) << "the allocation was not made";
        EXPECT_EQ(fresh.Calls(), (Calls{DeviceCall::Open, DeviceCall::Stop, DeviceCall::Close}));
        EXPECT_FALSE(starved.deviceOpen);
        EXPECT_EQ(starved.current, nullptr);
        EXPECT_EQ(starved.ring, nullptr);
        EXPECT_EQ(PlayModule(starved, 0, 0, 0), 0u);
    }
}

// Makes every thread created while it lives fail for want of memory for its stack.
class NoThreads {
public:
    NoThreads() {
        pthread_getattr_default_np(&saved_);
        pthread_attr_t huge;
        pthread_attr_init(&huge);
        pthread_attr_setstacksize(&huge, std::size_t{1} << 46);
        pthread_setattr_default_np(&huge);
        pthread_attr_destroy(&huge);
    }
    ~NoThreads() {
        pthread_setattr_default_np(&saved_);
        pthread_attr_destroy(&saved_);
    }

private:
    pthread_attr_t saved_;
};

TEST_F(PlaybackTest, WithoutAStreamingThreadThePreFilledRingPlaysOnUntilTheNextCall) {
    const std::vector<uint8_t> song = WriteXm(ToneSong());
    const OfflineRender expected = RenderOffline(song, RingBlocks);
    {
        NoThreads noThreads;
        EXPECT_EQ(StartMemory(song), 0u);
    }
    EXPECT_EQ(device.Calls(), (Calls{DeviceCall::Open, DeviceCall::Play}));
    EXPECT_EQ(player.aliveCount.load(), 0);
    EXPECT_TRUE(player.deviceOpen);
    const std::vector<uint8_t> played = device.PlayedAtStart();
    ASSERT_EQ(played.size(), RingBytes);
    EXPECT_EQ(std::memcmp(played.data(), expected.samples.data(), RingBytes), 0);
    device.MoveTo(10 * BlockBytes);
    EXPECT_EQ(device.QueryCount(), 0u) << "something polls the device";

    EXPECT_EQ(PlayModule(player, 0, 0, 0), 1u);
    EXPECT_EQ(device.Calls(),
              (Calls{DeviceCall::Open, DeviceCall::Play, DeviceCall::Stop, DeviceCall::Close}));
}

}  // namespace
}  // namespace qor
