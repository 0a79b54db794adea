/*
 * Turns the device's count of played bytes into a ring block and a frame within it, then fills the
 * status from the note stored for that block.
 */
#include "player/output/heard_status.h"

namespace qor {

bool QueryHeardStatus(Player& player, PlayedBytes& played, HeardStatus& status) {
    // Returning here leaves both played and status untouched.
    if (player.currentModule == nullptr || !player.deviceOpen) return false;
    status.bytesPlayed = played.Advance(player.outputDevice->BytesPlayed());
    const int block = PlayingBlock(status.bytesPlayed);
    status.position = BlockStartPosition(player, block);
    const BlockNote& note = player.blockNotes[block];
    constexpr auto order = std::memory_order_relaxed;
    const uint32_t frameInBlock = static_cast<uint32_t>(status.bytesPlayed / 4 % BlockFrames);
    const uint32_t switchFrame = note.switchFrame.load(order);
    // The song changes inside this block at switchFrame: with a switch at 100, frame 130 is frame
    // 30 of the next song, while frame 99 still belongs to the old one.
    if (frameInBlock >= switchFrame) {
        status.tag = note.nextTag.load(order);
        status.songFrame = frameInBlock - switchFrame;
        status.passesEnded = 0;
    } else {
        status.tag = note.tag.load(order);
        status.songFrame = note.songFrame.load(order) + frameInBlock;
        status.passesEnded = note.passesEnded.load(order);
    }
    status.speed = static_cast<int32_t>(note.speed.load(order));
    status.bpm = static_cast<int32_t>(note.bpm.load(order));
    status.voices = static_cast<int32_t>(note.voices.load(order));
    return true;
}

}  // namespace qor
