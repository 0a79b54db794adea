// The song's title and the tracker's name as tags: FLAC TITLE and COMMENT, WAV LIST INFO
// INAM and ICMT after the samples, the RIFF size counting them, the samples unchanged.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <string>

#include "tests/support/run_xmrender.h"
#include "tests/support/test_folder.h"
#include "tests/xmrender/render_fixture.h"
#include "tools/xmwriter/xm_writer.h"

namespace qor {
namespace {

class TagTest : public SongFolderTest {
protected:
    void SetUp() override {
        XmSong song = SawSong();
        // The title holds a control character, which the tags must show as a question mark. The
        // space after it ends the hex escape.
        song.name = "Saw\x01 Song";
        song.trackerName = "Writer";
        HoldSong("qor-tags", "song.xm", song);
    }
};

TEST_F(TagTest, WavCarriesTheTitleAndTrackerAfterTheSamples) {
    for (const char* length : {"--loops=1", "--frames=1000"}) {
        SCOPED_TRACE(length);
        const std::string out = (folder_ / "out.wav").string();
        // The file and standard output must carry the same header and tags, so both go through the
        // same checks.
        for (const std::string& target : {out, std::string("-")}) {
            const ProgramRun run = RunRender({song_, "-o", target, length}, folder_);
            ASSERT_EQ(run.status, 0) << run.err;
            const std::string wav = target == "-" ? run.out : ReadText(out);
            // Byte 40 holds the size of the sample data, which starts at byte 44; the tags begin
            // where it ends.
            const uint32_t data = Le32(wav, 40);
            const std::string chunk = wav.substr(44 + data);
            // The strings need explicit lengths because they hold zero bytes. 0x26 is 38: 4 for
            // INFO, 18 for the title's entry and 16 for the tracker's. "Writer" and its zero make
            // 7, and a pad byte not counted in that size makes the entry even.
            const std::string expected = std::string("LIST\x26\0\0\0INFO", 12) +
                                         std::string("INAM\x0a\0\0\0Saw? Song\0", 18) +
                                         std::string("ICMT\x07\0\0\0Writer\0\0", 16);
            EXPECT_EQ(chunk, expected);
            // The RIFF size leaves out its own first 8 bytes: 1,000 frames give 44 + 4,000 + 46 =
            // 4,090 bytes and a size of 4,082.
            EXPECT_EQ(Le32(wav, 4), wav.size() - 8);
            const ProgramRun raw = RunRender({song_, "-o", "-", "--format=raw", length}, folder_);
            EXPECT_EQ(wav.substr(44, data), raw.out);
        }
    }
}

TEST_F(TagTest, FlacCarriesTheTitleAndTracker) {
    const std::string out = (folder_ / "out.flac").string();
    const ProgramRun run = RunRender({song_, "-o", out}, folder_);
    ASSERT_EQ(run.status, 0) << run.err;
    SF_INFO info{};
    SNDFILE* file = sf_open(out.c_str(), SFM_READ, &info);
    ASSERT_NE(file, nullptr);
    const char* title = sf_get_string(file, SF_STR_TITLE);
    const char* comment = sf_get_string(file, SF_STR_COMMENT);
    // The strings belong to the open file, so they are compared before it is closed.
    EXPECT_STREQ(title, "Saw? Song");
    EXPECT_STREQ(comment, "Writer");
    EXPECT_EQ(info.frames, static_cast<sf_count_t>(SawSongPassFrames));
    sf_close(file);
}

}  // namespace
}  // namespace qor
