/*
 * Reads the note, line and chord shorthand and does the chord arithmetic the parts build on.
 * Notes, slides and chords share one pitch class reader, and text that does not fit throws
 * std::invalid_argument. Pitch classes run from 0 at C while note numbers start at 1, so a 1 is
 * added or taken off wherever the two meet. No state is kept between calls: the caller hands the
 * previous voicing back in.
 */
#include "tools/compose/notation.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace qor {

namespace {

int PitchClass(char letter) {
    switch (letter) {
        case 'C':
            return 0;
        case 'D':
            return 2;
        case 'E':
            return 4;
        case 'F':
            return 5;
        case 'G':
            return 7;
        case 'A':
            return 9;
        case 'B':
            return 11;
        default:
            return -1;
    }
}

[[noreturn]] void Refuse(const char* what, std::string_view text) {
    throw std::invalid_argument(std::string(what) + ": \"" + std::string(text) + "\"");
}

// Pitch class of a leading letter with an optional accidental; sets `used` to the
// characters read.
int ReadPitchClass(std::string_view text, size_t& used) {
    if (text.empty() || PitchClass(text[0]) < 0) return -1;
    int pitch = PitchClass(text[0]);
    used = 1;
    if (text.size() > 1 && (text[1] == '#' || text[1] == 'b')) {
        pitch += text[1] == '#' ? 1 : -1;
        used = 2;
    } else if (text.size() > 1 && text[1] == '-') {
        // The dash of "C-4" only fills the accidental's place, so it is skipped.
        used = 2;
    }
    // Wraps Cb from -1 to 11 and B# from 12 to 0.
    return (pitch + 12) % 12;
}

}  // namespace

int NoteNumber(std::string_view name) {
    size_t used = 0;
    int pitch = ReadPitchClass(name, used);
    // Exactly one character, the octave digit, must be left after the pitch.
    if (pitch < 0 || used + 1 != name.size() || name[used] < '0' || name[used] > '7') {
        Refuse("not a note", name);
    }
    int octave = name[used] - '0';
    // Cb and B# belong to the neighbouring octave.
    if (name[0] == 'C' && pitch == 11) --octave;
    // B#4 becomes C-5, note 61, and Cb4 is 3 * 12 + 11 + 1 = 48, one below C-4.
    if (name[0] == 'B' && pitch == 0) ++octave;
    int number = octave * 12 + pitch + 1;
    // The digit check alone is not enough: Cb0 comes to 0 and B#7 to 97.
    if (number < 1 || number > 96) Refuse("note out of range", name);
    return number;
}

std::vector<Token> ParseLine(std::string_view text) {
    std::vector<Token> tokens;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ' || text[i] == '|' || text[i] == '\n') {
            ++i;
            continue;
        }
        // A bar mark ends a word even without spaces. The word is never empty, so word[0] below is
        // valid; a bare ">" passes an empty name to NoteNumber, which refuses it.
        size_t end = text.find_first_of(" |\n", i);
        if (end == std::string_view::npos) end = text.size();
        std::string_view word = text.substr(i, end - i);
        i = end;
        if (word == ".")
            tokens.push_back({Step::Hold});
        else if (word == "~")
            tokens.push_back({Step::HoldVibrato});
        else if (word == "\\")
            tokens.push_back({Step::HoldFade});
        else if (word == ",")
            tokens.push_back({Step::HoldDecay});
        else if (word == "/")
            tokens.push_back({Step::HoldFall});
        else if (word == "^")
            tokens.push_back({Step::Release});
        else if (word == "x")
            tokens.push_back({Step::Cut});
        else if (word[0] == '>')
            tokens.push_back({Step::Slide, NoteNumber(word.substr(1))});
        else
            tokens.push_back({Step::Note, NoteNumber(word)});
    }
    return tokens;
}

Chord ParseChord(std::string_view name) {
    size_t used = 0;
    int root = ReadPitchClass(name, used);
    bool minor = used < name.size() && name[used] == 'm';
    // The name must be used up: "Bbm" passes, "Am7" is refused.
    if (root < 0 || used + (minor ? 1 : 0) != name.size()) Refuse("not a chord", name);
    return {root, minor};
}

std::vector<Chord> ParseChords(std::string_view names) {
    std::vector<Chord> chords;
    size_t i = 0;
    while (i < names.size()) {
        if (names[i] == ' ') {
            ++i;
            continue;
        }
        // After the last name find gives npos, which min turns into the end of the text.
        size_t end = std::min(names.find(' ', i), names.size());
        chords.push_back(ParseChord(names.substr(i, end - i)));
        i = end;
    }
    return chords;
}

int ArpeggioParameter(const Chord& chord) {
    // The high digit is the third and the low digit the fifth, in semitones above the root.
    return chord.minor ? 0x37 : 0x47;
}

// Tries the three inversions and keeps the one whose voices move least in total; on a tie the
// earlier one stays. From 46 49 53 to F with lowest 46, the candidates are 54 58 61 at cost 25, 46
// 49 54 at cost 1 and 49 54 58 at cost 13, so the second wins.
std::array<int, 3> Voicing(const Chord& chord, const std::array<int, 3>& previous, int lowest) {
    const int intervals[3] = {0, chord.minor ? 3 : 4, 7};
    std::array<int, 3> best{};
    int bestCost = INT_MAX;
    // Every inversion within the octave above `lowest`.
    for (int inversion = 0; inversion < 3; ++inversion) {
        std::array<int, 3> notes{};
        for (int k = 0; k < 3; ++k) {
            int pitch = (chord.root + intervals[(k + inversion) % 3]) % 12;
            // The first such note at or above lowest. The remainder can be negative in C++, hence
            // the + 12 and second % 12: for C above 46, -45 % 12 is -9, which becomes 3 and gives
            // 49.
            int note = lowest + ((pitch - (lowest - 1)) % 12 + 12) % 12;
            // Keeps the voices in rising order. Only the first note is held to the twelve from
            // lowest; the others may end up above them.
            if (k > 0) {
                while (note <= notes[static_cast<size_t>(k - 1)]) note += 12;
            }
            notes[static_cast<size_t>(k)] = note;
        }
        int cost = 0;
        for (size_t k = 0; k < 3; ++k) cost += std::abs(notes[k] - previous[k]);
        if (cost < bestCost) {
            bestCost = cost;
            best = notes;
        }
    }
    return best;
}

int ChordToneBelow(int note, const Chord& chord, int minimumDistance) {
    const int third = chord.minor ? 3 : 4;
    for (int below = note - minimumDistance; below > 0; --below) {
        int interval = ((below - 1) % 12 - chord.root + 12) % 12;
        if (interval == 0 || interval == third || interval == 7) return below;
    }
    // Nothing lower fits, so the voice doubles the note itself.
    return note;
}

}  // namespace qor
