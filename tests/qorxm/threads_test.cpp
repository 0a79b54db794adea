// Handles share nothing: two songs rendered on two threads at once give what each gives
// alone (run under ThreadSanitizer by scripts/test).
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "tests/output/golden_song.h"
#include "tests/qorxm/handle_fixture.h"

namespace qor {
namespace {

TEST(QorxmThreads, TwoHandlesOnTwoThreadsRenderAsAlone) {
    const std::vector<uint8_t> songs[] = {WriteXm(golden::Song()), WriteXm(TwoToneSong())};
    constexpr size_t Frames = 120000;
    std::vector<int16_t> alone[2];
    // The temporary handle lives until the end of the full statement, so the pointer stays valid
    // throughout the render.
    for (int i = 0; i < 2; ++i) alone[i] = RenderPieces(LoadHandle(songs[i]).get(), Frames);

    std::vector<int16_t> together[2];
    std::vector<std::thread> threads;
    for (int i = 0; i < 2; ++i) {
        // The index is captured by value because the loop changes it while the threads run; each
        // thread writes only its own element of together.
        threads.emplace_back([&, i] {
            qorxm_player* player = nullptr;
            if (qorxm_load_memory(songs[i].data(), songs[i].size(), 0, &player, nullptr) !=
                QORXM_OK)
                return;
            qorxm_facts facts{};
            qorxm_get_facts(player, &facts);
            // Seeks away and back, so that seeking also runs on both threads while the output must
            // still start at frame 0.
            qorxm_seek_frame(player, 1000);
            qorxm_seek_frame(player, 0);
            together[i] = RenderPieces(player, Frames, {512});
            qorxm_free(player);
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_TRUE(together[0] == alone[0]);
    EXPECT_TRUE(together[1] == alone[1]);
}

}  // namespace
}  // namespace qor
