// Modules with nothing to play are refused with what is missing or wrong (exit 1, nothing
// written): a file cut in its header, counts beyond the format's, no pattern data, notes
// without any sample. --info still describes them.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/run_xmrender.h"
#include "tests/support/test_folder.h"
#include "tests/xmrender/render_fixture.h"
#include "tools/xmwriter/xm_writer.h"

namespace qor {
namespace {

using UnplayableTest = XmrenderFolderTest;

// Takes its own copy, so one written module can be cut at several lengths. A size beyond the end
// would add zeros instead of cutting.
std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, size_t size) {
    bytes.resize(size);
    return bytes;
}

// One broken module: a label for the failure trace, the file's bytes, and the text that must
// follow the path in the error.
struct UnplayableCase {
    const char* name;
    std::vector<uint8_t> bytes;
    std::string reason;
};

std::vector<UnplayableCase> UnplayableCases() {
    const std::vector<uint8_t> saw = WriteXm(SawSong());
    XmSong manyPatterns = SawSong();
    // The overrides change only the counts in the header; the patterns and instruments written
    // stay the same. Both counts are too high here, and the expected reason shows that the
    // patterns are judged first.
    manyPatterns.patternCountOverride = 65535;
    manyPatterns.instrumentCountOverride = 65535;
    XmSong manyInstruments = SawSong();
    // One more than the format's 128, to hold the limit itself.
    manyInstruments.instrumentCountOverride = 129;
    XmSong manyChannels = SawSong();
    manyChannels.channelCount = 40;
    XmSong empty = SawSong();
    // The pattern keeps its 8 rows but has no cells, which is refused like a missing one.
    empty.patterns[0] = XmPattern{};
    empty.patterns[0].rowCount = 8;
    XmSong silent = SawSong();
    // The notes stay in the pattern and only what they would play is gone, so the reason is the
    // missing samples and not missing patterns.
    silent.instruments.clear();
    const std::string cut = "the file ends in its header: it is cut short";
    return {
        {"cut at 59 bytes", Cut(saw, 59), cut},
        {"cut at 100 bytes", Cut(saw, 100), cut},
        {"header only", Cut(saw, 60 + XmModuleHeaderSize),
         "no pattern data: every pattern is empty or missing"},
        {"65535 patterns", WriteXm(manyPatterns),
         "the header counts 65535 patterns; the format holds 256 at most"},
        {"129 instruments", WriteXm(manyInstruments),
         "the header counts 129 instruments; the format holds 128 at most"},
        {"40 channels", WriteXm(manyChannels),
         "the header counts 40 channels; the format holds 32 at most"},
        {"empty patterns", WriteXm(empty), "no pattern data: every pattern is empty or missing"},
        {"no instrument", WriteXm(silent),
         "no sample data: the patterns hold notes but no instrument has a sample"},
    };
}

TEST_F(UnplayableTest, EachIsRefusedWithItsReasonAndNothingIsWritten) {
    for (const UnplayableCase& c : UnplayableCases()) {
        SCOPED_TRACE(c.name);
        const std::string module = WriteBytes(folder_ / "bad.xm", c.bytes);
        const std::string out = (folder_ / "out.wav").string();
        const ProgramRun run = RunRender({module, "-o", out}, folder_);
        EXPECT_EQ(run.status, 1);
        // The whole error output is compared, so a second message or a warning would fail too.
        EXPECT_EQ(run.err, "xmrender: " + module + ": " + c.reason + "\n");
        // No case may leave an output file, not even an empty one. Since none does, every case
        // starts without one.
        EXPECT_FALSE(std::filesystem::exists(out));
        std::filesystem::remove(module);
    }
}

TEST_F(UnplayableTest, InfoStillDescribesAModuleThatLoads) {
    XmSong silent = SawSong();
    silent.instruments.clear();
    const std::string module = WriteBytes(folder_ / "silent.xm", WriteXm(silent));
    const ProgramRun run = RunRender({"--info", module}, folder_);
    EXPECT_EQ(run.status, 0) << run.err;
    // Rendering refuses this same module for want of samples, but its header is whole, so --info
    // can still report the zero.
    EXPECT_NE(run.out.find("instruments: 0\n"), std::string::npos) << run.out;
    // A load that fails in the header says the file is cut, not what the zeros mean.
    const std::string cut = WriteBytes(folder_ / "cut.xm", Cut(WriteXm(SawSong()), 59));
    const ProgramRun info = RunRender({"--info", cut}, folder_);
    EXPECT_EQ(info.status, 1);
    EXPECT_EQ(info.err, "xmrender: " + cut + ": the file ends in its header: it is cut short\n");
}

// The reason is whole however long the path that the message names first.
TEST_F(UnplayableTest, ARefusalOfALongPathKeepsTheWholeReason) {
    XmSong silent = SawSong();
    silent.instruments.clear();
    // Two folders of 150 characters, because file systems commonly limit a single name to 255.
    // Together they push the path past 300, so a message built in a short buffer would lose its
    // end.
    const std::filesystem::path deep = folder_ / std::string(150, 'd') / std::string(150, 'e');
    std::filesystem::create_directories(deep);
    const std::string module = WriteBytes(deep / "silent.xm", WriteXm(silent));
    const ProgramRun run = RunRender({module, "-o", (folder_ / "out.wav").string()}, folder_);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "xmrender: " + module +
                           ": no sample data: the patterns hold notes but no instrument has a "
                           "sample\n");
}

}  // namespace
}  // namespace qor
