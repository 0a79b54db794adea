// The patterns of the theme song, one function per section, and the helpers they share.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "tools/compose/notation.h"
#include "tools/compose/parts.h"
#include "tools/compose/sheet.h"

namespace qor {

Sheet IntroPattern();       // pad, wind and bell; the song fades in
Sheet IntroDrumsPattern();  // bass, hats and arpeggio join; the loop comes back here
Sheet VersePattern();
Sheet VerseTurnPattern();  // ends on the dominant with a stop
Sheet ChorusPattern();
Sheet ChorusTurnPattern();
Sheet SecondVersePattern();
Sheet BridgePattern();     // half time, flute and choir
Sheet BreakdownPattern();  // without drums, its first bar looped
Sheet BuildPattern();      // rolls, riser and a gated choir
Sheet LastChorusPattern();
Sheet OutroPattern();  // slows down and fades before the loop

// Calls part(row, chord, bar) for each chord, one bar each.
void ForEachBar(std::string_view chords, const std::function<void(int, const Chord&, int)>& part);

// The tokens of a line written bar by bar.
std::vector<Token> Bars(std::initializer_list<std::string_view> bars);

// The lead on its channel, with the lead's style.
void LeadLine(Sheet& sheet, int row, const std::vector<Token>& line);

// A crash on the effects channel.
void CrashHit(Sheet& sheet, int row);

// Global volume slides of `parameter` (Hxy) on the effects channel every `every` rows of
// [first, last).
void GlobalSlides(Sheet& sheet, int first, int last, int every, int parameter);

}  // namespace qor
