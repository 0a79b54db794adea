#include "player/output/heard_status.h"

namespace qor {

bool QueryHeardStatus(Player& player, PlayedBytes& played, HeardStatus& status) {
    if (player.currentModule == nullptr || !player.deviceOpen) return false;
    status.bytesPlayed = played.Advance(player.outputDevice->BytesPlayed());
    status.position = BlockStartPosition(player, PlayingBlock(status.bytesPlayed));
    return true;
}

}  // namespace qor
