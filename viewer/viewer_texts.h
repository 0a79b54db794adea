// The texts the viewer shows, as they stand.
#pragma once

namespace qor {

// The header line, also the name of the single-instance guard.
constexpr const char* HeaderText =
    "-= Qor NFO Viewer v0.4 =-  |  F1 for about  |  + for faster  | - for slower  |  P for "
    "pause  |  X for exit";

constexpr const char* NfoFileName = "Qor.nFO";
constexpr const char* MissingFileText = "Qor.nFO not foundz !";
constexpr const char* MissingFileCaption = "Whatz the hell";

// Its line breaks are line-feed, carriage-return, twice between the three lines.
constexpr const char* AboutText =
    "-= Qor nFO Viewer v0.4 =-\n\r\n\rCoded by Drovane\n\r\n\rThx to Pell and Kestrin for the "
    "comment";
constexpr const char* AboutCaption = "Qor nFO Viewer";

}  // namespace qor
