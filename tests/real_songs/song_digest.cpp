/*
 * Renders a song file into samples and reduces samples to SHA-256 digests. RenderFromStart loads
 * the file into a handle of its own and fills a SongRender, whose samples DigestRender then hashes
 * as a whole and second by second. The two share no state, so samples from elsewhere can be
 * digested too.
 */
#include "tests/real_songs/song_digest.h"

#include <openssl/evp.h>

#include <algorithm>
#include <memory>

namespace qor {

namespace {

struct HandleFree {
    void operator()(qorxm_player* player) const { qorxm_free(player); }
};

// Hashes the half-open byte range [begin, end) and writes the high four bits of each byte first:
// 0x3A becomes "3a".
std::string Sha256Hex(const std::vector<uint8_t>& bytes, size_t begin, size_t end) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(bytes.data() + begin, end - begin, digest, &size, EVP_sha256(), nullptr);
    static const char Digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < size; ++i) {
        hex += Digits[digest[i] >> 4];
        hex += Digits[digest[i] & 15];
    }
    return hex;
}

}  // namespace

bool RenderFromStart(const std::string& path, uint32_t frames, SongRender& render,
                     std::string& error) {
    qorxm_player* loaded = nullptr;
    qorxm_error reason{};
    if (qorxm_load_file(path.c_str(), 0, &loaded, &reason) != QORXM_OK) {
        error = reason.message;
        return false;
    }
    const std::unique_ptr<qorxm_player, HandleFree> player(loaded);
    render.samples.assign(static_cast<size_t>(frames) * 2, 0);
    uint32_t done = 0;
    while (done < frames) {
        // The position is taken before the render call moves it, so entry n belongs to frame n *
        // DigestCallFrames.
        qorxm_position position{};
        qorxm_get_position(player.get(), &position);
        render.callPositions.push_back(position);
        // The last call may be shorter: 1323000 frames are 1496 calls of 884 and one of 536.
        const uint32_t wanted = std::min(DigestCallFrames, frames - done);
        const size_t got =
            qorxm_render(player.get(), render.samples.data() + 2 * size_t{done}, wanted);
        done += static_cast<uint32_t>(got);
        // A short count means that play has ended; going on could loop forever on calls that give
        // 0 frames.
        if (got < wanted) break;
    }
    render.samples.resize(2 * size_t{done});
    return true;
}

RenderDigest DigestRender(const std::vector<int16_t>& samples) {
    std::vector<uint8_t> bytes;
    bytes.reserve(samples.size() * 2);
    // Splitting by shifts keeps the digest the same on machines of either byte order: -2 becomes
    // FE FF.
    for (int16_t sample : samples) {
        const uint16_t bits = static_cast<uint16_t>(sample);
        bytes.push_back(static_cast<uint8_t>(bits));
        bytes.push_back(static_cast<uint8_t>(bits >> 8));
    }
    RenderDigest digest{Sha256Hex(bytes, 0, bytes.size()), {}};
    // Two 16-bit samples make 4 bytes a frame, 176400 bytes a second. A last part shorter than
    // that gets a digest of its own.
    const size_t secondBytes = static_cast<size_t>(DigestSecondFrames) * 4;
    for (size_t begin = 0; begin < bytes.size(); begin += secondBytes) {
        const size_t end = std::min(bytes.size(), begin + secondBytes);
        digest.seconds.push_back(Sha256Hex(bytes, begin, end).substr(0, SecondDigestDigits));
    }
    return digest;
}

}  // namespace qor
