/*
 * Opens a song through the engine library's C interface, from a path or from a resource's bytes,
 * and hands the raw handle to its owner type.
 */
#include "tools/common/song_loading.h"

#include "platform/resources.h"

namespace qor {

PlayerPtr LoadSong(const ModuleOrigin& origin, unsigned flags, std::string& error) {
    // Set whatever the caller passes, since callers add the origin's name themselves.
    flags |= QORXM_LOAD_REASON_ONLY;
    qorxm_player* player = nullptr;
    qorxm_error failure{};
    if (origin.resource) {
        const EmbeddedResource* resource =
            FindResource(ProgramResources(), origin.resourceIdentifier, ResourceTypeRcData);
        if (resource == nullptr) {
            error = "no such resource in this program";
            return nullptr;
        }
        qorxm_load_memory(resource->bytes, resource->size, flags, &player, &failure);
    } else {
        qorxm_load_file(origin.path.c_str(), flags, &player, &failure);
    }
    // A handle still null is the sign of failure; on success error keeps its old content.
    if (player == nullptr) error = failure.message;
    return PlayerPtr(player);
}

}  // namespace qor
