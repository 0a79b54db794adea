/*
 * Turns chord strings and lines written bar by bar into row positions and tokens, and wraps the
 * lead, crash and global volume writes that several sections repeat.
 */
#include <stdexcept>

#include "tools/compose/instruments.h"
#include "tools/compose/sections.h"

namespace qor {

void ForEachBar(std::string_view chords, const std::function<void(int, const Chord&, int)>& part) {
    std::vector<Chord> parsed = ParseChords(chords);
    for (size_t bar = 0; bar < parsed.size(); ++bar) {
        part(static_cast<int>(bar) * BarRows, parsed[bar], static_cast<int>(bar));
    }
}

std::vector<Token> Bars(std::initializer_list<std::string_view> bars) {
    std::vector<Token> tokens;
    for (std::string_view bar : bars) {
        std::vector<Token> part = ParseLine(bar);
        // Stops a miscounted bar here, as one token too many or too few would shift the bars after
        // it.
        if (part.size() != BarRows) throw std::invalid_argument("a bar of the wrong length");
        tokens.insert(tokens.end(), part.begin(), part.end());
    }
    return tokens;
}

void LeadLine(Sheet& sheet, int row, const std::vector<Token>& line) {
    Line(sheet, row, LeadChannel, line, {.instrument = InstrumentLead});
}

void CrashHit(Sheet& sheet, int row) {
    sheet.Play(row, FxChannel, NoteNumber("C-4"), InstrumentCrash);
}

// `last` is exclusive: 4, 44, 4 writes rows 4 to 40. `every` must be above zero or the loop does
// not end.
void GlobalSlides(Sheet& sheet, int first, int last, int every, int parameter) {
    for (int row = first; row < last; row += every) {
        sheet.Effect(row, FxChannel, EffectGlobalSlide, static_cast<uint8_t>(parameter));
    }
}

}  // namespace qor
