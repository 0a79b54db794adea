/*
 * Turns key presses into changes of the viewer's state. Plain keys go to HandleViewerKey, which
 * offers them to an active search first and passes what it does not know to MoveTextByKey;
 * HandleViewerControlKey has its own set for opening, copying, saving and searching. Speed and
 * pause share timerPeriod, savedPeriod and scrolling, which have to change together and be
 * followed by a new timer.
 */
#include <string>

#include "platform/bitmap_font.h"
#include "platform/virtual_keys.h"
#include "viewer/text_picture.h"
#include "viewer/viewer_texts.h"
#include "viewer/viewer_window.h"

namespace qor {
namespace {

void RestartTimer(ViewerWindow& window, ViewerPlatform& platform) {
    window.timerId = platform.SetTimer(ScrollTimerEvent, static_cast<uint32_t>(window.timerPeriod));
}

// One step towards limit. While paused the step changes the period the pause returns to and
// the timer stays as it is.
void ChangeSpeed(ViewerWindow& window, ViewerPlatform& platform, int32_t step, int32_t limit) {
    // The limit is recognised by equality, so the periods have to lie whole steps away from it.
    // From 30 with a step of -10 and a limit of 10 the period goes to 20, then 10, and stays
    // there.
    if (window.scrolling == 0) {
        if (window.savedPeriod != limit) window.savedPeriod += step;
        return;
    }
    if (window.timerPeriod == limit) return;
    window.timerPeriod += step;
    // Kept equal while scrolling, so that a later pause returns to the new speed.
    window.savedPeriod = window.timerPeriod;
    RestartTimer(window, platform);
}

int32_t TextAreaHeight(const ViewerWindow& window) {
    return window.textArea.bottom - window.textArea.top;
}

// The keys that move the text by hand; any other key is ignored.
void MoveTextByKey(ViewerWindow& window, ViewerPlatform& platform, uint32_t virtualKey) {
    const int32_t height = window.textRect.bottom - window.textRect.top;
    switch (virtualKey) {
        // The view goes up, so the text goes down: a positive distance increases textRect.top.
        case VirtualKeyUp:
            MoveViewerText(window, platform, CellHeight);
            break;
        case VirtualKeyDown:
            MoveViewerText(window, platform, -CellHeight);
            break;
        case VirtualKeyPageUp:
            // A whole area's height leaves no drawn row to reuse, so PaintViewerWindow redraws the
            // area completely.
            MoveViewerText(window, platform, TextAreaHeight(window));
            break;
        case VirtualKeyPageDown:
            MoveViewerText(window, platform, -TextAreaHeight(window));
            break;
        case VirtualKeyHome:
            PlaceViewerText(window, platform, window.textArea.top);
            break;
        case VirtualKeyEnd:
            // Puts the text's last row at the area's bottom. With the bottom at 320 a text 1000
            // rows high gets top -680, and one 100 rows high gets top 220.
            PlaceViewerText(window, platform, window.textArea.bottom - height);
            break;
        case VirtualKeyLeft:
            MoveViewerTextSideways(window, platform, -SidewaysStepColumns);
            break;
        case VirtualKeyRight:
            MoveViewerTextSideways(window, platform, SidewaysStepColumns);
            break;
        default:
            break;
    }
}

void CopyViewerText(ViewerWindow& window, ViewerPlatform& platform) {
    // Copies the text as it is currently read, so a change of encoding changes what is copied.
    const std::string text = Utf8OfText(window.text);
    ShowViewerNotice(
        window, platform,
        platform.SetClipboardText(text)
            ? "The text is on the clipboard (" + std::to_string(window.lines.lineCount) + " lines)"
            : std::string("The text could not be put on the clipboard"));
}

// Beside the text file, under its name with .png added.
void SaveViewerPicture(ViewerWindow& window, const DrawingObjects& objects,
                       ViewerPlatform& platform) {
    const std::string path = window.textName + ".png";
    Canvas picture;
    std::string reason;
    // The picture is written only if it could be drawn; whichever step fails leaves its cause in
    // reason for the messages below.
    if (DrawTextPicture(window.text, window.lines, window.textColumns, objects.textFont, picture,
                        reason) &&
        platform.WritePicture(path, picture, reason)) {
        ShowViewerNotice(window, platform, "The text is saved as the picture " + path);
    } else {
        platform.WriteError(path + ": " + reason);
        ShowViewerNotice(window, platform, FileNameOf(path) + " is not saved: " + reason);
    }
}

}  // namespace

// Pausing sets the period to -1, taken by the timer as the longest possible period.
void ToggleViewerPause(ViewerWindow& window, ViewerPlatform& platform) {
    if (window.scrolling == 1) {
        // Leaves -1 whatever the period was; savedPeriod still holds the speed to return to.
        window.timerPeriod = window.timerPeriod - window.timerPeriod - 1;
        window.scrolling = 0;
    } else {
        // From -1 this gives exactly savedPeriod: with 40 saved, -1 + 40 + 1 = 40. A speed changed
        // during the pause therefore takes effect now.
        window.timerPeriod = window.timerPeriod + window.savedPeriod + 1;
        window.scrolling = 1;
    }
    RestartTimer(window, platform);
    MarkViewerHeaderStale(window, platform);
}

void HandleViewerControlKey(ViewerWindow& window, const DrawingObjects& objects,
                            ViewerPlatform& platform, uint32_t virtualKey) {
    // When the chooser does start, the condition is false and the key falls through the other
    // tests without effect.
    if (virtualKey == VirtualKeyO && !platform.StartFileChooser()) {
        platform.ShowMessage(MessageBoxIcon::Information, NoFileChooserText, AboutCaption);
    } else if (virtualKey == VirtualKeyC) {
        CopyViewerText(window, platform);
    } else if (virtualKey == VirtualKeyS) {
        SaveViewerPicture(window, objects, platform);
    } else if (virtualKey == VirtualKeyF) {
        // False, because this way of opening the search has no slash character to drop from the
        // typed text.
        StartViewerSearch(window, platform, false);
    }
}

void HandleViewerKey(ViewerWindow& window, ViewerPlatform& platform, uint32_t virtualKey) {
    // An active search takes letters, Escape and the like, so P does not pause and Escape ends the
    // search instead of closing the window. The keys it declines, such as the arrows and F1, still
    // work below.
    if (window.search.active && HandleViewerSearchKey(window, platform, virtualKey)) return;
    switch (virtualKey) {
        case VirtualKeySlash:
            StartViewerSearch(window, platform, true);
            break;
        case VirtualKeyF1:
            platform.ShowMessage(MessageBoxIcon::Information,
                                 (std::string(AboutText) + AboutKeysText).c_str(), AboutCaption);
            break;
        case VirtualKeyAdd:
        case VirtualKeyPlus:
            // A shorter period means faster scrolling, hence the negative step for plus.
            ChangeSpeed(window, platform, -TimerPeriodStep, FastestTimerPeriod);
            break;
        case VirtualKeySubtract:
        case VirtualKeyMinus:
            ChangeSpeed(window, platform, TimerPeriodStep, SlowestTimerPeriod);
            break;
        case VirtualKeyP:
            ToggleViewerPause(window, platform);
            break;
        case VirtualKeyX:
        case VirtualKeyEscape:
            CloseViewerWindow(window, platform);
            break;
        case VirtualKeyM:
            ToggleViewerMute(window, platform);
            break;
        case VirtualKeyE:
            CycleViewerEncoding(window, platform);
            break;
        default:
            MoveTextByKey(window, platform, virtualKey);
            break;
    }
}

}  // namespace qor
