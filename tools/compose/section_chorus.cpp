// The choruses over F G Em Am and F G C E, with the bell on the chord under the lead.
#include "tools/compose/instruments.h"
#include "tools/compose/sections.h"

namespace qor {

namespace {

// Each rhythm string is one bar of 16 rows, so the four chords fill the 64-row pattern.
void Band(Sheet& sheet, std::string_view chords, bool fillAtEnd) {
    // Kept across the bars so that each voicing follows the last; every pattern starts again from
    // the default one.
    PadState pad;
    ForEachBar(chords, [&](int row, const Chord& chord, int bar) {
        PadChord(sheet, row, chord, pad, InstrumentPad, 18);
        Bass(sheet, row, chord, "R.O.R.O.R.O.R.O.");
        Arpeggio(sheet, row, chord, 4, "x-x-x-x-x-x-x-x-");
        // Bars count from 0, so the fill comes in the fourth: its last four rows go from two
        // strokes a row to three, replacing the second backbeat.
        bool fill = fillAtEnd && bar == 3;
        Drums(sheet, row, "X...X...X...X...", fill ? "....X.......rrRR" : "....X.......X...",
              bar % 2 ? "C.o.C.c.C.o.C.cs" : "C.o.C.c.C.o.C.c.");
    });
}

// Takes the same chords as Band, so that the bell's notes belong to the harmony being played.
void LeadWithHarmony(Sheet& sheet, std::string_view chords, const std::vector<Token>& lead) {
    LeadLine(sheet, 0, lead);
    Line(sheet, 0, CounterChannel, Harmony(lead, chords),
         {.instrument = InstrumentBell, .volume = 18});
}

constexpr std::string_view ChorusChords = "F G Em Am";
constexpr std::string_view TurnChords = "F G C E";

}  // namespace

Sheet ChorusPattern() {
    Sheet sheet(64);
    CrashHit(sheet, 0);
    Band(sheet, ChorusChords, false);
    LeadWithHarmony(
        sheet, ChorusChords,
        Bars({"A5 . ~ ~ ~ ~ G5 . F5 . ~ ~ E5 . F5 .", "G5 . ~ ~ ~ ~ ~ ~ >D5 . . . G5 . A5 .",
              "B5 . ~ ~ ~ ~ A5 . G5 . ~ ~ E5 . ~ ~", "A5 . ~ ~ ~ ~ ~ ~ ~ ~ \\ \\ E5 . G5 ."}));
    return sheet;
}

// Ends on E major, with G#4, its third, in the lead and a key-off on row 63.
Sheet ChorusTurnPattern() {
    Sheet sheet(64);
    CrashHit(sheet, 0);
    Band(sheet, TurnChords, true);
    LeadWithHarmony(
        sheet, TurnChords,
        Bars({"A5 . ~ ~ ~ ~ G5 . F5 . ~ ~ E5 . F5 .", "G5 . ~ ~ ~ ~ D5 . E5 . F5 . G5 . ~ ~",
              "E5 . ~ ~ ~ ~ D5 . C5 . ~ ~ D5 . E5 .", "E5 . ~ ~ D5 . C5 . B4 . ~ ~ G#4 . ~ ^"}));
    return sheet;
}

Sheet LastChorusPattern() {
    Sheet sheet(64);
    CrashHit(sheet, 0);
    Band(sheet, ChorusChords, false);
    // Kept in a variable because the echo needs the same tokens as the lead. The release falls on
    // row 62, so its echo, due on row 64, is brought forward to row 63.
    std::vector<Token> lead =
        Bars({"A5 . ~ ~ C6 . A5 . G5 . F5 . E5 . F5 .", "G5 . ~ ~ ~ ~ D5 . G5 . A5 . B5 . ~ ~",
              "B5 . ~ ~ ~ ~ A5 . G5 . E5 . G5 . A5 .", "A5 . ~ ~ ~ ~ ~ ~ ~ ~ \\ \\ \\ \\ ^ ."});
    LeadWithHarmony(sheet, ChorusChords, lead);
    Echo(sheet, 0, lead, 18);
    return sheet;
}

}  // namespace qor
