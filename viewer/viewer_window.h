// The viewer window: the text file scrolling in a framed area under the header line, the
// keys that steer it, and the music that plays while it is open.
#pragma once

#include <cstdint>

#include "platform/canvas.h"
#include "platform/rect.h"
#include "platform/text_encoding.h"
#include "platform/text_lines.h"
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
    NfoFile file;
    EncodedText text;  // the file's bytes as they are drawn
    TextLines lines;
};

enum class ViewerResult {
    Closed,       // the window ran and was closed
    TextMissing,  // no text file: the message box was shown, no window made, no music
    NoWindow,     // the window could not be created
};

// The window's whole life: LoadNfoFile, creation, the event loop until it closes.
ViewerResult RunViewerWindow(ViewerWindow& window, const DrawingObjects& objects,
                             ViewerPlatform& platform);

// Opens and maps the text file; when that fails, shows the missing-file box and returns false.
bool LoadNfoFile(ViewerWindow& window, ViewerPlatform& platform);
// Creation once the window exists: canvas, header, text area, text measure, timer, music.
void InitViewerWindow(ViewerWindow& window, const DrawingObjects& objects,
                      ViewerPlatform& platform);

void PaintViewerWindow(ViewerWindow& window, const DrawingObjects& objects,
                       ViewerPlatform& platform);
// One timer tick: the text moves one pixel and turns at the text area's edges.
void ScrollViewerText(ViewerWindow& window, ViewerPlatform& platform);
void HandleViewerKey(ViewerWindow& window, ViewerPlatform& platform, uint32_t virtualKey);
// Timer, music, canvas and text file released; the event loop ends.
void CloseViewerWindow(ViewerWindow& window, ViewerPlatform& platform);

}  // namespace qor
