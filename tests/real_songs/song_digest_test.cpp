// The digests of the real-song net: what they are taken over, and that a changed sample is
// found in its own second; the stored list reads back what it was written as.
#include "tests/real_songs/song_digest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/real_songs/render_list.h"
#include "tests/support/test_folder.h"

namespace qor {
namespace {

TEST(SongDigest, TheWholeDigestIsTheSha256OfTheSamplesAsLittleEndianBytes) {
    // The samples become the bytes 01 02 03 04, low byte first; the hash below is that of these
    // four bytes. Two samples are one frame, far less than a second, and still count as one
    // second.
    const RenderDigest digest = DigestRender({0x0201, 0x0403});
    EXPECT_EQ(digest.whole, "9f64a747e1b97f131fabb6b447296c9b6f0201e79fb3c5356e6c77e89b6a806a");
    ASSERT_EQ(digest.seconds.size(), 1u);
    EXPECT_EQ(digest.seconds[0], digest.whole.substr(0, SecondDigestDigits));
}

TEST(SongDigest, AChangedSampleChangesTheWholeDigestAndThatOfItsSecondOnly) {
    // Three full seconds of stereo, 264600 samples.
    std::vector<int16_t> samples(2 * 3 * DigestSecondFrames);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(i % 1000);
    const RenderDigest before = DigestRender(samples);
    // Sample 88211, eleven past the start of second 1 at 88200. Its value goes from 211 to 212, so
    // a difference of one step must be enough to change the digests.
    samples[2 * (DigestSecondFrames + 5) + 1] += 1;  // second 1, right channel
    const RenderDigest after = DigestRender(samples);
    EXPECT_NE(after.whole, before.whole);
    ASSERT_EQ(after.seconds.size(), 3u);
    EXPECT_EQ(after.seconds[0], before.seconds[0]);
    EXPECT_NE(after.seconds[1], before.seconds[1]);
    EXPECT_EQ(after.seconds[2], before.seconds[2]);
}

TEST(RenderList, ReadsBackTheEntriesItWasWrittenWithAndNamesALineThatIsNone) {
    const std::filesystem::path folder = FreshTestFolder("render-list");
    std::vector<StoredRender> entries;
    for (const char* path : {"/songs/a.xm", "/songs/b.xm"}) {
        // Character 7 is the song's letter, so the two renders hold the constant samples 97 and 98
        // and their digests differ. An entry swapped or read twice would show.
        std::vector<int16_t> samples(2 * DigestFrames, static_cast<int16_t>(path[7]));
        entries.push_back({path, DigestRender(samples)});
    }
    const std::string text = FormatRenderList(entries);
    std::string error;
    const std::vector<StoredRender> read =
        ReadRenderList(WriteBytes(folder / "list.txt", {text.begin(), text.end()}), &error);
    EXPECT_EQ(error, "");
    ASSERT_EQ(read.size(), 2u);
    for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].path, entries[i].path);
        EXPECT_EQ(read[i].digest.whole, entries[i].digest.whole);
        EXPECT_EQ(read[i].digest.seconds, entries[i].digest.seconds);
    }
    // The added line has a path but a digest of four digits and no seconds. The two entries before
    // it must still be returned.
    const std::string cut = text + "/songs/c.xm 0123\n";
    const std::string path = WriteBytes(folder / "cut.txt", {cut.begin(), cut.end()});
    EXPECT_EQ(ReadRenderList(path, &error).size(), 2u);
    // The bad line is the last one, so the count of line ends, header lines included, is its
    // number counted from 1.
    const int lines = static_cast<int>(std::count(cut.begin(), cut.end(), '\n'));
    EXPECT_EQ(error, path + ":" + std::to_string(lines) + ": not an entry");
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace qor
