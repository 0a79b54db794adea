/*
 * Opens the text file and builds the viewer's window around it. LoadNfoFile has to succeed first,
 * because InitViewerWindow takes the title from textName and the text from window.file. The header
 * is then drawn and the canvas clipped before the text is measured, since the measurement places
 * the text by the finished textArea. MeasureViewerText runs again whenever a dropped file replaces
 * the text.
 */
#include <cerrno>

#include "platform/cell_text.h"
#include "viewer/viewer_texts.h"
#include "viewer/viewer_window.h"

namespace qor {
namespace {

// textArea serves as a working box here: first the whole frame, then the header's box down to
// HeaderBottom. ClipToTextArea starts from that last value, so it has to follow.
void DrawHeader(ViewerWindow& window, const DrawingObjects& objects) {
    Canvas& canvas = window.canvas;
    const Rect& client = window.clientRect;
    window.textArea = {1, 1, client.right - 1, client.bottom - 1};
    FillRect(canvas, client, objects.backgroundBrush);
    FrameRect(canvas, window.textArea, objects.framePen);
    DrawHorizontalLine(canvas, 1, client.right - 1, HeaderBottom, objects.framePen);
    window.textArea.bottom = HeaderBottom;
    DrawViewerHeaderLine(window, objects, window.textArea);
}

// The visible text area; all later drawing on the canvas stays inside it.
void ClipToTextArea(ViewerWindow& window) {
    Rect& area = window.textArea;
    area.left += 1;
    area.right -= 1;
    area.bottom = window.clientRect.bottom - 2;
    // The edges are moved relative to the header's box, top from 1 to HeaderBottom + 1, so a
    // second call would shift them again.
    area.top += HeaderBottom;
    IntersectClip(window.canvas, area);
}

void StartScrolling(ViewerWindow& window, ViewerPlatform& platform) {
    // ToggleViewerPause resumes with this copy, so it has to hold the running period before the
    // first pause.
    window.savedPeriod = window.timerPeriod;
    window.timerId = platform.SetTimer(ScrollTimerEvent, static_cast<uint32_t>(window.timerPeriod));
    window.scrolling = 1;
}

// "Permission denied" as it reads inside a sentence.
std::string LowerCaseStart(std::string text) {
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z')
        text[0] = static_cast<char>(text[0] + 32);
    return text;
}

}  // namespace

void MeasureViewerText(ViewerWindow& window) {
    const NfoFile& file = window.file;
    TextEncoding chosen = window.options.encoding;
    // When UTF-16 is chosen, the byte order still comes from the file's own bytes.
    if (IsUtf16(chosen)) chosen = Utf16ByteOrder(file.view, file.size);
    ReadViewerText(window, window.options.encodingChosen ? ReadTextAs(file.view, file.size, chosen)
                                                         : ReadTextEncoding(file.view, file.size));
    window.textRect = {0, 0, 0, MeasureCellText(window.lines)};
    window.textRect.right = window.textArea.right - 5;
    // The header shows where a text wider than the area is shown.
    if (ViewerTextIsWide(window)) window.headerStale = true;
    // The text starts just below the area and scrolls in from there: with the area's bottom at 300
    // and 1000 rows of text it spans 300 to 1300.
    window.textRect.top += window.textArea.bottom;
    window.textRect.bottom += window.textArea.bottom;
}

// The name after the last folder separator: '/', and on Windows the backslash as well.
std::string FileNameOf(const std::string& path) {
#ifdef _WIN32
    const size_t slash = path.find_last_of("/\\");
#else
    const size_t slash = path.find_last_of('/');
#endif
    // "docs/a.nfo" gives "a.nfo"; a path that ends in a separator gives an empty name.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void ShowViewerTitle(ViewerWindow& window, ViewerPlatform& platform) {
    platform.SetTitle(FileNameOf(window.textName) + TitleSuffix);
}

bool LoadNfoFile(ViewerWindow& window, ViewerPlatform& platform) {
    if (window.options.fromMenu && window.options.textPath.empty()) {
        window.options.textPath = platform.InstalledSample();
        window.showMenuHint = !window.options.textPath.empty();
    }
    // Bound after the sample's path may have been filled in; if it is still empty, NfoFileName is
    // opened and the messages below name the current folder.
    const std::string& named = window.options.textPath;
    window.textName = named.empty() ? NfoFileName : named;
    if (platform.OpenText(window.textName.c_str(), window.file)) return true;
    const int error = window.file.openError;
    const std::string reason = DescribeOpenError(error, window.file.fileSize);
    if (named.empty()) {
        platform.WriteError("cannot open " + std::string(NfoFileName) + " in " +
                            platform.CurrentFolder() + ": " + reason);
    } else {
        platform.WriteError(named + ": " + reason);
    }
    std::string text;
    if (error == ENOENT) {
        text = named.empty() ? MissingFileText : named + NamedFileMissingText;
    } else {
        text = window.textName + CannotOpenText + LowerCaseStart(reason);
    }
    platform.ShowMessage(MessageBoxIcon::Error, text.c_str(), MissingFileCaption);
    return false;
}

void InitViewerWindow(ViewerWindow& window, const DrawingObjects& objects,
                      ViewerPlatform& platform) {
    platform.SetBigIcon(ViewerTemplate.iconId);
    ShowViewerTitle(window, platform);
    window.clientRect = {0, 0, TemplateWidthPixels(ViewerTemplate),
                         TemplateHeightPixels(ViewerTemplate)};
    CreateCanvas(window.canvas, window.clientRect.right, window.clientRect.bottom);
    DrawHeader(window, objects);
    ClipToTextArea(window);
    MeasureViewerText(window);
    StartScrolling(window, platform);
    // The test holds a reference to window, so window has to outlive the platform's use of it.
    platform.SetClickTest(
        [&window](int32_t x, int32_t y) { return !ViewerLinkAt(window, x, y).empty(); });
    StartViewerMusic(window, platform);
    // Comes last, so that a notice about music that could not be loaded is not replaced by the
    // hint.
    if (window.showMenuHint && window.notice.empty())
        ShowViewerNotice(window, platform, MenuHintText);
}

}  // namespace qor
