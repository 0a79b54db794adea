/*
 * Plays no sound: the test's thread sets a byte position, the streaming thread reads it, and each
 * read is counted and signalled so that the test can sleep until enough reads have followed its
 * last move. One mutex guards the state both threads touch. The played buffer is borrowed from
 * Play to Stop.
 */
#include "tests/output/manual_device.h"

#include <chrono>

namespace qor {
namespace {

constexpr auto HangLimit = std::chrono::seconds(60);

}  // namespace

bool ManualDevice::Open() {
    Record(DeviceCall::Open);
    return opens_;
}

void ManualDevice::Play(const uint8_t* buffer, uint32_t byteCount) {
    // Comes before the lock, because Record takes the same non-recursive mutex.
    Record(DeviceCall::Play);
    std::lock_guard lock(mutex_);
    playedAtStart_.assign(buffer, buffer + byteCount);
    buffer_ = buffer;
    position_ = 0;
    queriesSinceMove_ = 0;
}

uint32_t ManualDevice::BytesPlayed() {
    std::lock_guard lock(mutex_);
    // Counted under the lock that also covers the returned position, so a read counted since
    // MoveTo has seen the new position.
    ++queriesSinceMove_;
    ++queries_;
    queried_.notify_all();
    return position_;
}

void ManualDevice::Stop() {
    Record(DeviceCall::Stop);
    std::lock_guard lock(mutex_);
    buffer_ = nullptr;
}

void ManualDevice::Close() {
    Record(DeviceCall::Close);
}

void ManualDevice::SetMuted(bool muted) {
    std::lock_guard lock(mutex_);
    muted_ = muted;
}

void ManualDevice::MoveTo(uint32_t bytesPlayed) {
    std::lock_guard lock(mutex_);
    position_ = bytesPlayed;
    queriesSinceMove_ = 0;
}

bool ManualDevice::WaitForQueries(uint64_t count) {
    std::unique_lock lock(mutex_);
    // Reads made before this call count too, as the condition is tested before sleeping; on a
    // timeout its last value is returned.
    return queried_.wait_for(lock, HangLimit, [&] { return queriesSinceMove_ >= count; });
}

uint64_t ManualDevice::QueryCount() {
    std::lock_guard lock(mutex_);
    return queries_;
}

std::vector<DeviceCall> ManualDevice::Calls() {
    std::lock_guard lock(mutex_);
    return calls_;
}

std::vector<uint8_t> ManualDevice::PlayedAtStart() {
    std::lock_guard lock(mutex_);
    return playedAtStart_;
}

const int16_t* ManualDevice::Buffer() {
    std::lock_guard lock(mutex_);
    return reinterpret_cast<const int16_t*>(buffer_);
}

void ManualDevice::SetPaused(bool paused) {
    std::lock_guard lock(mutex_);
    paused_ = paused;
}

bool ManualDevice::Paused() {
    std::lock_guard lock(mutex_);
    return paused_;
}

bool ManualDevice::Muted() {
    std::lock_guard lock(mutex_);
    return muted_;
}

void ManualDevice::Record(DeviceCall call) {
    std::lock_guard lock(mutex_);
    calls_.push_back(call);
}

}  // namespace qor
