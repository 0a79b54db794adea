// The stored list of real-song renders: one line per song, its path, the SHA-256 of its
// first DigestSeconds seconds and the short digest of each second. Lines starting with '#'
// are comments.
#pragma once

#include <string>
#include <vector>

#include "tests/real_songs/song_digest.h"

namespace qor {

struct StoredRender {
    std::string path;
    RenderDigest digest;
};

// The entries of the list at path in their order; empty when the file cannot be read. A
// line that is not an entry is reported in error.
std::vector<StoredRender> ReadRenderList(const std::string& path, std::string* error = nullptr);

// The list's text: the header that says how to regenerate it, then one line per entry.
std::string FormatRenderList(const std::vector<StoredRender>& entries);

}  // namespace qor
