// The texts the viewer shows, as they stand.
#pragma once

namespace qor {

// The header line, also the name of the single-instance guard.
constexpr const char* HeaderText =
    "-= Qor NFO Viewer v0.4 =-  |  F1 for about  |  + for faster  | - for slower  |  P for "
    "pause  |  X for exit";

constexpr const char* NfoFileName = "Qor.nFO";
// The window's title: the shown file's name, then this.
constexpr const char* TitleSuffix = " - Qor NFO Viewer";
constexpr const char* MissingFileText = "Qor.nFO not foundz !";
constexpr const char* MissingFileCaption = "Whatz the hell";
// A named text file that cannot be opened: its name, then this.
constexpr const char* NamedFileMissingText = " not foundz !";
// A text file that exists but cannot be opened: its name, this, then the reason.
constexpr const char* CannotOpenText = " cannot be opened: ";

// Shown for a while over the installed sample when the desktop's menu started the viewer.
constexpr const char* MenuHintText = "Drop a text file on the window, or press Ctrl+O to open one";
// The search's prompt in the header, before the query, and after it when nothing matches.
constexpr const char* SearchPromptText = "Find: ";
constexpr const char* SearchMissingText = "   (not found)";
// Ctrl+O where no file chooser can be started.
constexpr const char* NoFileChooserText =
    "No file chooser is installed (zenity or kdialog).\n\rTo show a file, drop it on the "
    "window, or start the viewer with its name: qor-nfo-viewer FILE";

// Its line breaks are line-feed, carriage-return, twice between the three lines.
constexpr const char* AboutText =
    "-= Qor nFO Viewer v0.4 =-\n\r\n\rCoded by Drovane\n\r\n\rThx to Pell and Kestrin for the "
    "comment";
constexpr const char* AboutCaption = "Qor nFO Viewer";
// The about box's second paragraph, after the text above: the keys the header leaves out.
constexpr const char* AboutKeysText =
    "\n\r\n\rM music off and on  |  Esc exit\n\rUp, Down a line  |  PgUp, PgDn a page\n\rHome, "
    "End start, end  |  wheel three lines\n\rLeft, Right sideways  |  E next encoding\n\r/ or "
    "Ctrl+F search  |  Ctrl+C copy  |  Ctrl+S save as PNG\n\rCtrl+O open a file, or drop a "
    "text or a .xm file on the window\n\rClick an underlined address to open it";

}  // namespace qor
