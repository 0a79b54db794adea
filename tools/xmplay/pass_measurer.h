// The length of one pass of each song of a list, measured on a thread of its own, one song
// after the other, so that the player keeps taking keys and drawing its status line while a
// long or hostile song is measured. Each song is loaded again for it, into an engine library
// handle of its own: measuring never touches a module that plays.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qor {

struct MeasuredPass {
    enum class State : uint8_t { Waiting, Measured, Endless, Failed };
    State state = State::Waiting;
    uint64_t frames = 0;       // the first pass's length when Measured
    uint64_t laterFrames = 0;  // the length of each pass after it (from the restart); 0 when
                               // it could not be measured
};

class PassMeasurer {
public:
    // For songs numbered 0 .. songs - 1. Starts the thread, which inherits the signal mask
    // of the calling thread.
    explicit PassMeasurer(size_t songs);
    // Stops a measurement under way (within a millisecond or so) and ends the thread.
    ~PassMeasurer();
    PassMeasurer(const PassMeasurer&) = delete;
    PassMeasurer& operator=(const PassMeasurer&) = delete;

    // Asks for the song's pass to be measured, after those asked for before; a song is
    // measured once, later requests for it are ignored.
    void Request(size_t song, const std::string& path);

    MeasuredPass Result(size_t song) const;

private:
    struct Job {
        size_t song = 0;
        std::string path;
    };

    void Work();
    MeasuredPass Measure(const std::string& path) const;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    std::vector<MeasuredPass> results_;
    std::vector<bool> requested_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace qor
