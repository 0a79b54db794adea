// The middle of the song: the half-time bridge, the breakdown and the build back to the
// chorus.
#include "tools/compose/instruments.h"
#include "tools/compose/sections.h"

namespace qor {

namespace {

// Tremolo on the pad voices while they hold, from `first` to the bar's end.
void ShimmerPads(Sheet& sheet, int row, int first) {
    for (int r = row + first; r < row + BarRows; ++r) {
        for (int k = 0; k < 3; ++k) sheet.Effect(r, PadChannel + k, EffectTremolo, 0x43);
    }
}

}  // namespace

Sheet BridgePattern() {
    Sheet sheet(64);
    PadState pad;
    ForEachBar("Dm Em F G", [&](int row, const Chord& chord, int bar) {
        PadChord(sheet, row, chord, pad, InstrumentPad, 18);
        ShimmerPads(sheet, row, 2);
        Bass(sheet, row, chord, "R.......^...F...");
        Drums(sheet, row, "X.........x.....", bar == 3 ? "........X...ffXX" : "........X.......",
              "c...o...c...o.c.");
    });
    std::vector<Token> flute =
        Bars({"F5 . ~ ~ ~ ~ ~ ~ E5 . ~ ~ D5 . ~ ~", "E5 . ~ ~ ~ ~ ~ ~ G5 . ~ ~ B4 . ~ ~",
              "C5 . ~ ~ ~ ~ ~ ~ A4 . C5 . F5 . ~ ~", "D5 . ~ ~ ~ ~ ~ ~ ~ ~ ~ ~ \\ \\ \\ ^"});
    Line(sheet, 0, LeadChannel, flute, {.instrument = InstrumentFlute, .vibrato = 0x63});
    Echo(sheet, 0, flute, 16);
    Line(sheet, 0, CounterChannel,
         Bars({"A4 . . . . . . . . . . . . . . .", "B4 . . . . . . . . . . . . . . .",
               "A4 . . . . . . . . . . . C5 . . .", "B4 . . . . . . . , , , , ^ . . ."}),
         {.instrument = InstrumentChoir, .volume = 24});
    return sheet;
}

Sheet BreakdownPattern() {
    // 48 rows, the first bar played twice by a pattern loop: four bars in all.
    Sheet sheet(48);
    sheet.Extended(0, FxChannel, ExtendedPatternLoop, 0);
    sheet.Extended(15, FxChannel, ExtendedPatternLoop, 1);
    GlobalSlides(sheet, 32, 48, 4, 0x01);
    PadState pad;
    ForEachBar("Am F G", [&](int row, const Chord& chord, int) {
        PadChord(sheet, row, chord, pad, InstrumentPad, 16);
        ShimmerPads(sheet, row, 4);
        Bass(sheet, row, chord, "R...............");
        Arpeggio(sheet, row, chord, 4, "x-c...x-c...x---");
    });
    Line(sheet, 0, CounterChannel,
         Bars({"E5 . . . A5 . . . C6 . . . B5 . . .", "A5 . . . . . . . C6 . . . F5 . . .",
               "G5 . . . B5 . . . D6 . . . . . . ."}),
         {.instrument = InstrumentBell, .volume = 26});
    // The bell wanders from side to side between its notes.
    for (int r : {1, 2, 3, 17, 18, 19}) sheet.Effect(r, CounterChannel, EffectPanningSlide, 0x04);
    for (int r : {9, 10, 11, 25, 26, 27}) sheet.Effect(r, CounterChannel, EffectPanningSlide, 0x40);
    Drums(sheet, 32, "................", "............rrRR", "c.c.c.c.c.c.c.c.");
    return sheet;
}

Sheet BuildPattern() {
    Sheet sheet(48);
    GlobalSlides(sheet, 0, 16, 4, 0x10);
    PadState pad;
    ForEachBar("Dm F E", [&](int row, const Chord& chord, int bar) {
        PadChord(sheet, row, chord, pad, InstrumentPad, 18);
        Bass(sheet, row, chord, bar < 2 ? "R.R.R.R.R.R.R.R." : "RRRRRRRRRRRRRRRR");
        Drums(sheet, row, bar < 1 ? "X...X...X...X..." : "X.X.X.X.X.X.X.X.", "",
              "c.c.c.c.c.c.c.c.");
    });
    // A snare roll getting louder and denser: multi retrig every 3, then 2, then each tick.
    for (int r = 0; r < 48; r += r < 16 ? 4 : (r < 32 ? 2 : 1)) {
        int interval = r < 16 ? 3 : (r < 32 ? 2 : 1);
        sheet.Play(r, SnareChannel, NoteNumber("C-4"), InstrumentSnare, 14 + r);
        sheet.Effect(r, SnareChannel, EffectMultiRetrig, Nibbles(8, interval));
    }
    // The pluck walks through its own attack by sample offset, brighter to duller.
    const uint8_t offsets[4] = {0x00, 0x04, 0x08, 0x0A};
    for (int r = 0; r < 32; r += 2) {
        sheet.Play(r, ArpChannel, r < 16 ? NoteNumber("D-5") : NoteNumber("F-5"), InstrumentPluck);
        sheet.Effect(r, ArpChannel, EffectSampleOffset, offsets[(r / 2) % 4]);
    }
    // A gated choir and a riser of wind climbing two octaves.
    Line(sheet, 0, CounterChannel,
         Bars({"A4 . . . . . . . . . . . . . . .", "C5 . . . . . . . . . . . . . . .",
               "B4 . . . . . . . . . . . . . . ."}),
         {.instrument = InstrumentChoir, .volume = 30});
    for (int r = 1; r < 48; ++r) {
        if (r % 16) sheet.Effect(r, CounterChannel, EffectTremor, 0x22);
    }
    sheet.Play(16, FxChannel, NoteNumber("C-4"), InstrumentWind, 8);
    for (int r = 17; r < 48; ++r) {
        sheet.Effect(r, FxChannel, EffectPortaUp, 0x03);
        sheet.At(r, FxChannel).volume = 0x91;  // one step louder each row
    }
    // The lead holds the dominant's third with a widening vibrato.
    sheet.Play(32, LeadChannel, NoteNumber("G#5"), InstrumentLead);
    sheet.At(33, LeadChannel).volume = 0xA6;
    for (int r = 34; r < 48; ++r) {
        sheet.At(r, LeadChannel).volume = static_cast<uint8_t>(0xB0 | std::min(15, (r - 32) / 2));
    }
    // The last row lasts twice as long and the roll buzzes on through it.
    sheet.Extended(47, FxChannel, ExtendedPatternDelay, 1);
    return sheet;
}

}  // namespace qor
