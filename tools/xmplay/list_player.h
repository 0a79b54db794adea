// The list of files xmplay plays on the program's stream player: each song for its passes, the
// next one queued to follow with no gap, files that cannot be played reported and skipped,
// and the listener's commands (pause, mute, seek, next, previous).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "stream/stream_thread.h"
#include "tools/xmplay/keys.h"
#include "tools/xmplay/pass_measurer.h"
#include "tools/xmplay/status_line.h"

namespace qor {

// How the list is played.
struct ListPlan {
    uint32_t passes = 1;         // of each song; 0 plays each one until the next command
    bool repeat = false;         // the first file follows the last
    uint32_t mutedChannels = 0;  // bit k: pattern channel k (from 0) of every song
    uint64_t startFrame = 0;     // where the first song starts
};

class ListPlayer {
public:
    // report receives each message line (without a newline) for standard error.
    ListPlayer(std::vector<std::string> files, ListPlan plan,
               std::function<void(const std::string&)> report);
    ~ListPlayer();
    ListPlayer(const ListPlayer&) = delete;
    ListPlayer& operator=(const ListPlayer&) = delete;

    // Starts the first file that can be played. False when none plays.
    bool Start();
    // Keeps the list going: releases the song the stream has left and queues the next one.
    // Call often (every few hundred milliseconds at least).
    void Update();
    // Acts on a key; Help, Text, List and Suspend are left to the caller.
    void Obey(KeyCommand command);
    // True once nothing is left to play: the last song has been heard to its end, the list
    // was left by a next command after the last file, or it was quit.
    bool Finished() const { return finished_; }

    // What is heard now, for the status line; false when nothing plays.
    bool Status(StatusView& view);
    // The song heard now: its stored title and its instruments' names, numbered from 1, as
    // lines shown safely; none when nothing plays.
    std::vector<std::string> SongText();
    // Every file of the list, numbered from 1, the one heard marked with '>'.
    std::vector<std::string> ListLines();
    // 0 when every file played, 1 when any could not be played.
    int ExitCode() const { return anyFailed_ ? 1 : 0; }

private:
    struct Song;
    struct Loaded;

    Loaded LoadForward(int from);
    Loaded LoadBackward(int from);
    Loaded LoadFollowing(int index);
    bool TryLoad(int index, Loaded& loaded);
    void StartAt(Loaded song, uint64_t frame);
    void QueueNext();
    bool Heard(uint32_t& tag, uint64_t& songFrame);
    uint64_t PassFrames(uint32_t song) const;
    void Seek(int64_t seconds);
    void Previous();

    std::vector<Song> songs_;
    const uint32_t passes_;
    const bool repeat_;
    const uint32_t mutedChannels_;
    const uint64_t startFrame_;
    std::function<void(const std::string&)> report_;
    PassMeasurer measurer_;
    stream::PlayedBytes played_;
    int rendering_ = -1;    // the file rendered now
    int queued_ = -1;       // the file queued to follow it, -1 for none
    int nextToQueue_ = -1;  // the first file to try to queue next; -1 for none
    bool paused_ = false;
    bool muted_ = false;
    bool finished_ = false;
    bool anyFailed_ = false;
};

}  // namespace qor
