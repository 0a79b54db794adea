/*
 * Writes drum patterns into a Sheet from strings with one mark per row. Drums checks the three
 * strings against the pattern's length, then hands each mark to Kick, Snare or Hat, which turn it
 * into a note and at times a volume or an effect. Toms are played from the snare string and share
 * its channel, so a row holds a snare or a tom, not both. Marks without a case leave their row as
 * it is and so serve as rests.
 */
#include <stdexcept>
#include <string>

#include "tools/compose/instruments.h"
#include "tools/compose/parts.h"

namespace qor {

namespace {

const int DrumNote = NoteNumber("C-4");

void Kick(Sheet& sheet, int row, char mark) {
    if (mark == 'X') sheet.Play(row, KickChannel, DrumNote, InstrumentKick);
    if (mark == 'x') sheet.Play(row, KickChannel, DrumNote, InstrumentKick, 46);
}

void TomHit(Sheet& sheet, int row, const char* note, int panning) {
    sheet.Play(row, SnareChannel, NoteNumber(note), InstrumentTom);
    sheet.Effect(row, SnareChannel, EffectPortaDown, 0x06);
    // The effect column already holds the slide, so the panning goes into the volume column as
    // 0xC0 plus 0 to 15: 5 gives 0xC5. This replaces a volume written there, so tom hits take
    // none.
    sheet.At(row, SnareChannel).volume = static_cast<uint8_t>(0xC0 | panning);
}

void Snare(Sheet& sheet, int row, char mark) {
    const int c = SnareChannel;
    switch (mark) {
        case 'X':
            sheet.Play(row, c, DrumNote, InstrumentSnare);
            break;
        case 'x':
            sheet.Play(row, c, DrumNote, InstrumentSnare, 34);
            break;
        case 'g':
            sheet.Play(row, c, DrumNote, InstrumentSnare, 22);
            // Sample offset counts in units of 256: 0x06 starts the snare 1536 samples in,
            // skipping its beginning.
            sheet.Effect(row, c, EffectSampleOffset, 0x06);
            break;
        case 'r':
            sheet.Play(row, c, DrumNote, InstrumentSnare, 30);
            sheet.Extended(row, c, ExtendedRetrigger, 3);
            break;
        case 'R':
            sheet.Play(row, c, DrumNote, InstrumentSnare, 38);
            sheet.Extended(row, c, ExtendedRetrigger, 2);
            break;
        case 'f':
            sheet.Play(row, c, DrumNote, InstrumentSnare, 40);
            sheet.Extended(row, c, ExtendedNoteDelay, 1);
            break;
        case 'h':
            TomHit(sheet, row, "E-4", 5);
            break;
        case 'm':
            TomHit(sheet, row, "B-3", 8);
            break;
        case 'l':
            TomHit(sheet, row, "F-3", 11);
            break;
        default:
            break;
    }
}

void Hat(Sheet& sheet, int row, char mark) {
    const int c = HatChannel;
    switch (mark) {
        case 'c':
            sheet.Play(row, c, DrumNote, InstrumentHiHat, 20);
            sheet.Extended(row, c, ExtendedNoteCut, 2);
            break;
        case 'C':
            sheet.Play(row, c, DrumNote, InstrumentHiHat);
            sheet.Extended(row, c, ExtendedNoteCut, 2);
            break;
        case 'o':
            sheet.Play(row, c, DrumNote, InstrumentHiHat);
            break;
        case 's':
            sheet.Play(row, c, DrumNote, InstrumentHiHat, 18);
            sheet.Extended(row, c, ExtendedRetrigger, 3);
            break;
        default:
            break;
    }
}

void CheckLength(std::string_view marks, int row, const Sheet& sheet) {
    // A line may end exactly at the last row: 16 marks from row 48 fit 64 rows, from row 49 they
    // throw.
    if (row + static_cast<int>(marks.size()) > sheet.Rows()) {
        throw std::out_of_range("drum line \"" + std::string(marks) + "\" runs past the pattern");
    }
}

}  // namespace

void Drums(Sheet& sheet, int row, std::string_view kick, std::string_view snare,
           std::string_view hats) {
    // The three lines are checked before the first note is written, so one that is too long leaves
    // the sheet unchanged.
    CheckLength(kick, row, sheet);
    CheckLength(snare, row, sheet);
    CheckLength(hats, row, sheet);
    for (size_t i = 0; i < kick.size(); ++i) Kick(sheet, row + static_cast<int>(i), kick[i]);
    for (size_t i = 0; i < snare.size(); ++i) Snare(sheet, row + static_cast<int>(i), snare[i]);
    for (size_t i = 0; i < hats.size(); ++i) Hat(sheet, row + static_cast<int>(i), hats[i]);
}

}  // namespace qor
