// The viewer window: the text file scrolling in a framed area under the header line, the
// keys that steer it, and the music that plays while it is open.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/rect.h"
#include "text/text_encoding.h"
#include "text/text_lines.h"
#include "text/text_links.h"
#include "viewer/command_line.h"
#include "viewer/drawing_objects.h"
#include "viewer/nfo_file.h"
#include "viewer/viewer_platform.h"

namespace qor {

constexpr uint32_t ScrollTimerEvent = 10;
constexpr int32_t InitialTimerPeriod = 25;
constexpr int32_t FastestTimerPeriod = 5;
constexpr int32_t SlowestTimerPeriod = 50;
constexpr int32_t TimerPeriodStep = 5;
constexpr int32_t HeaderBottom = 30;
constexpr uint32_t ThemeSongResource = 999;
// Lines the text moves for one notch of the mouse wheel.
constexpr int32_t WheelLines = 3;
// Columns the text moves sideways for Left, Right and one notch of the wheel sideways.
constexpr int32_t SidewaysStepColumns = 8;
// A notice stands in the header in place of its text for this long.
constexpr uint32_t NoticeTimerEvent = 11;
constexpr uint32_t NoticeMilliseconds = 5000;

// A place of the text that the search found: columns [column, column + length) of line.
struct ViewerMatch {
    size_t line = 0;
    int64_t column = 0;
    int64_t length = 0;
};

// The search typed in the header (/ or Ctrl+F).
struct ViewerSearch {
    bool active = false;
    std::string query;      // the glyphs looked for (letters match either case)
    bool hasMatch = false;  // match holds the place found last
    ViewerMatch match;
    bool pausedIt = false;   // the search paused the scroll, and its end resumes it
    bool skipSlash = false;  // the / that opened it is yet to arrive as text
};

struct ViewerWindow {
    ViewerOptions options;  // from the command line; the defaults show Qor.nFO as always
    Rect clientRect{};
    // The frame, then the header box, finally the visible text area (2, 31, right - 2,
    // bottom - 2).
    Rect textArea{};
    Rect textRect{};  // where the whole text is drawn
    int32_t scrollStep = 1;
    int32_t timerPeriod = InitialTimerPeriod;  // -1 while paused
    int32_t savedPeriod = 0;                   // the period a pause returns to
    int32_t scrolling = 0;                     // 1 while scrolling, 0 while paused
    uint32_t timerId = 0;
    Canvas canvas;  // the header for good, the text area brought up to date at each paint
    // Once painted, the text area shows the text with its top at paintedTop.
    bool textAreaPainted = false;
    int32_t paintedTop = 0;
    bool muted = false;  // the music plays in silence
    // Shown in the header in place of its text while not empty (see ShowViewerNotice).
    std::string notice;
    // Started from the desktop's menu on the installed sample: a hint says how to open a file.
    bool showMenuHint = false;
    // What the header shows has changed since it was drawn: the next paint draws it again.
    bool headerStale = false;
    NfoFile file;
    std::string textName;                         // the shown file as it was named
    TextEncoding encoding = TextEncoding::Cp437;  // what the file is read as
    std::string converted;  // a UTF-16 file's text as UTF-8, which text then shows
    EncodedText text;       // the file's bytes as they are drawn
    TextLines lines;
    int64_t textColumns = 0;  // the widest line's columns
    ViewerSearch search;
};

enum class ViewerResult {
    Closed,            // the window ran and was closed
    TextMissing,       // no Qor.nFO: the message box was shown, no window made, no music
    NamedTextMissing,  // the text file named on the command line could not be opened: as above
    NoWindow,          // the window could not be created
};

// The window's whole life: LoadNfoFile, creation, the event loop until it closes.
ViewerResult RunViewerWindow(ViewerWindow& window, const DrawingObjects& objects,
                             ViewerPlatform& platform);

// Opens and maps the text file (the one named in the options, else Qor.nFO); when that fails,
// writes the reason on the standard error stream, shows the missing-file box and returns
// false.
bool LoadNfoFile(ViewerWindow& window, ViewerPlatform& platform);
// Creation once the window exists: canvas, header, text area, text measure, timer, music.
void InitViewerWindow(ViewerWindow& window, const DrawingObjects& objects,
                      ViewerPlatform& platform);
// Reads the text's encoding (the options' or the text's own) and lines and places its
// rectangle just below the text area.
void MeasureViewerText(ViewerWindow& window);
// Takes the file's text as read and indexes its lines; UTF-16 is drawn through the UTF-8
// made of it.
void ReadViewerText(ViewerWindow& window, const EncodedText& read);
// E: the text read in the next encoding, named in a notice.
void CycleViewerEncoding(ViewerWindow& window, ViewerPlatform& platform);
// The part of path after its last '/'.
std::string FileNameOf(const std::string& path);
// The window's title: the shown file's name and the program's.
void ShowViewerTitle(ViewerWindow& window, ViewerPlatform& platform);

void PaintViewerWindow(ViewerWindow& window, const DrawingObjects& objects,
                       ViewerPlatform& platform);
// The header's line in box: the header text, or the notice while there is one, with the
// paused and muted marks at its right end.
void DrawViewerHeaderLine(ViewerWindow& window, const DrawingObjects& objects, const Rect& box);
// The header drawn again inside its frame and above its separator line.
void RedrawViewerHeader(ViewerWindow& window, const DrawingObjects& objects);
// Puts text in the header for NoticeMilliseconds (a music file that failed, a hint).
void ShowViewerNotice(ViewerWindow& window, ViewerPlatform& platform, const std::string& text);
void EndViewerNotice(ViewerWindow& window, ViewerPlatform& platform);
// The header is drawn again at the next paint (a mark came or went).
void MarkViewerHeaderStale(ViewerWindow& window, ViewerPlatform& platform);
// One timer tick: the text moves one pixel and turns at the text area's edges.
void ScrollViewerText(ViewerWindow& window, ViewerPlatform& platform);
// Moves the text by pixels (down when positive) and places it at top, never further than
// the timer's scroll takes it: its top stays between the text area's top minus the text's
// height and the area's bottom. The scroll goes on from there in the direction it had.
void MoveViewerText(ViewerWindow& window, ViewerPlatform& platform, int32_t pixels);
void PlaceViewerText(ViewerWindow& window, ViewerPlatform& platform, int32_t top);
void HandleViewerKey(ViewerWindow& window, ViewerPlatform& platform, uint32_t virtualKey);
// A key with Ctrl held: O opens a file through the desktop's file chooser (a box says how
// else to open one where there is none), C copies the whole text to the clipboard as UTF-8,
// S saves the whole text as a PNG picture beside the text file.
void HandleViewerControlKey(ViewerWindow& window, const DrawingObjects& objects,
                            ViewerPlatform& platform, uint32_t virtualKey);
// P: pauses the scroll, or resumes it at the period in force before the pause.
void ToggleViewerPause(ViewerWindow& window, ViewerPlatform& platform);
// One notch of the wheel moves the text WheelLines lines; notches > 0 (turned away from
// the user) show what is above.
void HandleViewerWheel(ViewerWindow& window, ViewerPlatform& platform, int32_t notches);
// Moves the text sideways by columns (> 0 shows what is further right), when it is wider than
// the text area: its left edge stays between 0 and where its widest line's end meets the
// area's right edge.
void MoveViewerTextSideways(ViewerWindow& window, ViewerPlatform& platform, int64_t columns);
// True when the widest line reaches past the text area's right edge.
bool ViewerTextIsWide(const ViewerWindow& window);

// The music of the options (or the theme song), muted first when the options say so.
void StartViewerMusic(ViewerWindow& window, ViewerPlatform& platform);
// Plays the module file in place of what plays; a file that does not load changes nothing
// and is reported on the standard error stream and in a notice in the header. False then.
bool PlayModuleFile(ViewerWindow& window, ViewerPlatform& platform, const std::string& path,
                    const char* otherwise);
void ToggleViewerMute(ViewerWindow& window, ViewerPlatform& platform);
// A file dropped on the window: a .xm file replaces the music, any other the text, which
// starts again below the text area as at creation, scrolling (a pause ends) at the speed
// chosen. A file that cannot be used changes
// nothing and is reported on the standard error stream.
void DropFileOnViewer(ViewerWindow& window, ViewerPlatform& platform, const std::string& path);
// / or Ctrl+F: the search's prompt in the header; the scroll pauses while it is open.
void StartViewerSearch(ViewerWindow& window, ViewerPlatform& platform, bool fromSlash);
// Text typed while the search is open extends the query; the first match from the one shown
// comes into view, highlighted.
void TypeIntoViewerSearch(ViewerWindow& window, ViewerPlatform& platform, const char* utf8);
// A key while the search is open: Enter finds the next match (from the text's start again
// after its end), Esc ends the search, Backspace takes the query's last character back; keys
// that type are kept from their commands. False for the keys that move the text, which work
// as ever.
bool HandleViewerSearchKey(ViewerWindow& window, ViewerPlatform& platform, uint32_t virtualKey);
// The glyphs of line up to endColumn.
std::vector<PlacedGlyph> ViewerLineGlyphs(const ViewerWindow& window, size_t line,
                                          int64_t endColumn);
// The links of the lines in band underlined in the text's blue.
void DrawViewerLinks(ViewerWindow& window, const Rect& band);
// The address of the link at canvas point (x, y) in the text area; empty where there is none.
std::string ViewerLinkAt(const ViewerWindow& window, int32_t x, int32_t y);
// A click (not a drag) at canvas point (x, y): a link there is opened by the desktop.
void ClickViewer(ViewerWindow& window, ViewerPlatform& platform, int32_t x, int32_t y);
// The match highlighted, as far as it lies in band.
void DrawViewerMatch(ViewerWindow& window, const DrawingObjects& objects, const Rect& band);
// The files later starts handed over, each shown as a dropped file is; the window comes to
// the front.
void ShowHandedFiles(ViewerWindow& window, ViewerPlatform& platform);
// Timer, music, canvas and text file released; the event loop ends.
void CloseViewerWindow(ViewerWindow& window, ViewerPlatform& platform);

}  // namespace qor
