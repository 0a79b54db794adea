#include "tests/real_songs/song_digest.h"

#include <openssl/evp.h>

#include <algorithm>
#include <memory>

#include "player/output/output_buffers.h"
#include "player/output/render_block.h"

namespace qor {

namespace {

struct PlayerReleaser {
    void operator()(Player* player) const {
        FreeOutputBuffers(*player);
        delete player;
    }
};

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

SongRender RenderFromStart(Module& module, uint32_t frames) {
    SongRender render;
    std::unique_ptr<Player, PlayerReleaser> player(new Player{});
    if (!AllocateRing(*player) || !AllocateMixArea(*player)) return render;
    ResetPlaybackState(module, player->sequencer);
    player->renderModule = &module;
    render.samples.reserve(static_cast<size_t>(frames) * 2);
    for (uint32_t done = 0; done < frames; done += BlockFrames) {
        const int32_t block = player->writeBlock;
        render.blockPositions.push_back(NextFramePosition(module));
        RenderBlock(*player);
        const int16_t* samples = player->ring + static_cast<size_t>(block) * BlockFloats;
        const uint32_t count = std::min<uint32_t>(BlockFrames, frames - done) * 2;
        render.samples.insert(render.samples.end(), samples, samples + count);
    }
    return render;
}

RenderDigest DigestRender(const std::vector<int16_t>& samples) {
    std::vector<uint8_t> bytes;
    bytes.reserve(samples.size() * 2);
    for (int16_t sample : samples) {
        const uint16_t bits = static_cast<uint16_t>(sample);
        bytes.push_back(static_cast<uint8_t>(bits));
        bytes.push_back(static_cast<uint8_t>(bits >> 8));
    }
    RenderDigest digest{Sha256Hex(bytes, 0, bytes.size()), {}};
    const size_t secondBytes = static_cast<size_t>(DigestSecondFrames) * 4;
    for (size_t begin = 0; begin < bytes.size(); begin += secondBytes) {
        const size_t end = std::min(bytes.size(), begin + secondBytes);
        digest.seconds.push_back(Sha256Hex(bytes, begin, end).substr(0, SecondDigestDigits));
    }
    return digest;
}

}  // namespace qor
