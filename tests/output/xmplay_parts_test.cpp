// xmplay's parts that need no device: its command line, the keys from a terminal's bytes and
// the status line's fit on the terminal.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "tools/xmplay/arguments.h"
#include "tools/xmplay/keys.h"
#include "tools/xmplay/playlist.h"
#include "tools/xmplay/safe_text.h"
#include "tools/xmplay/status_line.h"

namespace qor {
namespace {

// Tests the command-line player's text handling by plain calls that return values: arguments and
// playlists become file names, terminal bytes become commands, and a StatusView becomes one line
// of text. The argument, playlist and status functions are checked on fixed inputs. The key
// decoder keeps state between calls, so it is also fed the same bytes cut in different places and
// must give the same commands.
XmplayArguments Read(std::vector<const char*> arguments) {
    // The program's name goes in front because the reader takes the arguments as main receives
    // them.
    arguments.insert(arguments.begin(), "xmplay");
    return ReadXmplayArguments(static_cast<int>(arguments.size()), arguments.data());
}

TEST(XmplayArguments, FilesAndPassesAreReadInAnyOrder) {
    struct Case {
        std::vector<const char*> arguments;
        std::vector<std::string> files;
        uint32_t passes;
    };
    // Without an option a file gets 1 pass, and --loop is read as 0. After a lone -- even --loop
    // is a file name, and a single - is one as well.
    const Case cases[] = {
        {{"a.xm"}, {"a.xm"}, 1},
        {{"a.xm", "b.xm", "c.xm"}, {"a.xm", "b.xm", "c.xm"}, 1},
        {{"--loop", "a.xm"}, {"a.xm"}, 0},
        {{"a.xm", "--loops", "3", "b.xm"}, {"a.xm", "b.xm"}, 3},
        {{"--loops=12", "a.xm"}, {"a.xm"}, 12},
        {{"--", "-odd.xm", "--loop"}, {"-odd.xm", "--loop"}, 1},
        {{"-"}, {"-"}, 1},
    };
    for (const Case& c : cases) {
        const XmplayArguments arguments = Read(c.arguments);
        EXPECT_EQ(arguments.command, XmplayCommand::Play) << arguments.error;
        EXPECT_EQ(arguments.files, c.files);
        EXPECT_EQ(arguments.passes, c.passes);
    }
    // The arguments are read from left to right and the first that settles the matter wins: --bad
    // before --help is an error, --help before --bad is help.
    EXPECT_EQ(Read({"a.xm", "--bad", "--help"}).command, XmplayCommand::Error);
    EXPECT_EQ(Read({"--help", "--bad"}).command, XmplayCommand::Help);
    EXPECT_EQ(Read({"a.xm", "--version"}).command, XmplayCommand::Version);
    // This number does not fit in 64 bits, so it must be reported as out of range and not wrap to
    // some accepted value.
    EXPECT_EQ(Read({"--loops", "99999999999999999999", "a.xm"}).error,
              "--loops: out of range (1 to 1000000): 99999999999999999999");
    // The word after --loops is taken as its value even when it begins with a dash.
    EXPECT_EQ(Read({"--loops", "-1", "a.xm"}).error, "--loops: not a number: -1");
    EXPECT_EQ(Read({"a.xm", "--loops"}).error, "--loops: needs a number of passes");
    // A shortened option must fit just one name. --loo fits two, while --loop is a full name and
    // so is not ambiguous with --loops.
    EXPECT_EQ(Read({"a.xm", "--loo", "2"}).error, "--loo: ambiguous, may be --loop, --loops");
    EXPECT_EQ(Read({"a.xm", "--loop=2"}).error, "--loop: takes no value");
    EXPECT_EQ(Read({"a.xm", "--fast"}).error, "unknown option: --fast");
    EXPECT_EQ(Read({"a.xm", ""}).error, "a file name is empty");
    // --sh and --rep are short for --shuffle and --repeat, and may stand between the files.
    const XmplayArguments listed = Read({"--sh", "a.xm", "--rep", "b.xm"});
    EXPECT_EQ(listed.command, XmplayCommand::Play) << listed.error;
    EXPECT_TRUE(listed.shuffle);
    EXPECT_TRUE(listed.repeat);
    EXPECT_EQ(listed.files, (std::vector<std::string>{"a.xm", "b.xm"}));
}

TEST(XmplayPlaylist, EntriesAreRelativeToTheListsFolder) {
    EXPECT_TRUE(IsPlaylist("a/Songs.M3U"));
    EXPECT_TRUE(IsPlaylist("x.m3u8"));
    EXPECT_FALSE(IsPlaylist("m3u.xm"));
    // Holds a UTF-8 byte order mark, both kinds of line end, an empty line, a line of spaces,
    // comment lines and a last line with no line end. Three entries must remain.
    const std::string text =
        "\xEF\xBB\xBF#EXTM3U\r\none.xm\r\n\n  \n#EXTINF:12,Two\nsub/two.xm\n/abs/three.xm";
    EXPECT_EQ(PlaylistEntries(text, "/music/list.m3u"),
              (std::vector<std::string>{"/music/one.xm", "/music/sub/two.xm", "/abs/three.xm"}));
    // A list named without a folder adds nothing in front of its entries.
    EXPECT_EQ(PlaylistEntries("one.xm\n", "list.m3u"), std::vector<std::string>{"one.xm"});
}

std::vector<KeyCommand> Decode(KeyDecoder& decoder, const std::string& bytes) {
    std::vector<KeyCommand> commands;
    // The decoder belongs to the caller, so an unfinished sequence waits in it for the next call.
    decoder.Decode(bytes.data(), bytes.size(), commands);
    return commands;
}

TEST(XmplayKeys, BytesFromTheTerminalBecomeCommands) {
    using K = KeyCommand;
    struct Case {
        std::string bytes;
        std::vector<KeyCommand> commands;
    };
    // Arrow keys come as ESC [ or ESC O and a letter, and parameters such as 1;5 do not change the
    // command. An unknown sequence like ESC [5~ is swallowed whole, so its characters are not
    // taken for keys, but a q straight after ESC still quits.
    const Case cases[] = {
        {" pPmM", {K::Pause, K::Pause, K::Pause, K::Mute, K::Mute}},
        {"\x1b[D\x1b[C\x1b[B\x1b[A", {K::Back10, K::Forward10, K::Back60, K::Forward60}},
        {"\x1bOD\x1bOC", {K::Back10, K::Forward10}},
        {"\x1b[1;5C", {K::Forward10}},
        {"nbh?", {K::Next, K::Previous, K::Help, K::Help}},
        {"qQ\x03", {K::Quit, K::Quit, K::Quit}},
        {"xyz\x1b[5~\t", {}},
        {"\x1bq", {K::Quit}},
    };
    for (const Case& c : cases) {
        KeyDecoder decoder;
        EXPECT_EQ(Decode(decoder, c.bytes), c.commands) << c.bytes;
    }
    // A sequence cut between two reads is completed by the second.
    KeyDecoder decoder;
    // The m is given out at once, while ESC [ is held until the C of the next read makes it
    // Forward10.
    EXPECT_EQ(Decode(decoder, "m\x1b["), std::vector<KeyCommand>{K::Mute});
    EXPECT_EQ(Decode(decoder, "Cn"), (std::vector<KeyCommand>{K::Forward10, K::Next}));
    // An endless sequence is dropped whole, up to its final byte, rather than kept growing;
    // Ctrl-C inside a sequence quits at once.
    EXPECT_EQ(Decode(decoder, "\x1b[" + std::string(40, '1')), std::vector<KeyCommand>{});
    // The first q is the final byte that ends the dropped sequence; only the second one counts as
    // a key.
    EXPECT_EQ(Decode(decoder, "qq"), std::vector<KeyCommand>{K::Quit});
    EXPECT_EQ(Decode(decoder, "\x1b[12\x03"), std::vector<KeyCommand>{K::Quit});
    EXPECT_EQ(Decode(decoder, "\x1a"), std::vector<KeyCommand>{K::Suspend});
}

// The commands of the bytes given at once and given in pieces at every split point (and
// byte by byte) are the same.
TEST(XmplayKeys, HowTheBytesAreSplitChangesNothing) {
    const std::string streams[] = {
        "m\x1b[Cn\x1bOD q",
        "\x1b[" + std::string(20, '1') + "Cp",  // a sequence over the limit: dropped whole
        "\x1b[1;5A\x1b[1;2B\x1b\x1b[D\x1bq",    // escape alone before a sequence and a key
        "\x1b[" + std::string(15, ';') + "Dm\x1b[\x1b[C",  // one byte short of the limit, a restart
        "\x1b[12\x03n\x1bO\x1b[A",
    };
    for (const std::string& stream : streams) {
        SCOPED_TRACE(testing::PrintToString(stream));
        KeyDecoder whole;
        const std::vector<KeyCommand> expected = Decode(whole, stream);
        // Both pieces have at least one byte, so each cut falls inside the stream, including
        // between ESC and its bracket.
        for (size_t split = 1; split < stream.size(); ++split) {
            KeyDecoder pieces;
            std::vector<KeyCommand> got = Decode(pieces, stream.substr(0, split));
            const std::vector<KeyCommand> rest = Decode(pieces, stream.substr(split));
            got.insert(got.end(), rest.begin(), rest.end());
            EXPECT_EQ(got, expected) << "split at " << split;
        }
        KeyDecoder bytes;
        std::vector<KeyCommand> got;
        for (const char c : stream) {
            const std::vector<KeyCommand> one = Decode(bytes, std::string(1, c));
            got.insert(got.end(), one.begin(), one.end());
        }
        EXPECT_EQ(got, expected);
    }
    using K = KeyCommand;
    KeyDecoder decoder;
    // The comparisons above only set the decoder against itself; these two fix the result. With 20
    // parameter bytes the sequence is dropped along with its C and only p counts, while with 13 it
    // still works as Back10.
    EXPECT_EQ(Decode(decoder, "\x1b[" + std::string(20, '1') + "Cp"), std::vector<K>{K::Pause});
    EXPECT_EQ(Decode(decoder, "\x1b[" + std::string(13, ';') + "Dm"),
              (std::vector<K>{K::Back10, K::Mute}));
}

StatusView LongView() {
    StatusView view;
    view.fileNumber = 2;
    view.fileCount = 12;
    view.title = "A rather long song title";
    // At 44100 frames a second this is 83 seconds and four tenths, shown as 1:23.4; the pass of
    // 151 seconds is shown as 2:31.0.
    view.passFrame = 44100 * 83 + 4410 * 4;
    view.passFrames = 44100 * 151;
    view.order = 3;
    view.orderCount = 16;
    view.row = 23;
    view.speed = 6;
    view.bpm = 125;
    view.voices = 12;
    view.paused = true;
    return view;
}

TEST(XmplayStatusLine, FitsTheTerminalLeavingFieldsOutWhole) {
    const StatusView view = LongView();
    // Orders count from 1, as their count does.
    EXPECT_EQ(StatusText(view, 200),
              "2/12 A rather long song title  1:23.4 / 2:31.0  order 4/16 row 23  speed 6 bpm 125"
              "  voices 12 [paused]");
    struct Case {
        int width;
        std::string text;
    };
    // As the width shrinks the voices go first, then speed and bpm, then order and row, then the
    // time. The title is shortened by characters, and [paused] stays even at width 10. At width 40
    // the title's part takes 13 columns, the time 17 with its gap and [paused] 9, which makes 39.
    const Case cases[] = {
        {0, ""},
        {1, ""},
        {10, "[paused]"},
        {20, "2/12 A rat [paused]"},
        {40, "2/12 A rather  1:23.4 / 2:31.0 [paused]"},
        {60, "2/12 A rather  1:23.4 / 2:31.0  order 4/16 row 23 [paused]"},
        {80, "2/12 A rather lon  1:23.4 / 2:31.0  order 4/16 row 23  speed 6 bpm 125 [paused]"},
        {100,
         "2/12 A rather long song ti  1:23.4 / 2:31.0  order 4/16 row 23  speed 6 bpm 125"
         "  voices 12 [paused]"},
    };
    for (const Case& c : cases) {
        const std::string text = StatusText(view, c.width);
        // One column of the terminal always stays free. Bytes can stand for columns here because
        // these texts are plain ASCII.
        EXPECT_LE(static_cast<int>(text.size()), std::max(c.width - 1, 0)) << c.width;
        EXPECT_EQ(text, c.text) << c.width;
    }
}

TEST(XmplayStatusLine, TitlesAreShownSafely) {
    StatusView view = LongView();
    view.paused = false;
    // The lone bytes E9 and 9B are not valid UTF-8 and become U+FFFD, the pairs C3 A9 are kept,
    // and ESC becomes a question mark, which leaves [2J as ordinary text.
    view.title = "caf\xE9 \xC3\xA9t\xC3\xA9\x1b[2J\x9b";
    const std::string text = StatusText(view, 200);
    // Two spaces separate the fields, so this takes the file count and the title.
    EXPECT_EQ(text.substr(0, text.find("  ")),
              "2/12 caf\xEF\xBF\xBD \xC3\xA9t\xC3\xA9?[2J\xEF\xBF\xBD");
    // Cut by characters, never inside one.
    view.title = "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9";
    // Width 14 leaves 13 columns: 5 for the count and its space, then 8 of the ten characters,
    // though those take 16 bytes.
    EXPECT_EQ(StatusText(view, 14),
              "2/12 \xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9");
    // C2 85 is valid UTF-8 for the control character U+0085, so the pair gives one question mark,
    // not two.
    EXPECT_EQ(SafeText("ok\x7f\xC2\x85"), "ok??");
    // The literal is split so that the a is not read as another hex digit of \xA9. The three
    // characters take six bytes but three columns.
    EXPECT_EQ(TextColumns(SafeText("\xFF\xC3\xA9"
                                   "a")),
              3u);
}

TEST(XmplayStatusLine, CountsAtTheEndsOfTheirRangesAreShownAsTheyAre) {
    // Found by the status line's fuzzer: the order and the pass are shown counted from 1.
    StatusView view;
    // Adding 1 in the field's own 32 bits would overflow for both the order and the pass, so the
    // count shown has to be computed in a wider type.
    view.order = std::numeric_limits<int>::max();
    view.passes = 0;
    view.passesEnded = std::numeric_limits<uint32_t>::max();
    const std::string text = StatusText(view, 400);
    EXPECT_NE(text.find("order 2147483648/0 "), std::string::npos) << text;
    EXPECT_NE(text.find("pass 4294967296 "), std::string::npos) << text;
}

TEST(XmplayStatusLine, ThePositionIsWithinThePassThatPlays) {
    struct Case {
        uint64_t first, later, songFrame;
        uint32_t passesEnded;
        uint64_t passFrame, passFrames;
    };
    const Case cases[] = {
        {1000, 600, 400, 0, 400, 1000},  // the first pass
        {1000, 600, 1100, 1, 100, 600},  // the second, from the restart
        {1000, 600, 2300, 3, 100, 600},  // the fourth
        {1000, 600, 1000, 1, 0, 600},    // at a pass's first frame
        {1000, 0, 1100, 1, 1100, 0},     // later passes not measured: the song's time
        {0, 0, 5000, 2, 5000, 0},        // nothing measured yet
        {1000, 600, 1700, 1, 600, 600},  // a status a block late is held at the pass's end
    };
    for (const Case& c : cases) {
        StatusView view;
        // After the first pass, the position is the song's frame less the first pass and the later
        // ones already ended: 2300 - 1000 - 2 * 600 = 100. For frame 1700 with one pass ended that
        // gives 700, which is held at 600.
        PlacePass(c.first, c.later, c.songFrame, c.passesEnded, view);
        EXPECT_EQ(view.passFrame, c.passFrame) << c.songFrame;
        EXPECT_EQ(view.passFrames, c.passFrames) << c.songFrame;
    }
    StatusView view = LongView();
    // With passes at 0 the current pass is shown without a total; two ended passes make it pass 3.
    // Setting passes to 4 below adds the total.
    view.passes = 0;
    view.passesEnded = 2;
    view.muted = true;
    view.paused = false;
    EXPECT_NE(StatusText(view, 200).find("2:31.0  pass 3  order"), std::string::npos);
    EXPECT_NE(StatusText(view, 200).find("[muted]"), std::string::npos);
    view.passes = 4;
    EXPECT_NE(StatusText(view, 200).find("  pass 3/4  "), std::string::npos);
    EXPECT_EQ(FormatTime(0), "0:00.0");
    // An hour is shown as 60 minutes; there is no field for hours.
    EXPECT_EQ(FormatTime(44100 * 3600), "60:00.0");
}

}  // namespace
}  // namespace qor
