// The composer's shorthand: note names, chords, and lines of music written one token per
// pattern row.
#pragma once

#include <array>
#include <string_view>
#include <vector>

namespace qor {

// "C-4", "C4", "F#3" or "Bb5" as an XM note number (C-0 is 1, so C-4 is 49).
int NoteNumber(std::string_view name);

// One row of a line of music.
enum class Step {
    Hold,         // "."  the note goes on
    HoldVibrato,  // "~"  goes on with vibrato
    HoldFade,     // "\"  goes on with vibrato, fading (fading while it still glides)
    HoldDecay,    // ","  goes on, fading
    HoldFall,     // "/"  goes on, sliding down
    Note,         // "E5" a new note
    Slide,        // ">E5" glides to the note without striking it again
    Release,      // "^"  key released
    Cut,          // "x"  cut halfway through the row
};

struct Token {
    Step step = Step::Hold;
    int note = 0;
};

// Tokens separated by spaces; "|" marks bars for the eye and is skipped.
std::vector<Token> ParseLine(std::string_view text);

// A triad: the root's pitch class (0 = C) and its quality.
struct Chord {
    int root = 0;
    bool minor = false;
};

// "Am", "F", "C#m", "Bb" ...
Chord ParseChord(std::string_view name);
// Chords separated by spaces.
std::vector<Chord> ParseChords(std::string_view names);

// The arpeggio effect's parameter for the chord played from its root: 0x37 or 0x47.
int ArpeggioParameter(const Chord& chord);

// The chord's three notes, as close as possible to `previous` (each note moves least),
// and within the octave above `lowest`.
std::array<int, 3> Voicing(const Chord& chord, const std::array<int, 3>& previous, int lowest);

// The highest note of the chord at least `minimumDistance` semitones below `note`.
int ChordToneBelow(int note, const Chord& chord, int minimumDistance);

}  // namespace qor
