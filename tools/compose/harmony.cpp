// Bass, arpeggio and pad: the parts that follow the chords.
#include "tools/compose/instruments.h"
#include "tools/compose/parts.h"

namespace qor {

namespace {

// The chord's root in the bass register, E-2 up to D#3.
int BassRoot(const Chord& chord) {
    const int lowest = NoteNumber("E-2");
    // chord.root counts semitones from C. Adding 12 before the second remainder keeps the result
    // from 0 to 11, as % keeps a negative sign in C++: root 0 gives -4, then 8, which is C-3.
    return lowest + ((chord.root - 4) % 12 + 12) % 12;
}

}  // namespace

void Bass(Sheet& sheet, int row, const Chord& chord, std::string_view rhythm) {
    const int c = BassChannel, root = BassRoot(chord);
    for (size_t i = 0; i < rhythm.size(); ++i) {
        int r = row + static_cast<int>(i);
        switch (rhythm[i]) {
            case 'R':
                sheet.Play(r, c, root, InstrumentBass);
                break;
            case 'O':
                sheet.Play(r, c, root + 12, InstrumentBass, 32);
                break;
            case 'F':
                sheet.Play(r, c, root + 7, InstrumentBass, 34);
                break;
            case 'S':
                // Only the note is set, without an instrument, so the sounding bass slides to the
                // octave instead of being struck again.
                sheet.At(r, c).note = static_cast<uint8_t>(root + 12);
                sheet.Effect(r, c, EffectTonePorta, 0x20);
                break;
            case '^':
                sheet.Release(r, c);
                break;
            default:
                break;
        }
    }
}

void Arpeggio(Sheet& sheet, int row, const Chord& chord, int octave, std::string_view rhythm) {
    // Notes count from 1, so octave 4 with root 0 gives 49.
    const int c = ArpChannel, root = octave * 12 + chord.root + 1;
    const uint8_t parameter = static_cast<uint8_t>(ArpeggioParameter(chord));
    for (size_t i = 0; i < rhythm.size(); ++i) {
        int r = row + static_cast<int>(i);
        switch (rhythm[i]) {
            case 'x':
                sheet.Play(r, c, root, InstrumentPluck);
                sheet.Effect(r, c, EffectArpeggio, parameter);
                break;
            case '-':
                // An arpeggio lasts only for its row, so a held note needs the effect written
                // again on each row.
                sheet.Effect(r, c, EffectArpeggio, parameter);
                break;
            case 'c':
                sheet.Extended(r, c, ExtendedNoteCut, 3);
                break;
            default:
                break;
        }
    }
}

void PadChord(Sheet& sheet, int row, const Chord& chord, PadState& state, int instrument,
              int volume) {
    const uint8_t panning[3] = {72, 128, 184};
    // The new voicing is chosen from the previous one and stored back, so calls sharing a PadState
    // must come in the order the chords are played.
    state.voicing = Voicing(chord, state.voicing, NoteNumber("G-3"));
    for (int k = 0; k < 3; ++k) {
        sheet.Play(row, PadChannel + k, state.voicing[static_cast<size_t>(k)], instrument, volume);
        sheet.Effect(row, PadChannel + k, EffectSetPanning, panning[k]);
    }
}

void PadRelease(Sheet& sheet, int row) {
    for (int k = 0; k < 3; ++k) sheet.Release(row, PadChannel + k);
}

}  // namespace qor
