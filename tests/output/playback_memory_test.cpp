// The playback's memory: starts that fail after the device opened (no memory for the module
// record, the song's handle or the ring, or no thread for the writer), and a streaming thread
// that allocates nothing. Every global allocation of this test program goes through the
// forms below.
#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <thread>

#include "qorxm/player_handle.h"
#include "stream/heard_status.h"
#include "stream/song_list.h"
#include "tests/output/playback_fixture.h"

namespace {

// The next nothrow allocation of exactly this many bytes fails; 0 when none is to fail.
std::atomic<std::size_t> failingSize{0};

// While watching, the allocations made by any thread but the watching one are counted.
std::atomic<bool> watching{false};
std::thread::id watchingThread;
std::atomic<long> othersAllocations{0};

void* Allocate(std::size_t size, std::size_t alignment) {
    if (watching.load() && std::this_thread::get_id() != watchingThread) ++othersAllocations;
    size = size == 0 ? 1 : size;
    void* memory =
        alignment <= alignof(std::max_align_t)
            ? std::malloc(size)
            : std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
    if (memory == nullptr) throw std::bad_alloc();
    return memory;
}

// Kept out of line: inlined where the compiler sees the matching new-expression, the free
// would look like a mismatch to it.
[[gnu::noinline]] void Release(void* memory) noexcept {
    std::free(memory);
}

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

void* operator new(std::size_t size) {
    return Allocate(size, 0);
}
void* operator new[](std::size_t size) {
    return Allocate(size, 0);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return Allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return Allocate(size, static_cast<std::size_t>(alignment));
}
void operator delete(void* memory) noexcept {
    Release(memory);
}
void operator delete[](void* memory) noexcept {
    Release(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    Release(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    Release(memory);
}
void operator delete(void* memory, std::align_val_t) noexcept {
    Release(memory);
}
void operator delete[](void* memory, std::align_val_t) noexcept {
    Release(memory);
}
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept {
    Release(memory);
}
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept {
    Release(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
    Release(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
    Release(memory);
}
void operator delete(void* memory, std::align_val_t, const std::nothrow_t&) noexcept {
    Release(memory);
}

// The nothrow forms, with the failure above added; they allocate through the throwing forms.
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

// A start whose streaming thread cannot be created fails and leaves nothing playing: the
// device, started on the pre-filled ring, is stopped and closed again and the song released,
// so that it does not loop the first two seconds until the next call.
TEST_F(PlaybackTest, WithoutAStreamingThreadTheStartFailsAndStopsTheDevice) {
    const std::vector<uint8_t> song = WriteXm(ToneSong());
    const OfflineRender expected = RenderOffline(song, RingBlocks);
    {
        NoThreads noThreads;
        EXPECT_EQ(StartMemory(song), 0u);
    }
    EXPECT_EQ(device.Calls(),
              (Calls{DeviceCall::Open, DeviceCall::Play, DeviceCall::Stop, DeviceCall::Close}));
    EXPECT_EQ(player.aliveCount.load(), 0);
    EXPECT_FALSE(player.deviceOpen);
    EXPECT_EQ(player.current, nullptr);
    const std::vector<uint8_t> played = device.PlayedAtStart();
    ASSERT_EQ(played.size(), RingBytes);
    EXPECT_EQ(std::memcmp(played.data(), expected.samples.data(), RingBytes), 0);
    EXPECT_EQ(PlayModule(player, 0, 0, 0), 0u) << "a failed start left a song to release";
}

// Counts the allocations of every other thread while it lives.
class OthersAllocations {
public:
    OthersAllocations() {
        watchingThread = std::this_thread::get_id();
        othersAllocations.store(0);
        watching.store(true);
    }
    ~OthersAllocations() { watching.store(false); }
    long Count() const { return othersAllocations.load(); }
};

stream::SongHandle Handle(const std::vector<uint8_t>& bytes) {
    qorxm_player* handle = nullptr;
    EXPECT_EQ(qorxm_load_memory(bytes.data(), bytes.size(), 0, &handle, nullptr), QORXM_OK);
    return stream::SongHandle(handle);
}

// The streaming thread renders a song to its end, takes the queued one over within a block,
// renders that one to its end and the list's end after it: all without allocating.
TEST_F(PlaybackTest, TheStreamingThreadAllocatesNothing) {
    const std::vector<uint8_t> first = WriteXm(ToneSong());
    const std::vector<uint8_t> second = WriteXm(ToneSong(140, 5));
    ASSERT_EQ(stream::StartSongs(player, {Handle(first), 1, 0}, 0, {Handle(second), 1, 1}),
              stream::SongStart::Playing);
    device.MoveTo(BlockBytes);
    ASSERT_TRUE(device.WaitForCatchUp());
    OthersAllocations allocations;
    for (uint32_t block = 2; block < 5 * RingBlocks; ++block) {
        device.MoveTo(block * BlockBytes);
        ASSERT_TRUE(device.WaitForCatchUp());
    }
    EXPECT_EQ(allocations.Count(), 0);
    stream::HeardStatus status{};
    stream::PlayedBytes played;
    ASSERT_TRUE(QueryHeardStatus(player, played, status));
    EXPECT_EQ(status.tag, stream::NoSongTag) << "the list has not been played to its end";
}

}  // namespace
}  // namespace qor
