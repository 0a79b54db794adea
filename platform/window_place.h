// Where the window stood when it was last closed, kept between runs in the user's
// configuration folder ($XDG_CONFIG_HOME, else ~/.config).
#pragma once

#include <cstdint>
#include <string>

namespace qor {

struct WindowPlace {
    int32_t x = 0;
    int32_t y = 0;
};

// The file the place is kept in, under folder (the program's name); empty when there is no
// configuration folder.
std::string WindowPlacePath(const std::string& folder);
// The place kept in path; false when there is none or it cannot be read.
bool ReadWindowPlace(const std::string& path, WindowPlace& place);
// Keeps place in path, creating its folders; the file is replaced whole or left as it was.
bool WriteWindowPlace(const std::string& path, const WindowPlace& place);

}  // namespace qor
