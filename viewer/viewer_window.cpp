/*
 * Runs the viewer from loading its first text to the end of its event loop. RunViewerWindow loads
 * before it creates a window, so a missing text ends the run with no window made. Once the window
 * is set up, ViewerEvents passes each report of the loop to a handler, and all of them work on the
 * one ViewerWindow.
 */
#include "viewer/viewer_window.h"

namespace qor {
namespace {

// Hands the event loop's reports to the window's handlers.
class ViewerEvents final : public HostEvents {
public:
    ViewerEvents(ViewerWindow& window, const DrawingObjects& objects, ViewerPlatform& platform)
        : window_(window), objects_(objects), platform_(platform) {}

    void OnPaint() override { PaintViewerWindow(window_, objects_, platform_); }
    void OnTimer(uint32_t event) override {
        // Any other event counts as a scroll tick, so a further timer needs its own branch here.
        if (event == NoticeTimerEvent) {
            EndViewerNotice(window_, platform_);
        } else {
            ScrollViewerText(window_, platform_);
        }
    }
    void OnKeyDown(uint32_t virtualKey) override {
        HandleViewerKey(window_, platform_, virtualKey);
    }
    void OnControlKey(uint32_t virtualKey) override {
        HandleViewerControlKey(window_, objects_, platform_, virtualKey);
    }
    void OnWheel(int32_t notches) override { HandleViewerWheel(window_, platform_, notches); }
    void OnSidewaysWheel(int32_t notches) override {
        // Two notches move the text 16 columns.
        MoveViewerTextSideways(window_, platform_, notches * SidewaysStepColumns);
    }
    void OnDropFile(const char* path) override { DropFileOnViewer(window_, platform_, path); }
    void OnCloseRequest() override { CloseViewerWindow(window_, platform_); }
    void OnWake() override { ShowHandedFiles(window_, platform_); }
    void OnClick(int32_t x, int32_t y) override { ClickViewer(window_, platform_, x, y); }
    void OnText(const char* utf8) override { TypeIntoViewerSearch(window_, platform_, utf8); }

private:
    ViewerWindow& window_;
    const DrawingObjects& objects_;
    ViewerPlatform& platform_;
};

}  // namespace

// The text of the options; when it cannot be opened, a file a later start handed over
// meanwhile (while the box said so) is shown instead, so that the later start's file is not
// lost.
bool LoadFirstText(ViewerWindow& window, ViewerPlatform& platform) {
    if (LoadNfoFile(window, platform)) return true;
    std::string handed;
    // Each pass takes one waiting file and stops at the first that opens; those still waiting are
    // left for ShowHandedFiles.
    while (platform.TakeHandedFile(handed)) {
        window.options.textPath = handed;
        window.options.fromMenu = false;
        if (LoadNfoFile(window, platform)) return true;
    }
    return false;
}

ViewerResult RunViewerWindow(ViewerWindow& window, const DrawingObjects& objects,
                             ViewerPlatform& platform) {
    // Noted before loading, because LoadFirstText can overwrite textPath. A run started without a
    // name still ends as NamedTextMissing if it tried a handed file and failed.
    const bool named = !window.options.textPath.empty();
    if (!LoadFirstText(window, platform)) {
        return named || !window.options.textPath.empty() ? ViewerResult::NamedTextMissing
                                                         : ViewerResult::TextMissing;
    }
    if (!platform.CreateWindow(ViewerTemplate)) {
        // No event loop will run to reach CloseViewerWindow, so the text is released here.
        platform.UnmapText(window.file);
        platform.CloseText(window.file);
        return ViewerResult::NoWindow;
    }
    InitViewerWindow(window, objects, platform);
    platform.ShowWindow();
    // Shows what was handed over before the loop runs; later files arrive through OnWake.
    ShowHandedFiles(window, platform);
    // Holds only references, so the window, objects and platform must outlive the loop.
    ViewerEvents events(window, objects, platform);
    platform.RunMessageLoop(events);
    return ViewerResult::Closed;
}

}  // namespace qor
