// Texts from outside (file names, module texts) as they may reach a terminal, and their
// width there.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qor {

// Every well-formed UTF-8 character kept, control characters (C0, DEL, C1) shown as '?',
// each byte that is not UTF-8 as U+FFFD.
std::string SafeText(std::string_view bytes);

// The columns a safe text takes: one a character.
size_t TextColumns(std::string_view safe);

// The safe text's first `columns` characters.
std::string CutText(std::string_view safe, size_t columns);

}  // namespace qor
