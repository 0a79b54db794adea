/*
 * Wraps the engine's player handle and turns its status codes into error text, except in
 * MeasurePasses, which returns the code itself. Open must come first, because it hands over the
 * handle that the other calls use.
 */
#include "tools/xmrender/song_source.h"

#include <utility>

#include "tools/xmrender/stop_request.h"

namespace qor {

bool SongSource::Open(PlayerPtr player, uint32_t rate, uint32_t mutedChannels, std::string& error) {
    player_ = std::move(player);
    int result = qorxm_set_rate(player_.get(), rate);
    // Skipped when the rate is refused, so the error text belongs to the first call that failed.
    if (result == QORXM_OK) result = qorxm_set_muted_channels(player_.get(), mutedChannels);
    if (result == QORXM_OK) return true;
    error = qorxm_status_text(result);
    return false;
}

int SongSource::MeasurePasses(uint32_t passes, uint64_t& frames) {
    // Captures nothing, so it can be passed as a plain callback with a null context.
    const auto stop = [](void*) { return StopRequested() ? 1 : 0; };
    return qorxm_measure_passes_until(player_.get(), passes, stop, nullptr, &frames);
}

bool SongSource::SeekFrame(uint64_t frame, std::string& error) {
    const int result = qorxm_seek_frame(player_.get(), frame);
    if (result == QORXM_OK) return true;
    error = qorxm_status_text(result);
    return false;
}

bool SongSource::SeekOrder(int order, uint64_t& frame, std::string& error) {
    const int result = qorxm_seek_order(player_.get(), order);
    qorxm_position position{};
    if (result == QORXM_OK && qorxm_get_position(player_.get(), &position) == QORXM_OK) {
        frame = position.frame;
        return true;
    }
    // `frame` is left untouched here. Orders count from 0 in the code but from 1 in the message:
    // order 4 is reported as 5.
    error =
        result == QORXM_ERROR_OUT_OF_RANGE
            ? "--start-order: the song's first pass never plays order " + std::to_string(order + 1)
            : "--start-order: the song has no order " + std::to_string(order + 1);
    return false;
}

}  // namespace qor
