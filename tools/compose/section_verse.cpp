// The verses: the lead's first theme over Am F C G, its turn to the dominant, and the
// second, busier verse with the echo and the bell.
#include "tools/compose/instruments.h"
#include "tools/compose/sections.h"

namespace qor {

namespace {

// Lays down the parts whose strings repeat unchanged from bar to bar, with one pad state serving
// the whole pattern. The drums are left to the callers because their strings vary between bars.
void Groove(Sheet& sheet, std::string_view chords, std::string_view bass, std::string_view arp) {
    PadState pad;
    ForEachBar(chords, [&](int row, const Chord& chord, int) {
        PadChord(sheet, row, chord, pad, InstrumentPad, 14);
        Bass(sheet, row, chord, bass);
        Arpeggio(sheet, row, chord, 3, arp);
    });
}

}  // namespace

Sheet VersePattern() {
    Sheet sheet(64);
    CrashHit(sheet, 0);
    Groove(sheet, "Am F C G", "R.R.O.R.R.R.O.R.", "x-c...x-c...x-c.");
    // The drums go in bar by bar so that the last one can carry a fill: its extra snare hits land
    // on rows 62 and 63.
    for (int bar = 0; bar < 4; ++bar) {
        Drums(sheet, bar * BarRows, "X.......X.x.....",
              bar == 3 ? "....X.......X.xx" : "....X.......X...", "c.c.c.c.c.c.c.c.");
    }
    LeadLine(sheet, 0,
             Bars({"A4 . C5 . E5 . ~ ~ D5 . C5 . D5 . ~ ~", "C5 . ~ ~ A4 . ~ ~ ~ ~ ^ . G4 . A4 .",
                   "G4 . ~ ~ E4 . G4 . C5 . ~ ~ D5 . E5 .", "D5 . ~ ~ ~ ~ ~ ~ B4 . ~ ~ D5 . ~ ^"}));
    return sheet;
}

Sheet VerseTurnPattern() {
    Sheet sheet(64);
    Groove(sheet, "Am F Dm E", "R..R..O.R..R.OFO", "x-c...x-c...x-c.");
    // Three bars share one pattern. The fourth, from row 48, is written apart, its hats falling
    // silent after row 54 while the fill runs on to row 63.
    for (int bar = 0; bar < 3; ++bar) {
        Drums(sheet, bar * BarRows, "X.......X.x.....", "....X..g....X..g", "c.c.c.o.c.c.c.o.");
    }
    Drums(sheet, 48, "X.......X.......", "....X...h.h.m.ml", "c.c.c.c.........");
    LeadLine(sheet, 0,
             Bars({"A4 . C5 . E5 . ~ ~ G5 . E5 . D5 . C5 .",
                   "C5 . ~ ~ A4 . C5 . F5 . ~ ~ E5 . C5 .", "D5 . ~ ~ F5 . E5 . D5 . ~ ~ C5 . D5 .",
                   "E5 . ~ ~ ~ ~ ~ ~ >G#4 . . \\ \\ \\ \\ \\"}));
    // The last row is held three times as long: a short stop before the chorus.
    sheet.Extended(63, FxChannel, ExtendedPatternDelay, 2);
    // At speed 6 the delay stretches this row to 18 ticks. The cut stops the bass on tick 4, about
    // 83 ms in, so it does not ring through the stop. It is set after Groove because a later
    // effect in the same cell would replace it.
    sheet.Extended(63, BassChannel, ExtendedNoteCut, 4);
    return sheet;
}

Sheet SecondVersePattern() {
    Sheet sheet(64);
    CrashHit(sheet, 0);
    Groove(sheet, "Am F C G", "R..R..S.R..R.OFO", "x---....x---....");
    for (int bar = 0; bar < 4; ++bar) {
        Drums(sheet, bar * BarRows, bar % 2 ? "X.......X.x...x." : "X.......X.x.....",
              bar == 3 ? "....X..g....Xrrr" : "....X..g....X..g", "c.o.c.o.c.o.c.oc");
    }
    // Kept in a variable because the lead and its echo are written from the same tokens.
    std::vector<Token> lead =
        Bars({"E5 . E5 . D5 . C5 . D5 . E5 . ~ ~ C5 .", "A4 . ~ ~ ~ ~ C5 . F5 . E5 . D5 . C5 .",
              "E5 . ~ ~ G5 . ~ ~ E5 . D5 . C5 . D5 .", "D5 . ~ ~ ~ ~ ~ ~ ~ ~ \\ \\ / / ^ ."});
    LeadLine(sheet, 0, lead);
    Echo(sheet, 0, lead, 20);
    Line(sheet, 0, CounterChannel,
         Bars({". . . . . . E6 . . . . . . . C6 .", ". . . . . . A5 . . . . . . . C6 .",
               ". . . . . . G5 . . . . . . . E6 .", ". . . . . . D6 . . . . . . . B5 ."}),
         {.instrument = InstrumentBell, .volume = 20});
    return sheet;
}

}  // namespace qor
