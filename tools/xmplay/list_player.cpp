/*
 * Drives the program's stream player through a list of files. A file's index in songs_ travels
 * with its module as the song's tag and comes back in the heard status, which ties what is heard
 * to its file, even while the stream already renders a later one. Start, seek, next and previous
 * all go through StartAt, which replaces what plays and queues a follower; from then on Update has
 * to be called regularly to notice song changes, queue further files and detect the end. The
 * modules are handed over to the player, so going back to a song loads its file again.
 */
#include "tools/xmplay/list_player.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <utility>

#include "platform/program_player.h"
#include "stream/heard_status.h"
#include "stream/song_list.h"
#include "stream/stream_output.h"
#include "text/utf8.h"
#include "tools/common/song_loading.h"
#include "tools/xmplay/safe_text.h"
#include "tools/xmplay/song_title.h"

namespace qor {

using stream::HeardStatus;
using stream::NoSongTag;
using stream::SongRequest;
using stream::SongStart;

namespace {

// Signed, so that a backward seek's product with negative seconds stays negative.
constexpr int64_t FrameRate = 44100;
// Going back to the previous file restarts the song instead when more of it was heard.
constexpr uint64_t RestartFrames = 3 * FrameRate;

// The bytes a module stores for one of its texts, from the library's UTF-8 form of them, in
// which each stored byte is one character (a control byte shown as '?').
std::string StoredBytes(const char* text) {
    std::string bytes;
    const std::string_view utf8 = text != nullptr ? text : "";
    const auto* start = reinterpret_cast<const uint8_t*>(utf8.data());
    for (size_t at = 0; at < utf8.size();) {
        const Utf8Character character = DecodeUtf8(start + at, utf8.size() - at);
        bytes += static_cast<char>(character.codePoint);
        at += character.length;
    }
    return bytes;
}

}  // namespace

// What is kept of a file after its module has gone to the player. All but the path and the failed
// flag is filled by the first load that succeeds.
struct ListPlayer::Song {
    std::string path;
    std::string title;
    std::string storedTitle;  // as the module stores it
    std::vector<std::string> instrumentNames;
    bool failed = false;  // reported once, skipped from then on
    int orderCount = 0;
};

// A load's outcome: index and module are set together, so a null module means that the search
// found no playable file.
struct ListPlayer::Loaded {
    int index = -1;  // -1: none
    stream::SongHandle module;
};

ListPlayer::ListPlayer(std::vector<std::string> files, ListPlan plan,
                       std::function<void(const std::string&)> report)
    : passes_(plan.passes),
      repeat_(plan.repeat),
      mutedChannels_(plan.mutedChannels),
      startFrame_(plan.startFrame),
      report_(std::move(report)),
      measurer_(files.size()) {
    for (std::string& file : files) {
        Song song;
        song.path = std::move(file);
        songs_.push_back(std::move(song));
    }
}

ListPlayer::~ListPlayer() {
    stream::FreeModule(ProgramPlayer());
}

// Loads one file and leaves loaded untouched on failure. A file that fails is reported and marked,
// and later calls turn it away without opening it, so a repeating list does not report it every
// time round.
bool ListPlayer::TryLoad(int index, Loaded& loaded) {
    Song& song = songs_[index];
    if (song.failed) return false;
    std::string error;
    PlayerPtr handle = LoadSong(ModuleOrigin{.path = song.path}, QORXM_LOAD_PLAYABLE, error);
    if (handle == nullptr) {
        report_("xmplay: " + SafeText(song.path) + ": " + error);
        song.failed = true;
        anyFailed_ = true;
        return false;
    }
    // Seeking and repeating load a file again; this check keeps its instrument names from being
    // appended a second time and its texts from being read anew.
    if (song.title.empty()) {
        qorxm_facts facts{};
        qorxm_get_loaded_facts(handle.get(), &facts);
        song.title = SongTitle(song.path);
        song.storedTitle = StoredBytes(facts.title);
        for (int i = 0; i < facts.instruments; ++i)
            song.instrumentNames.push_back(StoredBytes(qorxm_instrument_name(handle.get(), i)));
        song.orderCount = facts.orders;
        measurer_.Request(static_cast<size_t>(index), song.path);
    }
    // The muting belongs to the handle, and every load makes a new one, so it is set each time.
    qorxm_set_muted_channels(handle.get(), mutedChannels_);
    loaded.index = index;
    loaded.module = std::move(handle);
    return true;
}

// An index past the last file gives an empty result, which callers take as the end of the list.
ListPlayer::Loaded ListPlayer::LoadForward(int from) {
    Loaded loaded;
    for (int index = std::max(from, 0); index < static_cast<int>(songs_.size()); ++index) {
        if (TryLoad(index, loaded)) break;
    }
    return loaded;
}

ListPlayer::Loaded ListPlayer::LoadBackward(int from) {
    Loaded loaded;
    for (int index = std::min(from, static_cast<int>(songs_.size()) - 1); index >= 0; --index) {
        if (TryLoad(index, loaded)) break;
    }
    return loaded;
}

// The first playable file after index; with repeat, the list starts again after its end.
ListPlayer::Loaded ListPlayer::LoadFollowing(int index) {
    Loaded loaded = LoadForward(index + 1);
    // The second search can reach index itself again, so a single file with repeat follows itself.
    if (loaded.module == nullptr && repeat_) loaded = LoadForward(0);
    return loaded;
}

bool ListPlayer::Start() {
    StartAt(LoadForward(0), startFrame_);
    return !finished_;
}

// Plays song from the frame (rounded down to a ring block) with the next playable file
// queued after it; moves on to the next file when the frame lies past the song's end.
void ListPlayer::StartAt(Loaded song, uint64_t frame) {
    for (;;) {
        if (song.module == nullptr) {
            finished_ = true;
            return;
        }
        Loaded next;
        // With 0 passes a song plays until a command, so no follower is loaded and next keeps its
        // index of -1.
        if (passes_ != 0) next = LoadFollowing(song.index);
        const int index = song.index;
        const int nextIndex = next.index;
        SetSongsToFollow(ProgramPlayer(), passes_ != 0 && nextIndex >= 0);
        const SongStart result = StartSongs(
            ProgramPlayer(),
            SongRequest{std::move(song.module), passes_, static_cast<uint32_t>(index)},
            frame / stream::BlockFrames,
            SongRequest{std::move(next.module), passes_, static_cast<uint32_t>(nextIndex)});
        // played_ is passed to every query of the heard position, so it begins anew with each
        // start instead of carrying over from the song before.
        played_ = stream::PlayedBytes{};
        if (result == SongStart::Playing) {
            rendering_ = index;
            queued_ = nextIndex;
            // Queueing goes on behind the follower: with file 0 playing and file 1 queued, file 2
            // is tried next. Without a follower the -1 turns QueueNext off.
            nextToQueue_ = nextIndex >= 0 && passes_ != 0 ? nextIndex + 1 : -1;
            return;
        }
        // A missing device or lack of memory or threads is not the file's fault, so the list ends
        // here instead of trying the others.
        if (result != SongStart::PastEnd) {
            const std::string reason = AudioDeviceFailure();
            report_("xmplay: " + SafeText(songs_[index].path) + ": cannot play: " +
                    (result == SongStart::NoDevice
                         ? "no audio device for 44,100 Hz 16-bit stereo output" +
                               (reason.empty() ? std::string() : " (" + reason + ")")
                         : std::string("out of memory or no thread for streaming")));
            anyFailed_ = true;
            finished_ = true;
            return;
        }
        // The frame applied to the song that turned out too short; the one after it starts at its
        // beginning.
        song = LoadFollowing(index);
        frame = 0;
    }
}

// Queues the next file that can be played, then tells the player whether more may follow
// (after the queueing, so that it never sees the list end while a song is on its way).
void ListPlayer::QueueNext() {
    // One follower at most is queued at a time.
    if (queued_ >= 0 || nextToQueue_ < 0) return;
    // LoadFollowing looks from the index after its argument, so subtracting 1 makes nextToQueue_
    // itself the first file tried.
    Loaded next = LoadFollowing(nextToQueue_ - 1);
    // This may point just past the last file. In a list of three, queueing file 2 stores 3; the
    // next attempt then wraps to file 0 with repeat, or finds nothing and stores -1, and only then
    // is the player told that no more songs follow.
    nextToQueue_ = next.index >= 0 ? next.index + 1 : -1;
    const int index = next.index;
    if (next.module != nullptr &&
        QueueSong(ProgramPlayer(),
                  SongRequest{std::move(next.module), passes_, static_cast<uint32_t>(index)})) {
        queued_ = index;
    }
    SetSongsToFollow(ProgramPlayer(), nextToQueue_ >= 0);
}

void ListPlayer::Update() {
    if (finished_) return;
    // When the stream has moved on to the queued song, the slot is emptied first; QueueNext
    // returns at once while queued_ names a file.
    if (CollectSongChange(ProgramPlayer())) {
        rendering_ = queued_;
        queued_ = -1;
    }
    QueueNext();
    uint32_t tag = 0;
    uint64_t songFrame = 0;
    if (!Heard(tag, songFrame) || tag == NoSongTag) finished_ = true;
}

bool ListPlayer::Heard(uint32_t& tag, uint64_t& songFrame) {
    HeardStatus status{};
    if (!QueryHeardStatus(ProgramPlayer(), played_, status)) return false;
    tag = status.tag;
    songFrame = status.songFrame;
    return true;
}

// One pass's length, 0 while it is not known (or never ends).
uint64_t ListPlayer::PassFrames(uint32_t song) const {
    // Failed and endless measurements give 0 as well, so callers must not take 0 for a real
    // length.
    const MeasuredPass pass = measurer_.Result(song);
    return pass.state == MeasuredPass::State::Measured ? pass.frames : 0;
}

std::vector<std::string> ListPlayer::SongText() {
    uint32_t tag = 0;
    uint64_t songFrame = 0;
    if (finished_ || !Heard(tag, songFrame) || tag >= songs_.size()) return {};
    const Song& song = songs_[tag];
    std::vector<std::string> lines{"title: " + SafeText(song.storedTitle)};
    size_t shown = song.instrumentNames.size();
    while (shown > 0 && song.instrumentNames[shown - 1].empty()) --shown;
    for (size_t i = 0; i < shown; ++i) {
        char number[24];
        std::snprintf(number, sizeof number, "%3zu ", i + 1);
        lines.push_back(number + SafeText(song.instrumentNames[i]));
    }
    return lines;
}

std::vector<std::string> ListPlayer::ListLines() {
    uint32_t tag = 0;
    uint64_t songFrame = 0;
    const bool playing = !finished_ && Heard(tag, songFrame);
    std::vector<std::string> lines;
    for (size_t i = 0; i < songs_.size(); ++i) {
        // tag stays 0 when nothing is heard, so without the playing check the first file would be
        // marked.
        const bool heard = playing && tag == i;
        lines.push_back((heard ? "> " : "  ") + std::to_string(i + 1) + " " +
                        SafeText(songs_[i].path) +
                        (songs_[i].failed ? "  (cannot be played)" : ""));
    }
    return lines;
}

bool ListPlayer::Status(StatusView& view) {
    HeardStatus status{};
    if (finished_ || !QueryHeardStatus(ProgramPlayer(), played_, status) ||
        status.tag >= songs_.size()) {
        return false;
    }
    const Song& song = songs_[status.tag];
    view.fileNumber = static_cast<int>(status.tag) + 1;
    view.fileCount = static_cast<int>(songs_.size());
    view.title = song.title;
    const MeasuredPass pass = measurer_.Result(status.tag);
    if (pass.state == MeasuredPass::State::Measured) {
        PlacePass(pass.frames, pass.laterFrames, status.songFrame, status.passesEnded, view);
    } else {
        // Zero lengths stand for a pass whose length is not known.
        PlacePass(0, 0, status.songFrame, status.passesEnded, view);
    }
    view.passes = passes_;
    view.passesEnded = status.passesEnded;
    view.order = status.order;
    view.orderCount = song.orderCount;
    view.row = status.row;
    view.speed = status.speed;
    view.bpm = status.bpm;
    view.voices = status.voices;
    view.paused = paused_;
    view.muted = muted_;
    return true;
}

// Seeks from the frame heard now, by loading the file again and starting it at the target. At 5
// seconds, frame 220,500, going back 10 gives 220,500 - 441,000, which is raised to 0.
void ListPlayer::Seek(int64_t seconds) {
    uint32_t tag = 0;
    uint64_t songFrame = 0;
    if (!Heard(tag, songFrame) || tag >= songs_.size()) return;
    const int64_t target =
        std::max<int64_t>(0, static_cast<int64_t>(songFrame) + seconds * FrameRate);
    const uint64_t passFrames = PassFrames(tag);
    // With a single pass of known length, a target at or past the end goes straight to the next
    // file. While the length is unknown, StartAt finds this out from the player instead.
    if (passes_ == 1 && passFrames != 0 && static_cast<uint64_t>(target) >= passFrames) {
        StartAt(LoadFollowing(static_cast<int>(tag)), 0);
        return;
    }
    Loaded again;
    // The file may have become unreadable since it was first loaded; playing then goes on with a
    // later one.
    if (!TryLoad(static_cast<int>(tag), again)) {
        StartAt(LoadForward(static_cast<int>(tag) + 1), 0);
        return;
    }
    StartAt(std::move(again), static_cast<uint64_t>(target));
}

void ListPlayer::Previous() {
    uint32_t tag = 0;
    uint64_t songFrame = 0;
    if (!Heard(tag, songFrame) || tag >= songs_.size()) return;
    Loaded song;
    // Up to 132,300 frames (3 seconds) the previous playable file is taken. Later than that, or
    // when no earlier file plays, the module stays null and the next line reloads the song heard
    // now.
    if (songFrame <= RestartFrames) song = LoadBackward(static_cast<int>(tag) - 1);
    if (song.module == nullptr) song = LoadForward(static_cast<int>(tag));
    StartAt(std::move(song), 0);
}

void ListPlayer::Obey(KeyCommand command) {
    if (finished_) return;
    uint32_t tag = 0;
    uint64_t songFrame = 0;
    switch (command) {
        case KeyCommand::Pause:
            paused_ = !paused_;
            SetMusicPaused(paused_);
            break;
        case KeyCommand::Mute:
            muted_ = !muted_;
            SetMusicMuted(muted_);
            break;
        case KeyCommand::Back10:
            Seek(-10);
            break;
        case KeyCommand::Forward10:
            Seek(10);
            break;
        case KeyCommand::Back60:
            Seek(-60);
            break;
        case KeyCommand::Forward60:
            Seek(60);
            break;
        case KeyCommand::Next:
            if (Heard(tag, songFrame) && tag < songs_.size()) {
                // With no following file StartAt receives an empty song and marks the list
                // finished.
                StartAt(LoadFollowing(static_cast<int>(tag)), 0);
            }
            break;
        case KeyCommand::Previous:
            Previous();
            break;
        case KeyCommand::Help:
        case KeyCommand::Text:
        case KeyCommand::List:
        case KeyCommand::Suspend:
            break;
        case KeyCommand::Quit:
            finished_ = true;
            break;
    }
}

}  // namespace qor
