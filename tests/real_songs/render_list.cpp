/*
 * Turns the stored list of song digests from text into entries and back. Both directions use the
 * same order of fields, separated by blanks: path, whole digest, then one short digest per second.
 * Reading skips empty lines and those starting with #, which is how the header passes, and leaves
 * out a line that does not parse while keeping the others.
 */
#include "tests/real_songs/render_list.h"

#include <fstream>
#include <sstream>

namespace qor {

namespace {

constexpr const char* Header =
    "# The first 30 seconds of each real XM song as the player renders them: the path, the\n"
    "# SHA-256 of the 16-bit little-endian stereo samples (the data of the WAV file that\n"
    "# `xmrender SONG -o OUT.wav --seconds 30` writes), then the first 8 hex digits of the\n"
    "# SHA-256 of each second. Checked by the RealSongRender tests.\n"
    "# When a change of the output is intended, regenerate it from a build directory:\n"
    "#     cmake --build BUILD --target write_real_song_renders\n"
    "# (songs not installed keep their lines) and commit it with the change.\n";

// The entry must come in empty, because the seconds are appended to it. A path must hold no
// whitespace, since >> ends the field there.
bool ParseEntry(const std::string& line, StoredRender& entry) {
    std::istringstream fields(line);
    if (!(fields >> entry.path >> entry.digest.whole) || entry.digest.whole.size() != 64)
        return false;
    std::string second;
    while (fields >> second) {
        if (second.size() != SecondDigestDigits) return false;
        entry.digest.seconds.push_back(second);
    }
    return entry.digest.seconds.size() == DigestSeconds;
}

}  // namespace

// The error is optional and stays untouched when all is well; with several bad lines it names the
// last.
std::vector<StoredRender> ReadRenderList(const std::string& path, std::string* error) {
    std::vector<StoredRender> entries;
    std::ifstream file(path);
    if (!file && error != nullptr) *error = path + ": cannot be read";
    std::string line;
    // Skipped lines are counted too, so the number in the message is the line's place in the file.
    for (int number = 1; std::getline(file, line); ++number) {
        if (line.empty() || line[0] == '#') continue;
        StoredRender entry;
        if (ParseEntry(line, entry))
            entries.push_back(entry);
        else if (error != nullptr)
            *error = path + ":" + std::to_string(number) + ": not an entry";
    }
    return entries;
}

std::string FormatRenderList(const std::vector<StoredRender>& entries) {
    std::string text = Header;
    for (const StoredRender& entry : entries) {
        text += entry.path + " " + entry.digest.whole;
        for (const std::string& second : entry.digest.seconds) text += " " + second;
        text += "\n";
    }
    return text;
}

}  // namespace qor
