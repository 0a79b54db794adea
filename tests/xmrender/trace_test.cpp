// xmrender --trace: one line of position and tempo and one line per channel after every
// tick, with the values the sequencer holds after that tick.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/run_xmrender.h"
#include "tests/support/test_folder.h"
#include "tests/xmrender/render_fixture.h"
#include "tools/xmwriter/xm_writer.h"

namespace qor {
namespace {

// Two channels at speed 3: a note with its instrument on channel 0, row 0; nothing else.
XmSong TraceSong() {
    XmSample sample;
    sample.frames.assign(64, 40);
    XmInstrument instrument;
    instrument.samples.push_back(sample);
    XmSong song;
    song.channelCount = 2;
    song.tempo = 3;
    song.orders = {0};
    XmPattern pattern;
    pattern.rowCount = 4;
    pattern.Put(0, 0, XmCell{49, 1, 0, 0, 0});
    song.patterns.push_back(pattern);
    song.instruments.push_back(instrument);
    return song;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

class TraceTest : public SongFolderTest {
protected:
    void SetUp() override { HoldSong("qor-trace", "trace.xm", TraceSong()); }
};

TEST_F(TraceTest, PrintsThePositionAndEveryChannelAfterEachTick) {
    const ProgramRun run = RunRender({"--trace", song_, "--ticks", "4"}, folder_);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 4u * 3u);
    // A new note at linear period 4608 (8,363 Hz) with full volume and centre panning.
    EXPECT_EQ(lines[0], "tick 0 order 0 row 0 speed 3 spt 882 gv 64");
    EXPECT_EQ(lines[1],
              "ch 0 note 48 ins 0 per 4608 pd 0 vol 64 vd 0 pan 128 env 64 penv 32 fade 65536 "
              "flags 15 slot 0 step 0:814485521 vvol 2088960 lt 1040384 rt 1048576");
    // A channel that never had an instrument: its zero period keeps the voice's step.
    EXPECT_EQ(lines[2],
              "ch 1 note 0 ins 0 per 0 pd 0 vol 0 vd 0 pan 0 env 0 penv 0 fade 0 flags 2 "
              "slot 1 step 1:0 vvol 0 lt 0 rt 0");
    EXPECT_EQ(lines[3], "tick 1 order 0 row 0 speed 3 spt 882 gv 64");
    EXPECT_EQ(lines[9], "tick 3 order 0 row 1 speed 3 spt 882 gv 64");
}

TEST_F(TraceTest, AMissingFileIsAnErrorNamingIt) {
    const std::string missing = (folder_ / "missing.xm").string();
    const ProgramRun run = RunRender({"--trace", missing}, folder_);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind("xmrender: " + missing + ": ", 0), 0u) << run.err;
}

}  // namespace
}  // namespace qor
