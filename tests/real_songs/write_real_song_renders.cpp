// write-real-song-renders LIST [SONG...]: renders every installed song of the stored list
// (and the songs named, which join it) and writes the list again with their digests. Songs
// that are not installed keep their lines, so that a machine with fewer songs does not
// shorten the list. The file is replaced only when every installed song was rendered.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/real_songs/render_list.h"

namespace {

// Renders the song into entry's digest; false with a message when it does not load.
bool Digest(qor::StoredRender& entry) {
    std::string error;
    qor::SongRender render;
    if (!qor::RenderFromStart(entry.path, qor::DigestFrames, render, error)) {
        std::fprintf(stderr, "write-real-song-renders: %s: %s\n", entry.path.c_str(),
                     error.c_str());
        return false;
    }
    entry.digest = qor::DigestRender(render.samples);
    return true;
}

bool Listed(const std::vector<qor::StoredRender>& entries, const std::string& path) {
    for (const qor::StoredRender& entry : entries)
        if (entry.path == path) return true;
    return false;
}

bool WriteList(const std::string& path, const std::string& text) {
    const std::string temporary = path + ".new";
    std::ofstream(temporary, std::ios::binary) << text;
    std::error_code error;
    if (std::ifstream(temporary, std::ios::binary | std::ios::ate).tellg() ==
        static_cast<std::streamoff>(text.size()))
        std::filesystem::rename(temporary, path, error);
    else
        error = std::make_error_code(std::errc::io_error);
    if (!error) return true;
    std::filesystem::remove(temporary);
    std::fprintf(stderr, "write-real-song-renders: %s: %s\n", path.c_str(),
                 error.message().c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: write-real-song-renders LIST [SONG...]\n", stderr);
        return 2;
    }
    const std::string listPath = argv[1];
    std::string error;
    std::vector<qor::StoredRender> entries = qor::ReadRenderList(listPath, &error);
    if (!error.empty() && std::filesystem::exists(listPath)) {
        std::fprintf(stderr, "write-real-song-renders: %s\n", error.c_str());
        return 1;
    }
    for (int i = 2; i < argc; ++i) {
        if (!std::filesystem::exists(argv[i])) {
            std::fprintf(stderr, "write-real-song-renders: %s: no such file\n", argv[i]);
            return 1;
        }
        if (!Listed(entries, argv[i])) entries.push_back({argv[i], {}});
    }
    int rendered = 0, changed = 0;
    for (qor::StoredRender& entry : entries) {
        if (!std::filesystem::exists(entry.path)) continue;
        const std::string before = entry.digest.whole;
        if (!Digest(entry)) return 1;
        ++rendered;
        if (entry.digest.whole != before) {
            ++changed;
            std::printf("changed: %s\n", entry.path.c_str());
        }
    }
    if (!WriteList(listPath, qor::FormatRenderList(entries))) return 1;
    std::printf("%d of %zu songs rendered, %d changed\n", rendered, entries.size(), changed);
    return 0;
}
