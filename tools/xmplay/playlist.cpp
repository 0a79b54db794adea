/*
 * Builds the flat list of files to play. ExpandPlaylists lets plain names through and reads each
 * playlist whole, then has PlaylistEntries split its text into names that take the playlist's own
 * place in the order. Problems go to the report callback and the rest of the list is still
 * expanded. ShuffleFiles reorders a finished list in place.
 */
#include "tools/xmplay/playlist.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

namespace qor {

namespace {

std::string Lowered(std::string text) {
    for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return text;
}

// Keeps the slash, so an entry can be appended directly: "music/a.m3u" gives "music/", a bare
// "a.m3u" gives nothing and its entries stay as written.
std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

bool IsPlaylist(const std::string& path) {
    const std::string lowered = Lowered(path);
    return lowered.ends_with(".m3u") || lowered.ends_with(".m3u8");
}

std::vector<std::string> PlaylistEntries(const std::string& text, const std::string& listPath) {
    std::vector<std::string> entries;
    const std::string folder = FolderOf(listPath);
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Has to come before the '#' test, or a first line of mark plus "#EXTM3U" would pass for a
        // file name.
        if (entries.empty() && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
        if (line.find_first_not_of(" \t") == std::string::npos || line[0] == '#') continue;
        entries.push_back(line[0] == '/' ? line : folder + line);
    }
    return entries;
}

std::vector<std::string> ExpandPlaylists(const std::vector<std::string>& files,
                                         const std::function<void(const std::string&)>& report,
                                         bool& anyFailed) {
    std::vector<std::string> expanded;
    for (const std::string& file : files) {
        if (!IsPlaylist(file)) {
            expanded.push_back(file);
            continue;
        }
        // Cleared so that the message below can't quote an error left by an earlier call.
        errno = 0;
        std::ifstream list(file, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(list)), {});
        if (!list.is_open() || list.bad()) {
            report("xmplay: " + file + ": " + (errno != 0 ? std::strerror(errno) : "cannot read"));
            anyFailed = true;
            continue;
        }
        const std::vector<std::string> entries = PlaylistEntries(text, file);
        // An empty playlist is reported but leaves anyFailed alone.
        if (entries.empty()) report("xmplay: " + file + ": the playlist names no file");
        expanded.insert(expanded.end(), entries.begin(), entries.end());
    }
    return expanded;
}

void ShuffleFiles(std::vector<std::string>& files, std::mt19937& random) {
    std::shuffle(files.begin(), files.end(), random);
}

}  // namespace qor
