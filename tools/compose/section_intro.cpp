// The two intro patterns. The song starts quiet and the global volume slides up; the second
// pattern slides it up as well, for the loop arrives there from the faded outro.
#include "tools/compose/instruments.h"
#include "tools/compose/sections.h"

namespace qor {

namespace {

// Four chords of 16 rows fill the 64-row patterns exactly; a fifth would begin at row 64, past the
// last row.
constexpr std::string_view Progression = "Am F C G";

void Pads(Sheet& sheet, int volume) {
    PadState pad;
    ForEachBar(Progression, [&](int row, const Chord& chord, int) {
        PadChord(sheet, row, chord, pad, InstrumentPad, volume);
    });
}

}  // namespace

Sheet IntroPattern() {
    Sheet sheet(64);
    // Effect 15 reads a value below 32 as ticks per row and a larger one as beats per minute. A
    // cell holds one effect, so the two settings sit on different channels.
    sheet.Effect(0, KickChannel, EffectSetSpeed, 6);
    sheet.Effect(0, SnareChannel, EffectSetSpeed, 120);
    sheet.Play(0, FxChannel, NoteNumber("C-4"), InstrumentWind);
    sheet.Effect(0, FxChannel, EffectGlobalVolume, 16);
    // Ten slides, on rows 4 to 40. At speed 6 a slide acts on five ticks, so together they add 50
    // to the starting 16 and stop at the ceiling of 64.
    GlobalSlides(sheet, 4, 44, 4, 0x10);
    sheet.Release(56, FxChannel);
    Pads(sheet, 18);
    Line(sheet, 0, CounterChannel,
         Bars({". . . . . . . . E5 . . . A5 . . .", "C6 . . . . . . . . . . . A5 . F5 .",
               ". . . . . . . . G5 . . . C6 . . .", "D6 . . . . . . . B5 . . . G5 , , ,"}),
         {.instrument = InstrumentBell, .volume = 24});
    ForEachBar(Progression, [&](int row, const Chord& chord, int bar) {
        if (bar >= 2) Arpeggio(sheet, row, chord, 4, "x-----..x-----..");
    });
    return sheet;
}

Sheet IntroDrumsPattern() {
    Sheet sheet(64);
    // The outro leaves the tempo at 104, so the loop must set 120 again; the speed of 6 still
    // holds.
    sheet.Effect(0, KickChannel, EffectSetSpeed, 120);
    GlobalSlides(sheet, 0, 40, 4, 0x10);
    Pads(sheet, 16);
    ForEachBar(Progression, [&](int row, const Chord& chord, int bar) {
        Bass(sheet, row, chord, bar < 2 ? "R.......R......." : "R.R.O.R.R.R.O.R.");
        Arpeggio(sheet, row, chord, 4, "x-x-x-x-x-x-x-x-");
        const char* kick = bar < 2 ? "................" : "X.......X.x.....";
        const char* snare = bar < 3 ? "................" : "....X.......rrRR";
        Drums(sheet, row, kick, snare, "c.c.c.c.c.c.c.c.");
    });
    return sheet;
}

}  // namespace qor
