// What the command line and drops open: the named text file or Qor.nFO, the reasons on the
// standard error stream when a file cannot be used, the music of --music and --mute, and
// files dropped on the window.
#include <gtest/gtest.h>

#include "platform/virtual_keys.h"
#include "tests/viewer/text_fixtures.h"
#include "tests/viewer/window_fixture.h"

namespace qor {
namespace {

using testing::Bytes;
using testing::Calls;
using testing::FakeViewerPlatform;
using testing::VariedLines;
using ViewerOpeningTest = testing::WindowFixture;

// Leaves the other options at their defaults. An empty path counts as naming no file, which the
// cases below use to reach Qor.nFO.
ViewerOptions Named(const std::string& path) {
    ViewerOptions options;
    options.textPath = path;
    return options;
}

// Both files exist and differ in length, so the text's height tells which one was loaded: 3 lines
// of 9 pixels end at 408 + 27 = 435, where the 9 lines of Qor.nFO would end at 489.
TEST_F(ViewerOpeningTest, ANamedFileIsShownInsteadOfQorNfo) {
    platform.files = {{"/far/away/a b.NFO", VariedLines(3)}, {"Qor.nFO", VariedLines(9)}};
    window.options = Named("/far/away/a b.NFO");
    EXPECT_EQ(RunViewerWindow(window, objects, platform), ViewerResult::Closed);
    EXPECT_EQ(platform.calls.front(), "OpenText /far/away/a b.NFO");
    EXPECT_EQ(window.textRect, (Rect{0, 408, 649, 408 + 3 * 9}));
    EXPECT_TRUE(platform.errors.empty());
}

// The whole call list is compared, so a failed start must stop after the box: no timer, no title
// and no music may follow. The result also tells a missing Qor.nFO (TextMissing) from a missing
// named file (NamedTextMissing), whatever the error was.
TEST_F(ViewerOpeningTest, AFileThatCannotBeOpenedIsNamedInTheBoxAndOnStandardError) {
    struct Case {
        std::string named;
        int error;
        ViewerResult result;
        Calls calls;
        Calls errors;
    };
    // "not foundz" only for a file that does not exist; the box gives any other reason.
    const Case cases[] = {
        {"",
         ENOENT,
         ViewerResult::TextMissing,
         {"OpenText Qor.nFO", "ShowMessage error [Qor.nFO not foundz !] [Whatz the hell]"},
         {"cannot open Qor.nFO in /home/someone/nfo: No such file or directory"}},
        {"",
         EISDIR,
         ViewerResult::TextMissing,
         {"OpenText Qor.nFO",
          "ShowMessage error [Qor.nFO cannot be opened: is a directory] [Whatz the hell]"},
         {"cannot open Qor.nFO in /home/someone/nfo: Is a directory"}},
        {"docs/gone.nfo",
         ENOENT,
         ViewerResult::NamedTextMissing,
         {"OpenText docs/gone.nfo",
          "ShowMessage error [docs/gone.nfo not foundz !] [Whatz the hell]"},
         {"docs/gone.nfo: No such file or directory"}},
        {"docs/locked.nfo",
         EACCES,
         ViewerResult::NamedTextMissing,
         {"OpenText docs/locked.nfo",
          "ShowMessage error [docs/locked.nfo cannot be opened: permission denied] [Whatz the "
          "hell]"},
         {"docs/locked.nfo: Permission denied"}},
        {"big.nfo",
         TextTooLarge,
         ViewerResult::NamedTextMissing,
         {"OpenText big.nfo",
          "ShowMessage error [big.nfo cannot be opened: it holds 0 bytes, more than the 67108864 "
          "(64 MiB) a text may hold] [Whatz the hell]"},
         {"big.nfo: It holds 0 bytes, more than the 67108864 (64 MiB) a text may hold"}},
        {"/dev/null",
         NotRegularFile,
         ViewerResult::NamedTextMissing,
         {"OpenText /dev/null",
          "ShowMessage error [/dev/null cannot be opened: not a regular file] [Whatz the hell]"},
         {"/dev/null: Not a regular file"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        // A platform and a window of its own for each case, so the call and error lists start
        // empty and can be compared whole.
        FakeViewerPlatform fake;
        fake.textExists = false;
        fake.openError = c.error;
        ViewerWindow created;
        created.options = Named(c.named);
        EXPECT_EQ(RunViewerWindow(created, objects, fake), c.result);
        EXPECT_EQ(fake.calls, c.calls);
        EXPECT_EQ(fake.errors, c.errors);
    }
}

// Runs creation directly instead of through Create, because Create forgets the very calls this
// test is about.
TEST_F(ViewerOpeningTest, TheMusicOfTheOptionsStartsLast) {
    struct Case {
        const char* what;
        std::string music;
        bool muted;
        Calls calls;  // from the timer's start on
        Calls errors;
    };
    // The mute comes before the module starts, so a muted start lets no sound through first. A
    // module that fails to load adds the notice's own timer, 11, after everything else; the scroll
    // timer, 10, is already running by then.
    const Case cases[] = {
        {"the theme song", "", false, {"SetTimer 10 25", "PlayModule 999 23130 0"}, {}},
        {"muted", "", true, {"SetTimer 10 25", "SetMusicMuted 1", "PlayModule 999 23130 0"}, {}},
        {"a module file",
         "music/song.xm",
         false,
         {"SetTimer 10 25", "PlayModuleFile music/song.xm"},
         {}},
        {"a module file that does not load",
         "bad.xm",
         true,
         {"SetTimer 10 25", "SetMusicMuted 1", "PlayModuleFile bad.xm", "SetTimer 11 5000"},
         {"bad.xm: not an XM module; no music plays"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeViewerPlatform fake;
        fake.text = Bytes("text");
        fake.modules = {"music/song.xm"};
        ViewerWindow created;
        created.options.musicPath = c.music;
        created.options.muted = c.muted;
        ASSERT_TRUE(LoadNfoFile(created, fake));
        // Loading records calls too; from here on the list holds creation's calls alone.
        fake.calls.clear();
        InitViewerWindow(created, objects, fake);
        // Takes as many calls from the end as the case expects, four for "bad.xm" and two for the
        // theme song. This proves that nothing follows the music, while creation's calls before
        // the timer stay unchecked. The cast is there because size() is unsigned and the offset
        // must be signed.
        const Calls fromTimer(fake.calls.end() - static_cast<long>(c.calls.size()),
                              fake.calls.end());
        EXPECT_EQ(fromTimer, c.calls);
        EXPECT_EQ(fake.errors, c.errors);
        // The mute is kept in the window's own state as well as sent to the platform, and a module
        // that fails to load does not undo it.
        EXPECT_EQ(created.muted, c.muted);
        // The reason stands in the header for a few seconds, where a desktop user sees it.
        EXPECT_EQ(created.notice, c.errors.empty() ? "" : c.errors[0]);
    }
}

// Drops the same file twice, first while the text scrolls and then while it is paused, since only
// the second drop has to start the timer again.
TEST_F(ViewerOpeningTest, ADroppedTextReplacesTheTextAndStartsBelowTheArea) {
    Create(VariedLines(5));
    platform.files = {{"/drop/b.nfo", VariedLines(60)}};
    // Moves the text away from its first place, so that finding it at 408 after the drop shows
    // that the drop put it back.
    for (int tick = 0; tick < 200; ++tick) ScrollViewerText(window, platform);
    // One press shortens the timer's period from 25 to 20, a value that differs from the default
    // and so shows whether the drop keeps it.
    HandleViewerKey(window, platform, VirtualKeyAdd);
    platform.calls.clear();
    platform.paintRequests = 0;

    DropFileOnViewer(window, platform, "/drop/b.nfo");
    // The new file is opened before the old one is unmapped and closed; that order is what lets a
    // failed open leave the old text in place. No SetTimer appears, because the scroll was running
    // and its timer goes on.
    EXPECT_EQ(platform.calls, (Calls{"OpenText /drop/b.nfo", "UnmapText", "CloseText",
                                     "SetTitle b.nfo - Qor NFO Viewer"}));
    // The height is that of the new text: 60 lines of 9 pixels, from 408 to 948.
    EXPECT_EQ(window.textRect, (Rect{0, 408, 649, 408 + 60 * 9}));
    EXPECT_EQ(window.scrollStep, 1);
    EXPECT_EQ(window.file.size, VariedLines(60).size());
    EXPECT_EQ(window.lines.lineCount, 60u);
    EXPECT_EQ(window.timerPeriod, 20) << "the speed is the user's and stays";
    // Text, place and title change together, yet they ask for a single repaint.
    EXPECT_EQ(platform.paintRequests, 1);
    EXPECT_TRUE(platform.errors.empty());

    // A pause ends, at the speed chosen.
    HandleViewerKey(window, platform, VirtualKeyP);
    platform.calls.clear();
    DropFileOnViewer(window, platform, "/drop/b.nfo");
    // The last call is the end of the pause, and it uses the chosen period of 20, not the 25 of
    // creation.
    EXPECT_EQ(platform.calls, (Calls{"OpenText /drop/b.nfo", "UnmapText", "CloseText",
                                     "SetTitle b.nfo - Qor NFO Viewer", "SetTimer 10 20"}));
    EXPECT_EQ(window.scrolling, 1);
    EXPECT_EQ(window.timerPeriod, 20);

    // Painted in full at its new place, as at creation.
    PaintViewerWindow(window, objects, platform);
    // The first tick moves the text by the step of 1, from 408 to 409, and turns the step to -1,
    // so from then on the text climbs.
    ScrollViewerText(window, platform);
    EXPECT_EQ(window.textRect.top, 409);
    EXPECT_EQ(window.scrollStep, -1);
}

// One case fails as a text and one as a module. Standard error gets the full path, while the
// header notice has just the file's name.
TEST_F(ViewerOpeningTest, DroppedFilesThatCannotBeUsedChangeNothing) {
    struct Case {
        const char* path;
        Calls calls;
        Calls errors;
        const char* notice;
    };
    const Case cases[] = {
        {"/drop/none.nfo",
         {"OpenText /drop/none.nfo", "SetTimer 11 5000"},
         {"/drop/none.nfo: No such file or directory; the text shown stays"},
         "none.nfo: No such file or directory; the text shown stays"},
        {"/drop/bad.xm",
         {"PlayModuleFile /drop/bad.xm", "SetTimer 11 5000"},
         {"/drop/bad.xm: not an XM module; the music goes on"},
         "bad.xm: not an XM module; the music goes on"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Create(VariedLines(5));
        // Set after Create, which replaces the platform. The list holds another name, so the
        // dropped text is missing, and no module is registered, so the dropped module does not
        // load.
        platform.files = {{"/drop/other.nfo", VariedLines(2)}};
        platform.errors.clear();
        // Copies taken before the drop. Comparing the view's address, not just the size, shows
        // that the same mapping is still in use and was not reopened.
        const Rect text = window.textRect;
        const NfoFile file = window.file;
        DropFileOnViewer(window, platform, c.path);
        EXPECT_EQ(platform.calls, c.calls);
        EXPECT_EQ(platform.errors, c.errors);
        EXPECT_EQ(window.textRect, text);
        EXPECT_EQ(window.file.view, file.view);
        EXPECT_EQ(window.file.size, file.size);
        EXPECT_EQ(window.notice, c.notice);
    }
}

// The ending decides between music and text, in capitals or not. A module causes no text calls at
// all, so the text shown stays.
TEST_F(ViewerOpeningTest, ADroppedModuleReplacesTheMusic) {
    struct Case {
        const char* path;
        Calls calls;
    };
    const Case cases[] = {
        {"/drop/song.xm", {"PlayModuleFile /drop/song.xm"}},
        {"/drop/LOUD.XM", {"PlayModuleFile /drop/LOUD.XM"}},
        // Only the name's end counts: this one is a text.
        {"/drop/song.xm.nfo",
         {"OpenText /drop/song.xm.nfo", "UnmapText", "CloseText",
          "SetTitle song.xm.nfo - Qor NFO Viewer"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Create(VariedLines(5));
        // Modules and files must be set after Create, which starts each case with an empty
        // platform.
        platform.modules = {"/drop/song.xm", "/drop/LOUD.XM"};
        platform.files = {{"/drop/song.xm.nfo", VariedLines(2)}};
        DropFileOnViewer(window, platform, c.path);
        EXPECT_EQ(platform.calls, c.calls);
        EXPECT_TRUE(platform.errors.empty());
    }
}

// Covers both moments at which another start can hand files over, with a text and a module among
// them.
TEST_F(ViewerOpeningTest, HandedFilesAreShownAsDropsAndRaiseTheWindow) {
    platform.files = {{"Qor.nFO", VariedLines(5)},
                      {"/home/b.nfo", VariedLines(70)},
                      {"/home/c.nfo", VariedLines(30)}};
    platform.modules = {"/home/song.xm"};
    // One handed before the loop runs (while the window was made), two while it runs.
    platform.handed = {"/home/b.nfo"};
    // Stands in for the event loop. By the time it runs, the file handed over early has already
    // replaced the 5 lines of Qor.nFO with its own 70.
    platform.loop = [this](HostEvents& events) {
        EXPECT_EQ(window.lines.lineCount, 70u);
        platform.calls.clear();
        platform.handed = {"/home/song.xm", "/home/c.nfo"};
        // Two wakes for two files: the calls expected below contain each file once, in the order
        // handed, and a single RaiseWindow after both.
        events.OnWake();
        events.OnWake();
    };
    RunViewerWindow(window, objects, platform);
    EXPECT_EQ(window.lines.lineCount, 30u);
    // Compared after the run has ended, so closing the window must not add a call either.
    EXPECT_EQ(platform.calls,
              (Calls{"PlayModuleFile /home/song.xm", "OpenText /home/c.nfo", "UnmapText",
                     "CloseText", "SetTitle c.nfo - Qor NFO Viewer", "RaiseWindow"}));
}

// All cases start from the menu; what differs is whether a file is named and whether a sample is
// installed. A named file wins over the sample, and the hint comes with the sample alone.
TEST_F(ViewerOpeningTest, FromTheMenuWithoutAFileTheInstalledSampleShowsWithAHint) {
    struct Case {
        const char* what;
        std::string named;
        std::string sample;
        const char* opened;
        const char* notice;
    };
    const Case cases[] = {
        {"the sample", "", "/usr/share/qor-nfo-viewer/Qor.nFO",
         "OpenText /usr/share/qor-nfo-viewer/Qor.nFO",
         "Drop a text file on the window, or press Ctrl+O to open one"},
        {"a file named", "/home/a.nfo", "/usr/share/qor-nfo-viewer/Qor.nFO", "OpenText /home/a.nfo",
         ""},
        {"no sample installed", "", "", "OpenText Qor.nFO", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeViewerPlatform fake;
        // All three files can be opened, so the choice rests on the options and the sample's path,
        // not on which file happens to exist. An empty sample path means none is installed.
        fake.files = {{"/usr/share/qor-nfo-viewer/Qor.nFO", VariedLines(4)},
                      {"/home/a.nfo", VariedLines(2)},
                      {"Qor.nFO", VariedLines(3)}};
        fake.sample = c.sample;
        ViewerWindow created;
        created.options = Named(c.named);
        created.options.fromMenu = true;
        EXPECT_EQ(RunViewerWindow(created, objects, fake), ViewerResult::Closed);
        EXPECT_EQ(fake.calls.front(), c.opened);
        EXPECT_EQ(created.notice, c.notice);
    }
}

TEST_F(ViewerOpeningTest, CtrlOOpensTheFileChooserOrSaysHowElseToOpenAFile) {
    Create(VariedLines(5));
    platform.chooser = true;
    HandleViewerControlKey(window, objects, platform, VirtualKeyO);
    // The key just starts the chooser; no text is opened within the same call.
    EXPECT_EQ(platform.calls, Calls{"StartFileChooser"});
    platform.calls.clear();
    platform.chooser = false;
    HandleViewerControlKey(window, objects, platform, VirtualKeyO);
    // Stops the test here if there are fewer calls, since the next line reads the second one.
    ASSERT_EQ(platform.calls.size(), 2u);
    EXPECT_NE(platform.calls[1].find("No file chooser is installed"), std::string::npos);
    // O alone, and other keys with Ctrl, do nothing of the kind.
    platform.calls.clear();
    HandleViewerKey(window, platform, VirtualKeyO);
    HandleViewerControlKey(window, objects, platform, VirtualKeyX);
    EXPECT_TRUE(platform.calls.empty());
}

// Without a choice in the options the bytes decide; with one, the choice holds unless a UTF-16
// mark contradicts its byte order.
TEST_F(ViewerOpeningTest, TheEncodingIsTheTextsOwnOrTheOptionsAndECyclesIt) {
    // Block art that is valid UTF-8 for Arabic digits is drawn as CP437.
    const std::vector<uint8_t> art = Bytes(" \xDB\xB2 \xDB\xB1 \xDB\xB0  GROUP PRESENTS\r\n");
    // The pair DB B2 is one digit, U+06F2, in UTF-8, but a full block and a dark shade in CP437.
    // Being valid UTF-8 is therefore not enough to be read as such.
    Create(art);
    EXPECT_EQ(window.encoding, TextEncoding::Cp437);
    ViewerOptions options;
    // The flag makes the encoding below count; while it is false, as in the first Create, the
    // encoding is found from the text.
    options.encodingChosen = true;
    options.encoding = TextEncoding::Utf8;
    Create(art, options);
    EXPECT_EQ(window.encoding, TextEncoding::Utf8);

    // UTF-16 with its mark, asked for as "utf-16" or found, is drawn through UTF-8.
    const std::vector<uint8_t> utf16 = {0xFE, 0xFF, 0x25, 0x54, 0x00, 'a', 0x00, '\n', 0x00, 'b'};
    options.encoding = TextEncoding::Utf16Le;
    Create(utf16, options);
    // Little endian was asked for, but the text begins with FE FF, the big endian mark, and the
    // mark wins.
    EXPECT_EQ(window.encoding, TextEncoding::Utf16Be);
    // The mark is gone from the converted text, and 25 54 (U+2554) has become the three bytes E2
    // 95 94. The literal is split because the hex escape would otherwise take the following "a" as
    // another digit.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(window.text.bytes), window.text.size),
              "\xE2\x95\x94"
              "a\nb");
    EXPECT_EQ(window.lines.lineCount, 2u);

    Create(utf16);
    EXPECT_EQ(window.encoding, TextEncoding::Utf16Be);
    PutTextAt(100);
    // Starts after UTF-16 BE, the encoding found, and ends on it again, so five presses go once
    // around the whole cycle.
    const char* cycle[] = {"CP437", "UTF-8", "Latin-1", "UTF-16 LE", "UTF-16 BE"};
    for (const char* name : cycle) {
        HandleViewerKey(window, platform, VirtualKeyE);
        EXPECT_EQ(EncodingName(window.encoding), std::string(name));
        EXPECT_EQ(window.notice,
                  std::string("The text is read as ") + name + "  (E for the next encoding)");
        EXPECT_EQ(window.textRect.top, 100) << "the text stays where it is";
        // Each encoding can split the same bytes into a different number of lines, so the height
        // has to follow the new count while the top stays.
        EXPECT_EQ(window.textRect.bottom - window.textRect.top,
                  static_cast<int32_t>(window.lines.lineCount) * 9);
    }
}

// The bytes are CP437: C9 CD BB is the top of a box and 82 is "é". The line ends are copied as
// they stand, and the final one does not count as a third line.
TEST_F(ViewerOpeningTest, CtrlCCopiesTheWholeTextAsUtf8) {
    Create(Bytes("\xC9\xCD\xBB\r\n\xBA\x82\xBA\r\n"));
    HandleViewerControlKey(window, objects, platform, VirtualKeyC);
    EXPECT_EQ(platform.clipboard, "╔═╗\r\n║é║\r\n");
    EXPECT_EQ(window.notice, "The text is on the clipboard (2 lines)");
}

// A later start's file handed over while the missing-file box showed is shown, not lost.
TEST_F(ViewerOpeningTest, AFileHandedOverWhileTheMissingFileBoxShowsIsShown) {
    FakeViewerPlatform fake;
    fake.files = {{"/home/b.nfo", VariedLines(7)}};
    // The first file handed over is missing too, which must not keep the second from being tried.
    fake.handed = {"/home/gone.nfo", "/home/b.nfo"};
    ViewerWindow created;
    // The run counts as a normal one once a handed file is shown, although its own text was
    // missing.
    EXPECT_EQ(RunViewerWindow(created, objects, fake), ViewerResult::Closed);
    EXPECT_EQ(created.lines.lineCount, 7u);
    EXPECT_EQ(created.textName, "/home/b.nfo");
    EXPECT_EQ(fake.calls[0], "OpenText Qor.nFO");
    EXPECT_EQ(fake.calls[2], "OpenText /home/gone.nfo");

    // The counterpart: with nothing handed over, the same missing text ends the run with
    // TextMissing.
    FakeViewerPlatform none;
    none.textExists = false;
    ViewerWindow missing;
    EXPECT_EQ(RunViewerWindow(missing, objects, none), ViewerResult::TextMissing);
}

TEST_F(ViewerOpeningTest, TheLoopsDropsAndWheelReachTheirHandlers) {
    platform.files = {{"Qor.nFO", VariedLines(5)}, {"/drop/b.nfo", VariedLines(70)}};
    // The drop comes first, so the wheel moves the new text from its starting place at 408.
    platform.loop = [](HostEvents& events) {
        events.OnDropFile("/drop/b.nfo");
        events.OnWheel(-2);
    };
    RunViewerWindow(window, objects, platform);
    EXPECT_EQ(window.lines.lineCount, 70u);
    // Two notches of 3 lines, each 9 pixels high, are 54 pixels; the negative turn moves the text
    // up, to 354.
    EXPECT_EQ(window.textRect.top, 408 - 2 * 3 * 9);
}

}  // namespace
}  // namespace qor
