// The files xmplay plays: the command line's, with each playlist (.m3u) replaced by the
// files it names, and shuffled when asked.
#pragma once

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace qor {

// True for a name ending in .m3u or .m3u8, in any case.
bool IsPlaylist(const std::string& path);

// The files of a playlist's text: one a line, relative to the list's folder unless absolute;
// blank lines, lines starting with '#', a line end's carriage return and a leading
// byte-order mark are skipped.
std::vector<std::string> PlaylistEntries(const std::string& text, const std::string& listPath);

// The files with every playlist among them replaced by its entries (a list inside a list is
// not opened again: it is passed on as a file, which then fails to load). A playlist that
// cannot be read is reported and left out.
std::vector<std::string> ExpandPlaylists(const std::vector<std::string>& files,
                                         const std::function<void(const std::string&)>& report,
                                         bool& anyFailed);

// The files in a random order.
void ShuffleFiles(std::vector<std::string>& files, std::mt19937& random);

}  // namespace qor
