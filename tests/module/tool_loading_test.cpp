// The tools' loading into a library handle: files with a clear reason when a file cannot be
// read, resources of the tool's own table, and xmrender --info's output and exit codes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/module/song_fixtures.h"
#include "tests/support/hostile_songs.h"
#include "tests/support/run_xmrender.h"
#include "tests/support/test_folder.h"
#include "tests/support/utf8_check.h"
#include "tools/common/song_loading.h"

namespace qor {
namespace {

// Writes small XM modules into a folder made afresh for the running test, then loads them or
// describes them and compares the result with exact texts and numbers. The loading tests pass the
// written path to LoadSong and look at the returned player or the error string. The xmrender tests
// pass it to a run of the program and look at its exit status, standard output and standard error.
// Test data starts from one small song, which a test changes in the fields it is about. TearDown
// removes the folder, so a file opened in it should be closed first.
class ToolLoadingTest : public testing::Test {
protected:
    void SetUp() override { directory_ = FreshTestFolder("qor-tools"); }
    void TearDown() override { std::filesystem::remove_all(directory_); }

    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        return WriteBytes(directory_ / name, bytes);
    }

    std::filesystem::path directory_;
};

// The song whose facts the tests expect back. Instrument 1 has two samples and the one pushed
// after it has none. The order list names pattern 2 although one pattern is stored, so the counts
// of stored patterns and of pattern slots differ.
XmSong InfoSong() {
    XmSong song = SongWithSamples({XmSample{}, XmSample{}});
    song.instruments.push_back(XmInstrument{});
    song.channelCount = 12;
    song.orders = {0, 2, 0};
    song.restartPosition = 1;
    song.flags = 0;
    song.tempo = 4;
    song.bpm = 140;
    return song;
}

TEST_F(ToolLoadingTest, LoadsAFile) {
    std::string error;
    const PlayerPtr player = LoadSong({Write("song.xm", WriteXm(InfoSong()))}, 0, error);
    // An assertion that stops the test here, because the lines below use the player; the loader's
    // reason is printed with the failure.
    ASSERT_NE(player, nullptr) << error;
    qorxm_facts facts{};
    ASSERT_EQ(qorxm_get_loaded_facts(player.get(), &facts), QORXM_OK);
    EXPECT_EQ(facts.channels, 12);
    EXPECT_EQ(facts.patterns, 1);
}

// The name does two jobs: it selects the branch in Prepare and becomes the test's name, so it must
// be unique and made of characters GoogleTest accepts there. A name Prepare doesn't know gets the
// unchanged song, which loads, and its test fails.
struct RefusedFileCase {
    const char* name;
    std::string reason;
};

class ToolRefusedFileTest : public ToolLoadingTest,
                            public testing::WithParamInterface<RefusedFileCase> {
protected:
    // Puts the named obstacle in place and returns the path to load. The first branches return
    // early because they need something other than a changed module; the later ones alter one
    // property of a good song and fall through to the final write.
    std::string Prepare(const std::string& name) {
        std::string path = (directory_ / "module.xm").string();
        if (name == "Missing") return path;
        if (name == "Directory") return directory_.string();
        // Opening a FIFO for reading normally waits for a writer, and none exists here, so a
        // loader that opened it in the plain way would hang instead of giving a reason.
        if (name == "Fifo") {
            ::mkfifo(path.c_str(), 0600);
            return path;
        }
        if (name == "Locked") {
            Write("module.xm", WriteXm(InfoSong()));
            // A flock lock belongs to the open file description, so the loader's own open of the
            // same file conflicts with this one even within one process. The descriptor is kept in
            // holder_ because closing it here would release the lock before the load.
            holder_ = ::open(path.c_str(), O_RDONLY);
            ::flock(holder_, LOCK_EX);
            return path;
        }
        XmSong song = InfoSong();
        if (name == "BadSignature") return Write("module.xm", {'M', 'T', 'h', 'd', 0, 0, 0, 6});
        if (name == "Empty") return Write("module.xm", {});
        // One more than the 16 samples an instrument may have, so this tests the limit at its
        // edge.
        if (name == "TooManySamples") song.instruments[0].sampleCountOverride = 17;
        if (name == "BpmZero") song.bpm = 0;
        if (name == "SongLengthZero") song.songLengthOverride = 0;
        // A small file that asks for much memory: 30 patterns of 65535 rows and 32 channels are
        // 62,913,600 cells. At five bytes a cell that is 314,568,000 bytes, above 256 MB
        // (268,435,456), while the patterns' stored data is empty.
        if (name == "TooLarge") {
            XmPattern empty;
            empty.rowCount = 65535;
            empty.rawData = std::vector<uint8_t>{};
            song.channelCount = 32;
            song.patterns.assign(30, empty);
        }
        if (name == "FourGigabytes") {
            const std::string module = Write("module.xm", WriteXm(song));
            // Extends the valid module to 2^32 bytes. The low 32 bits of that size are 0, so a
            // size cut to 32 bits would pass the 512 MB limit. The shift is done in 64 bits
            // because 4 << 30 overflows an int.
            std::filesystem::resize_file(module, uint64_t{4} << 30);
            return module;
        }
        return Write("module.xm", WriteXm(song));
    }
    // Closes the lock's descriptor before the base class removes the folder; -1 means that the
    // case opened none.
    void TearDown() override {
        if (holder_ >= 0) ::close(holder_);
        ToolLoadingTest::TearDown();
    }
    int holder_ = -1;
};

TEST_P(ToolRefusedFileTest, GivesTheReason) {
    std::string error;
    EXPECT_EQ(LoadSong({Prepare(GetParam().name)}, 0, error), nullptr);
    EXPECT_EQ(error, GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ToolRefusedFileTest,
    testing::Values(
        RefusedFileCase{"Missing", "No such file or directory"},
        RefusedFileCase{"Directory", "is a directory"},
        RefusedFileCase{"Fifo", "not a regular file"},
        RefusedFileCase{"Locked", "locked by another process"},
        RefusedFileCase{"BadSignature", "not an XM module (no \"Extended Module\" signature)"},
        RefusedFileCase{"Empty", "not an XM module (no \"Extended Module\" signature)"},
        RefusedFileCase{"TooManySamples", "an instrument has more than 16 samples"},
        RefusedFileCase{"BpmZero", "the default BPM is 0 or negative"},
        RefusedFileCase{"SongLengthZero", "the song length is 0"},
        RefusedFileCase{"TooLarge", "the patterns and samples would need more than 256 MB"},
        RefusedFileCase{"FourGigabytes",
                        "too large: 4294967296 bytes, more than the 512 MB a "
                        "module file may have"}),
    [](const auto& info) { return info.param.name; });

// An origin marked as a resource is looked up by its identifier instead of a path, and Name()
// gives the text that stands for it where a file would show its path.
TEST(ToolLoading, ResourceMissingFromTheProgramIsNamed) {
    ModuleOrigin origin;
    origin.resource = true;
    origin.resourceIdentifier = 999;
    std::string error;
    EXPECT_EQ(LoadSong(origin, 0, error), nullptr);
    EXPECT_EQ(error, "no such resource in this program");
    EXPECT_EQ(origin.Name(), "resource 999");
}

class XmrenderInfoTest : public ToolLoadingTest {
protected:
    ProgramRun Xmrender(const std::vector<std::string>& arguments) {
        return RunRender(arguments, directory_);
    }
};

// InfoSong with its texts: a control character and a Latin-1 byte in the names.
XmSong NamedInfoSong() {
    // Text output shows the tab as a question mark and turns the byte 0xE9 into the two UTF-8
    // bytes of é. The quotes in the title matter to the JSON test, which must escape them.
    XmSong song = InfoSong();
    song.name = "Info \"song\"";
    song.trackerName = "Writer 1.0";
    song.instruments[0].name = "bass\tdrum";
    song.instruments[1].name = "caf\xe9";
    return song;
}

// The length follows from the tempo: 44100 * 2.5 / 140 is 787.5, cut to 787 frames a tick. Three
// entries of 64 rows and 4 ticks make 768 ticks, so 768 * 787 = 604416 frames, or 13.706 seconds.
TEST_F(XmrenderInfoTest, PrintsOneLinePerProperty) {
    std::string path = Write("song.xm", WriteXm(NamedInfoSong()));
    ProgramRun run = Xmrender({"--info", path});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    // One pass: entries 0, 1 and 2 (64 rows each of 4 ticks of 787 frames), then the restart
    // at entry 1 comes back.
    EXPECT_EQ(run.out,
              "title: Info \"song\"\n"
              "tracker: Writer 1.0\n"
              "channels: 12\n"
              "stored channels: 12\n"
              "song length: 3\n"
              "restart: 1\n"
              "patterns: 1 stored, 3 slots\n"
              "instruments: 2\n"
              "samples: 2\n"
              "frequency table: amiga\n"
              "tempo: 4\n"
              "bpm: 140\n"
              "length: 00:13.706 (604416 frames)\n"
              "complete: yes\n"
              "instrument 1: 2 samples, bass?drum\n"
              "instrument 2: 0 samples, caf\u00e9\n");
}

// The text's tempo is called speed here, and the instrument count is given by the array's size.
// The path is put into the expected text as it is, so the test folder's path must hold no
// character that JSON escapes.
TEST_F(XmrenderInfoTest, JsonHoldsTheSameAsOneObject) {
    std::string path = Write("song.xm", WriteXm(NamedInfoSong()));
    ProgramRun run = Xmrender({"--info", "--json", path});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "{\"file\": \"" + path +
                           "\", \"title\": \"Info \\\"song\\\"\", \"tracker\": \"Writer 1.0\", "
                           "\"channels\": 12, \"stored_channels\": 12, \"song_length\": 3, "
                           "\"restart\": 1, \"stored_patterns\": 1, \"pattern_slots\": 3, "
                           "\"samples\": 2, \"frequency_table\": \"amiga\", \"speed\": 4, "
                           "\"bpm\": 140, \"length_frames\": 604416, \"length\": \"00:13.706\", "
                           "\"endless\": false, "
                           "\"complete\": true, \"instruments\": [{\"name\": \"bass?drum\", "
                           "\"samples\": 2}, {\"name\": \"caf\u00e9\", \"samples\": 0}]}\n");
}

TEST_F(XmrenderInfoTest, ShowsWhatItKeptOfAnOverWideCutModule) {
    XmSong song = InfoSong();
    song.channelCount = 40;
    song.flags = 1;
    std::vector<uint8_t> bytes = WriteXm(song);
    // Takes fewer bytes than the last instrument occupies, so the cut falls inside instrument 2
    // and the first one stays whole. A larger cut would change the message expected below. The
    // exit status stays 0, since a cut module still loads.
    bytes.resize(bytes.size() - 50);
    ProgramRun run = Xmrender({"--info", Write("wide.xm", bytes)});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("channels: 32\nstored channels: 40\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("frequency table: linear\n"), std::string::npos);
    EXPECT_NE(run.out.find("complete: no, the file ends early\n"), std::string::npos);
    EXPECT_NE(run.out.find("cut: in instrument 2 of 2: it and the instruments after it are "
                           "incomplete\n"),
              std::string::npos)
        << run.out;
}

TEST_F(XmrenderInfoTest, RefusalIsOneLineOnStandardError) {
    XmSong song = InfoSong();
    song.bpm = 0;
    std::string path = Write("nobpm.xm", WriteXm(song));
    ProgramRun run = Xmrender({"--info", path});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "xmrender: " + path + ": the default BPM is 0 or negative\n");
    std::string missing = (directory_ / "absent.xm").string();
    run = Xmrender({"--info", missing});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "xmrender: " + missing + ": No such file or directory\n");
}

// Status 2 is for a wrong command line and 1 for a module that can't be used. The named files
// don't exist, so a status of 2 also shows that the arguments are judged before a file is opened.
TEST_F(XmrenderInfoTest, WrongArgumentsGiveTheFaultThenTheUsageAndExitCode2) {
    const std::vector<std::string> wrong[] = {
        {}, {"--info"}, {"--info", "a.xm", "b.xm"}, {"--info", "--bogus", "a.xm"}};
    for (const std::vector<std::string>& arguments : wrong) {
        ProgramRun run = Xmrender(arguments);
        EXPECT_EQ(run.status, 2) << testing::PrintToString(arguments);
        // Searching backwards from position 0 can match at the very start and nowhere else, which
        // makes this a test of the prefix.
        EXPECT_EQ(run.err.rfind("xmrender: ", 0), 0u) << testing::PrintToString(arguments);
        EXPECT_NE(run.err.find("\nusage: xmrender"), std::string::npos)
            << testing::PrintToString(arguments);
    }
    ProgramRun help = Xmrender({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("usage: xmrender", 0), 0u);
}

// The second length is 16 times the first, 16 * 6291264 = 100660224, as a delay of 15 plays a row
// once and then 15 times more. A day is 3,810,240,000 frames at 44100 Hz, beyond a signed 32-bit
// count. Past that limit the JSON gives null for both lengths, so a reader can't mistake a
// placeholder for a measurement.
TEST_F(XmrenderInfoTest, MeasuresPassesOfMillionsOfTicksAndCallsOneOfMoreThanADayEndless) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        std::string length;  // the text's length line
        std::string json;    // the JSON's length members
    };
    const Case cases[] = {
        {"speed 32767", WriteXm(SlowestSpeedSong()), "length: 02:22.659 (6291264 frames)\n",
         "\"length_frames\": 6291264, \"length\": \"02:22.659\", \"endless\": false"},
        {"a delay of 15 on every row", WriteXm(DelayOnEveryRowSong()),
         "length: 38:02.545 (100660224 frames)\n",
         "\"length_frames\": 100660224, \"length\": \"38:02.545\", \"endless\": false"},
        {"cut in the order table", CutHeaderModule(), "length: 09:30.636 (25165056 frames)\n",
         "\"length_frames\": 25165056, \"length\": \"09:30.636\", \"endless\": false"},
        {"loops within loops", WriteXm(NestedLoopsSong()), "length: 02:22.663 (6291456 frames)\n",
         "\"length_frames\": 6291456, \"length\": \"02:22.663\", \"endless\": false"},
        {"longer than a day", WriteXm(PastTheMeasuredLimitSong()),
         "length: longer than 24 h (the song may never end)\n",
         "\"length_frames\": null, \"length\": null, \"endless\": true"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Write("hostile.xm", c.bytes);
        const ProgramRun text = Xmrender({"--info", path});
        EXPECT_EQ(text.status, 0) << text.err;
        EXPECT_NE(text.out.find(c.length), std::string::npos) << text.out;
        const ProgramRun json = Xmrender({"--info", "--json", path});
        EXPECT_EQ(json.status, 0) << json.err;
        EXPECT_NE(json.out.find(c.json), std::string::npos) << json.out;
    }
}

TEST_F(XmrenderInfoTest, ARenderOfAnEndlessSongNeedsALengthAndSaysSo) {
    const std::string path = Write("endless.xm", WriteXm(PastTheMeasuredLimitSong()));
    const std::string out = (directory_ / "out.wav").string();
    const ProgramRun refused = Xmrender({path, "-o", out});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "xmrender: " + path +
                               ": one pass of the song is longer than 24 h (it may never end); "
                               "give the length to render with --seconds or --frames\n");
    // The refusal must come before the output file is created, so that no empty or partial WAV is
    // left behind.
    EXPECT_FALSE(std::filesystem::exists(out));
    const ProgramRun given = Xmrender({path, "-o", out, "--seconds", "1"});
    EXPECT_EQ(given.status, 0) << given.err;
    // A 44-byte header, then one second of 44100 frames at 4 bytes each: 176444 bytes.
    EXPECT_EQ(std::filesystem::file_size(out), 44u + 44100 * 4);
}

TEST_F(XmrenderInfoTest, JsonIsValidUtf8WhateverBytesTheFileNameHolds) {
    const std::vector<uint8_t> bytes = WriteXm(NamedInfoSong());
    struct Case {
        std::string name;     // the file's name in the folder
        std::string escaped;  // as the JSON gives it
    };
    const Case cases[] = {
        {"caf\xe9.xm", "caf\\udce9.xm"},
        {"\xff\xfe.xm", "\\udcff\\udcfe.xm"},
        {"cut\xc3.xm", "cut\\udcc3.xm"},
        {"over\xe0\x80\xaf.xm", "over\\udce0\\udc80\\udcaf.xm"},
        {"surrogate\xed\xa0\x80.xm", "surrogate\\udced\\udca0\\udc80.xm"},
        {"fine \xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\xb5.xm",
         "fine \xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\xb5.xm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.escaped);
        const std::string path = Write(c.name, bytes);
        const ProgramRun run = Xmrender({"--info", "--json", path});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(ValidUtf8(run.out)) << run.out;
        EXPECT_EQ(
            run.out.rfind("{\"file\": \"" + directory_.string() + "/" + c.escaped + "\", ", 0), 0u)
            << run.out;
    }
}

TEST_F(XmrenderInfoTest, ControlCharactersOfTheTextsNeverReachTheTerminal) {
    XmSong song = NamedInfoSong();
    // The literal is split because a hex escape takes in all the hex digits that follow, so 31
    // would otherwise become part of it. Byte 0x9B is the one-byte form of ESC [, which could
    // start a terminal command.
    song.name =
        "csi \x9b"
        "31m c1 \x85\x9f end";
    song.trackerName = "esc \x1b[2J del \x7f";
    // 0xA0 is the first byte above the C1 control range 0x80 to 0x9F, so it is kept as a no-break
    // space while 0x9B is replaced.
    song.instruments[0].name =
        "\x9b"
        "2J\xa0nbsp";
    const std::string path = Write("controls.xm", WriteXm(song));
    const ProgramRun text = Xmrender({"--info", path});
    EXPECT_EQ(text.status, 0);
    EXPECT_NE(text.out.find("title: csi ?31m c1 ?? end\n"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("tracker: esc ?[2J del ?\n"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("instrument 1: 2 samples, ?2J\u00a0nbsp\n"), std::string::npos)
        << text.out;
    for (const char c : text.out) {
        // Where char is signed, bytes from 0x80 up are negative and would fail the comparison
        // without this cast.
        const auto byte = static_cast<unsigned char>(c);
        EXPECT_TRUE(byte >= 0x20 || c == '\n') << static_cast<int>(byte);
    }
    // The loop above can't find C1 controls, because bytes such as 0x9B also occur inside valid
    // UTF-8 characters. They are therefore searched for as their two-byte encodings.
    EXPECT_EQ(text.out.find("\xc2\x9b"), std::string::npos);
    EXPECT_EQ(text.out.find("\xc2\x85"), std::string::npos);
    const ProgramRun json = Xmrender({"--info", "--json", path});
    EXPECT_NE(json.out.find("\"title\": \"csi ?31m c1 ?? end\""), std::string::npos) << json.out;
}

}  // namespace
}  // namespace qor
