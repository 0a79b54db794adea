// The title a song shows: the name stored in the module's header, or the file's name when
// the header holds none.
#pragma once

#include <string>

namespace qor {

// The stored name without trailing blanks, every byte outside printable ASCII shown as '?';
// the file's name (without its folders) when that leaves nothing or the file is unreadable.
std::string SongTitle(const std::string& path);

}  // namespace qor
