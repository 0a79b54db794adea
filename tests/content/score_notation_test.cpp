// The composer's shorthand for notes, chords and lines of music.
#include <gtest/gtest.h>

#include <stdexcept>

#include "tools/compose/notation.h"

namespace qor {
namespace {

// A number is 12 * octave + semitones above C + 1, so A-4 is 48 + 9 + 1 = 58. Accidentals may
// cross the octave: Cb4 is 49 - 1 = 48, the same as B-3.
TEST(ScoreNotation, NoteNamesGiveXmNoteNumbers) {
    const struct {
        const char* name;
        int number;
    } cases[] = {
        {"C-0", 1},  {"C-4", 49}, {"C4", 49},  {"A-4", 58}, {"G#4", 57},
        {"Ab4", 57}, {"Cb4", 48}, {"B#3", 49}, {"B-7", 96},
    };
    for (const auto& c : cases) EXPECT_EQ(NoteNumber(c.name), c.number) << c.name;
}

// Cb0 and C-8 are well formed but would be 0 and 97, just outside the range 1..96. The others fail
// on their spelling: an unknown or lower-case letter, no octave, or a digit too many.
TEST(ScoreNotation, RefusesWhatIsNotANote) {
    for (const char* name : {"", "H-4", "C-8", "Cb0", "C#", "C-44", "c-4"}) {
        EXPECT_THROW(NoteNumber(name), std::invalid_argument) << name;
    }
}

TEST(ScoreNotation, LinesHaveOneTokenARowAndSkipBarLines) {
    // Ten marks but nine tokens, since the bar line takes no row. The doubled backslash is a
    // single one in the text.
    const std::vector<Token> line = ParseLine("A4 . ~ | >C5 \\ , / ^ x");
    const Step steps[] = {Step::Note,     Step::Hold,     Step::HoldVibrato,
                          Step::Slide,    Step::HoldFade, Step::HoldDecay,
                          Step::HoldFall, Step::Release,  Step::Cut};
    ASSERT_EQ(line.size(), std::size(steps));
    for (size_t i = 0; i < line.size(); ++i) EXPECT_EQ(line[i].step, steps[i]) << i;
    EXPECT_EQ(line[0].note, NoteNumber("A-4"));
    // The slide's token carries the note after the > sign.
    EXPECT_EQ(line[3].note, NoteNumber("C-5"));
}

TEST(ScoreNotation, ChordsParseWithTheirQuality) {
    const std::vector<Chord> chords = ParseChords("Am F C#m Bb");
    ASSERT_EQ(chords.size(), 4u);
    // Roots are semitones above C, with sharps and flats applied: C# is 1 and Bb is 10.
    const int roots[] = {9, 5, 1, 10};
    const bool minor[] = {true, false, true, false};
    for (size_t i = 0; i < chords.size(); ++i) {
        EXPECT_EQ(chords[i].root, roots[i]) << i;
        EXPECT_EQ(chords[i].minor, minor[i]) << i;
    }
    EXPECT_THROW(ParseChord("Amaj"), std::invalid_argument);
}

TEST(ScoreNotation, VoicingMovesEachVoiceLeast) {
    // A C E to F: F A C keeps A and C and moves E up a semitone.
    const std::array<int, 3> previous{NoteNumber("A-3"), NoteNumber("C-4"), NoteNumber("E-4")};
    // In numbers, 46 49 53 becomes 46 49 54.
    const std::array<int, 3> f = Voicing(ParseChord("F"), previous, NoteNumber("G-3"));
    EXPECT_EQ(f, (std::array<int, 3>{NoteNumber("A-3"), NoteNumber("C-4"), NoteNumber("F-4")}));
}

// The distance of 3 semitones is inclusive: C-5 (61) over Am takes A-4 (58). Nearer chord tones
// are passed over: over E, B-4 (60) is only 1 below C-5, so G#4 (57) is taken. The upper note need
// not belong to the chord, as with A-5 over Em.
TEST(ScoreNotation, HarmonyNoteIsTheNearestChordToneAMinorThirdOrMoreBelow) {
    const struct {
        const char* note;
        const char* chord;
        const char* below;
    } cases[] = {
        {"E-5", "E", "B-4"}, {"C-5", "E", "G#4"},  {"A-5", "Em", "E-5"},
        {"A-5", "F", "F-5"}, {"C-5", "Am", "A-4"}, {"D-5", "G", "B-4"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ChordToneBelow(NoteNumber(c.note), ParseChord(c.chord), 3), NoteNumber(c.below))
            << c.note << " over " << c.chord;
    }
}

}  // namespace
}  // namespace qor
