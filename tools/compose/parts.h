// The song's parts, each written into a Sheet from a given row on. Rhythms are strings of
// one character per row.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "tools/compose/notation.h"
#include "tools/compose/sheet.h"

namespace qor {

// Drums, one character per row.
//   kick:  X full, x softer
//   snare: X full, x softer, g ghost (the noisy tail only, by sample offset),
//          r roll (two strokes a row), R roll (three strokes a row),
//          h m l high, middle, low tom falling in pitch, f a stroke a tick late
//   hats:  c closed, C closed and accented, o open, s closed with a stroke between
void Drums(Sheet& sheet, int row, std::string_view kick, std::string_view snare,
           std::string_view hats);

// Bass, one character per row over the chord: R root, O root an octave up, F fifth,
// S slide up to the root an octave up, ^ key-off, . nothing.
void Bass(Sheet& sheet, int row, const Chord& chord, std::string_view rhythm);

// The plucked arpeggio on the chord, from its root in the given octave: x strikes the chord,
// - keeps arpeggiating the sounding note, c cuts it, . lets it ring unarpeggiated.
void Arpeggio(Sheet& sheet, int row, const Chord& chord, int octave, std::string_view rhythm);

// The pad's three voices hold the chord from this row; the voicing follows the previous one.
struct PadState {
    std::array<int, 3> voicing{NoteNumber("A-3"), NoteNumber("C-4"), NoteNumber("E-4")};
};
void PadChord(Sheet& sheet, int row, const Chord& chord, PadState& state, int instrument,
              int volume);
void PadRelease(Sheet& sheet, int row);

// A melodic line on one channel (see Step): notes struck with the instrument at the
// volume (< 0: the sample's own), slides at `slideSpeed`, vibrato `vibrato` (xy).
struct LineStyle {
    int instrument = 0;
    int volume = -1;
    int slideSpeed = 0x08;
    int vibrato = 0x52;
};
void Line(Sheet& sheet, int row, int channel, const std::vector<Token>& line,
          const LineStyle& style);

// The same line on the echo channel, a row and three ticks later (a row and a half at
// speed 6) by note delay: its notes and releases, at the given volume.
void Echo(Sheet& sheet, int row, const std::vector<Token>& line, int volume);

// A second voice under the line: each note becomes the nearest note of the bar's chord at
// least a minor third below it (one chord a bar).
std::vector<Token> Harmony(const std::vector<Token>& line, std::string_view chords);

}  // namespace qor
