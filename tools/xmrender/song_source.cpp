#include "tools/xmrender/song_source.h"

#include "platform/resources.h"

namespace qor {

bool SongSource::Open(const ModuleOrigin& origin, uint32_t rate, uint32_t mutedChannels,
                      std::string& error) {
    qorxm_error fault{};
    int result = QORXM_OK;
    if (origin.resource) {
        const EmbeddedResource* resource =
            FindResource(ProgramResources(), origin.resourceIdentifier, ResourceTypeRcData);
        if (resource == nullptr) {
            error = "no such resource in this program";
            return false;
        }
        result = qorxm_load_memory(resource->bytes, resource->size, 0, &player_, &fault);
    } else {
        result = qorxm_load_file(origin.path.c_str(), 0, &player_, &fault);
    }
    if (result == QORXM_OK) result = qorxm_set_rate(player_, rate);
    if (result == QORXM_OK) result = qorxm_set_muted_channels(player_, mutedChannels);
    if (result == QORXM_OK) return true;
    error = fault.message[0] != '\0' ? fault.message : qorxm_status_text(result);
    return false;
}

bool SongSource::SeekFrame(uint64_t frame, std::string& error) {
    const int result = qorxm_seek_frame(player_, frame);
    if (result == QORXM_OK) return true;
    error = qorxm_status_text(result);
    return false;
}

bool SongSource::SeekOrder(int order, uint64_t& frame, std::string& error) {
    const int result = qorxm_seek_order(player_, order);
    qorxm_position position{};
    if (result == QORXM_OK && qorxm_get_position(player_, &position) == QORXM_OK) {
        frame = position.frame;
        return true;
    }
    error =
        result == QORXM_ERROR_OUT_OF_RANGE
            ? "--start-order: the song's first pass never plays order " + std::to_string(order + 1)
            : "--start-order: the song has no order " + std::to_string(order + 1);
    return false;
}

}  // namespace qor
