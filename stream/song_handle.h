// A library handle owned: freed with qorxm_free when its owner goes. The stream layer plays
// such handles, and the tools load their songs into them.
#pragma once

#include <memory>

#include "qorxm.h"

namespace qor::stream {

struct HandleDeleter {
    void operator()(qorxm_player* handle) const { qorxm_free(handle); }
};
using SongHandle = std::unique_ptr<qorxm_player, HandleDeleter>;

}  // namespace qor::stream
