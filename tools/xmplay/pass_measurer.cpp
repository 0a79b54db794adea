#include "tools/xmplay/pass_measurer.h"

#include <memory>

#include "player/sequencer/channel_state.h"
#include "player/sequencer/song_end.h"
#include "tools/common/load_module.h"

namespace qor {

PassMeasurer::PassMeasurer(size_t songs)
    : results_(songs), requested_(songs, false), thread_([this] { Work(); }) {}

PassMeasurer::~PassMeasurer() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_.store(true);
    }
    wake_.notify_one();
    thread_.join();
}

void PassMeasurer::Request(size_t song, const std::string& path) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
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
        lock.unlock();
        const MeasuredPass result = Measure(job.path);
        lock.lock();
        results_[job.song] = result;
    }
}

MeasuredPass PassMeasurer::Measure(const std::string& path) const {
    std::string error;
    ModulePtr module = LoadModuleFrom(ModuleOrigin{.path = path}, error);
    if (module == nullptr) return {MeasuredPass::State::Failed, 0, 0};
    auto state = std::make_unique<SequencerState>();
    const auto stopAsked = [this] { return stop_.load(); };
    const PassLength pass = MeasurePasses(*module, *state, 1, stopAsked);
    switch (pass.outcome) {
        case PassLength::Outcome::Measured: {
            // The passes after the first start at the song's restart and, with the same
            // rows from the same state, all last as long as the second.
            const PassLength two = MeasurePasses(*module, *state, 2, stopAsked);
            const bool later =
                two.outcome == PassLength::Outcome::Measured && two.frames > pass.frames;
            return {MeasuredPass::State::Measured, pass.frames,
                    later ? two.frames - pass.frames : 0};
        }
        case PassLength::Outcome::Endless:
            return {MeasuredPass::State::Endless, 0, 0};
        case PassLength::Outcome::Stopped:
            break;
    }
    return {MeasuredPass::State::Failed, 0, 0};
}

}  // namespace qor
