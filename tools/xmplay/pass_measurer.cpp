/*
 * Measures the length of songs' passes on one background thread, so that the player need not wait
 * for it. Request queues a file, Work takes the jobs in order and stores each outcome, and Result
 * returns what is known so far. The mutex guards the queue and the results, while the stop flag is
 * also read without it during a measurement.
 */
#include "tools/xmplay/pass_measurer.h"

#include "qorxm.h"
#include "tools/common/song_loading.h"

namespace qor {

// The thread enters Work at once, so every member it uses must be constructed before it.
PassMeasurer::PassMeasurer(size_t songs)
    : results_(songs), requested_(songs, false), thread_([this] { Work(); }) {}

PassMeasurer::~PassMeasurer() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the mutex, so that the worker cannot miss the wake between testing its
        // condition and going to sleep.
        stop_.store(true);
    }
    wake_.notify_one();
    thread_.join();
}

void PassMeasurer::Request(size_t song, const std::string& path) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A song is measured once at most, even if that attempt fails.
        if (song >= requested_.size() || requested_[song]) return;
        requested_[song] = true;
        jobs_.push_back({song, path});
    }
    wake_.notify_one();
}

MeasuredPass PassMeasurer::Result(size_t song) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return song < results_.size() ? results_[song] : MeasuredPass{};
}

void PassMeasurer::Work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_.load() || !jobs_.empty(); });
        if (stop_.load()) return;
        const Job job = jobs_.front();
        jobs_.pop_front();
        // Measuring runs unlocked, so Request and Result do not wait for it; job is a copy,
        // independent of the queue.
        lock.unlock();
        const MeasuredPass result = Measure(job.path);
        lock.lock();
        results_[job.song] = result;
    }
}

MeasuredPass PassMeasurer::Measure(const std::string& path) const {
    std::string error;
    const PlayerPtr player = LoadSong(ModuleOrigin{.path = path}, 0, error);
    if (player == nullptr) return {MeasuredPass::State::Failed, 0, 0};
    // Lets the destructor cut a long measurement short instead of joining only after it ends.
    const auto stopAsked = [](void* measurer) {
        return static_cast<const PassMeasurer*>(measurer)->stop_.load() ? 1 : 0;
    };
    void* self = const_cast<PassMeasurer*>(this);
    uint64_t one = 0;
    switch (qorxm_measure_passes_until(player.get(), 1, stopAsked, self, &one)) {
        case QORXM_OK: {
            // The passes after the first start at the song's restart and, with the same
            // rows from the same state, all last as long as the second.
            uint64_t two = 0;
            const bool later =
                qorxm_measure_passes_until(player.get(), 2, stopAsked, self, &two) == QORXM_OK &&
                two > one;
            // The second figure covers both passes: 1,000 frames for one and 1,800 for two give
            // 800 for each later pass. Without a longer second total it is 0.
            return {MeasuredPass::State::Measured, one, later ? two - one : 0};
        }
        case QORXM_ERROR_OUT_OF_RANGE:
            return {MeasuredPass::State::Endless, 0, 0};
        default:
            break;
    }
    return {MeasuredPass::State::Failed, 0, 0};
}

}  // namespace qor
