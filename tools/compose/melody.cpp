// Melodic lines: the lead, its echo and the harmony lines under it.
#include <algorithm>

#include "tools/compose/instruments.h"
#include "tools/compose/parts.h"

namespace qor {

// Token i lands on row + i, with no bounds check here. The row has one effect to give, so a hold
// with vibrato, decay or fall ends a glide, and a later plain hold does not take it up again.
void Line(Sheet& sheet, int row, int channel, const std::vector<Token>& line,
          const LineStyle& style) {
    bool gliding = false;  // a slide is under way: plain holds keep it going
    for (size_t i = 0; i < line.size(); ++i) {
        int r = row + static_cast<int>(i);
        const Token& token = line[i];
        switch (token.step) {
            case Step::Note:
                sheet.Play(r, channel, token.note, style.instrument, style.volume);
                gliding = false;
                break;
            case Step::Slide:
                // Only the note is written, without instrument or volume: with tone portamento it
                // is the pitch to glide to, not a new stroke.
                sheet.At(r, channel).note = static_cast<uint8_t>(token.note);
                sheet.Effect(r, channel, EffectTonePorta, static_cast<uint8_t>(style.slideSpeed));
                gliding = true;
                break;
            case Step::Hold:
                // A glide advances only on rows that carry the effect, and parameter 0 keeps the
                // last speed. Without this the pitch would stop short after the slide's own row.
                if (gliding) sheet.Effect(r, channel, EffectTonePorta, 0);
                break;
            case Step::HoldVibrato:
                sheet.Effect(r, channel, EffectVibrato, static_cast<uint8_t>(style.vibrato));
                gliding = false;
                break;
            case Step::HoldFade:
                // Both effects carry on the pitch movement while lowering the volume by 1 a tick.
                // gliding is left alone so that a run of fades keeps to the same effect.
                sheet.Effect(r, channel, gliding ? EffectTonePortaSlide : EffectVibratoSlide, 0x01);
                break;
            case Step::HoldDecay:
                sheet.Effect(r, channel, EffectVolumeSlide, 0x01);
                gliding = false;
                break;
            case Step::HoldFall:
                sheet.Effect(r, channel, EffectPortaDown, 0x08);
                gliding = false;
                break;
            case Step::Release:
                sheet.Release(r, channel);
                gliding = false;
                break;
            case Step::Cut:
                sheet.Extended(r, channel, ExtendedNoteCut, 3);
                gliding = false;
                break;
        }
    }
}

// Slides are struck as plain notes here, and an echo that would fall past the last row is dropped.
void Echo(Sheet& sheet, int row, const std::vector<Token>& line, int volume) {
    for (size_t i = 0; i < line.size(); ++i) {
        int r = row + static_cast<int>(i);
        const Token& token = line[i];
        if ((token.step == Step::Note || token.step == Step::Slide) && r + 1 < sheet.Rows()) {
            sheet.Play(r + 1, EchoChannel, token.note, InstrumentLeadEcho, volume);
            sheet.Extended(r + 1, EchoChannel, ExtendedNoteDelay, 3);
        } else if (token.step == Step::Release) {
            // Near the pattern's end the release comes on its last row.
            int release = std::min(r + 2, sheet.Rows() - 1);
            // In a 64-row sheet a note on row 62 echoes on row 63, and a release on row 63 is
            // clipped to that same row; the note wins.
            if (sheet.At(release, EchoChannel).note == 0) sheet.Release(release, EchoChannel);
        }
    }
}

// Holds and releases are copied unchanged, so the second voice keeps the line's rhythm. The line
// must start on a bar, and notes beyond the last chord stay as they are.
std::vector<Token> Harmony(const std::vector<Token>& line, std::string_view chords) {
    const std::vector<Chord> bars = ParseChords(chords);
    std::vector<Token> moved = line;
    for (size_t i = 0; i < moved.size() && i / BarRows < bars.size(); ++i) {
        Token& token = moved[i];
        if (token.step == Step::Note || token.step == Step::Slide) {
            // A5 is note 70; over F the search starts at 67 and stops at 66, F5.
            token.note = ChordToneBelow(token.note, bars[i / BarRows], 3);
        }
    }
    return moved;
}

}  // namespace qor
