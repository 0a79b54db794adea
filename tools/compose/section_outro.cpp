// The outro: the first theme once more, thinning out, slowing down and fading, until the
// song goes back to its second pattern.
#include "tools/compose/instruments.h"
#include "tools/compose/sections.h"

namespace qor {

Sheet OutroPattern() {
    Sheet sheet(64);
    CrashHit(sheet, 0);
    PadState pad;
    ForEachBar("Am F C G", [&](int row, const Chord& chord, int bar) {
        PadChord(sheet, row, chord, pad, InstrumentPad, 18);
        Bass(sheet, row, chord, bar < 2 ? "R.R.O.R.R.R.O.R." : "R.......R.......");
        Arpeggio(sheet, row, chord, 4, bar < 2 ? "x-x-x-x-x-x-x-x-" : "x-----..x-----..");
        // The drums stop after the third bar, which also leaves the kick channel free from row 48
        // for the tempo changes below.
        if (bar < 3) {
            Drums(sheet, row, "X.......X.x.....", bar < 2 ? "....X.......X..." : "....x.......x...",
                  bar < 2 ? "c.c.c.c.c.c.c.c." : "c...c...c...c...");
        }
    });
    std::vector<Token> lead =
        Bars({"A4 . C5 . E5 . ~ ~ D5 . C5 . D5 . ~ ~", "C5 . ~ ~ A4 . ~ ~ ~ ~ \\ \\ \\ \\ ^ .",
              ". . . . . . . . . . . . . . . .", ". . . . . . . . . . . . . . . ."});
    LeadLine(sheet, 0, lead);
    Echo(sheet, 0, lead, 20);
    Line(sheet, 32, CounterChannel,
         Bars({"G5 . . . E5 . . . C5 . . . E5 . . .", "D5 . . . . . . . B4 . . . . . . ."}),
         {.instrument = InstrumentBell, .volume = 22});
    // Ten slides on rows 24 to 60 take off 5 each at speed 6, from 64 down to 14. The ten upward
    // slides of the second pattern then bring the volume back to exactly 64.
    GlobalSlides(sheet, 24, 64, 4, 0x01);
    // Values of 32 and above change the tempo and leave the speed at 6, so a row grows from 125 ms
    // at 120 to about 144 ms at 104.
    sheet.Effect(48, KickChannel, EffectSetSpeed, 116);
    sheet.Effect(56, KickChannel, EffectSetSpeed, 110);
    sheet.Effect(60, KickChannel, EffectSetSpeed, 104);
    PadRelease(sheet, 62);
    return sheet;
}

}  // namespace qor
