/*
 * Turns the device's running byte count into a ring block and a frame inside it, then reads the
 * note the renderer left for that block.
 */
#include "stream/heard_status.h"

namespace qor::stream {

bool QueryHeardStatus(StreamPlayer& player, PlayedBytes& played, HeardStatus& status) {
    if (player.current == nullptr || !player.deviceOpen) return false;
    status.bytesPlayed = played.Advance(player.device->BytesPlayed());
    const BlockNote& note = player.notes[PlayingBlock(status.bytesPlayed)];
    constexpr auto order = std::memory_order_relaxed;
    status.order = note.order.load(order);
    status.row = note.row.load(order);
    const uint32_t frameInBlock = static_cast<uint32_t>(status.bytesPlayed / 4 % BlockFrames);
    const uint32_t switchFrame = note.switchFrame.load(order);
    // A block without a song change has switchFrame equal to BlockFrames, which frameInBlock never
    // reaches. With a change at frame 300, frame 310 is heard as frame 10 of the next song.
    if (frameInBlock >= switchFrame) {
        status.tag = note.nextTag.load(order);
        status.songFrame = frameInBlock - switchFrame;
        status.passesEnded = 0;
    } else {
        status.tag = note.tag.load(order);
        status.songFrame = note.songFrame.load(order) + frameInBlock;
        status.passesEnded = note.passesEnded.load(order);
    }
    status.speed = note.speed.load(order);
    status.bpm = note.bpm.load(order);
    status.voices = note.voices.load(order);
    return true;
}

}  // namespace qor::stream
