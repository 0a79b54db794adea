// The viewer's services on this desktop: SDL2 window and event loop, fonts through the font
// configuration, the per-user lock file and the hand-over socket beside it, the memory-mapped
// text file and the module player.
#pragma once

#include "platform/file_chooser.h"
#include "platform/hand_over.h"
#include "platform/instance_lock.h"
#include "platform/window_host.h"
#include "viewer/command_line.h"
#include "viewer/program.h"
#include "viewer/viewer_platform.h"

namespace qor {

class DesktopPlatform final : public StartupPlatform, public ViewerPlatform {
public:
    explicit DesktopPlatform(const ViewerOptions& options) : options_(options) {}
    DesktopPlatform(const DesktopPlatform&) = delete;
    DesktopPlatform& operator=(const DesktopPlatform&) = delete;
    // Shuts SDL down and gives the instance lock up.
    ~DesktopPlatform();

    InstanceLockResult TakeInstanceGuard(std::string_view name) override;
    bool HandOverToRunningCopy() override;
    long RunningCopyProcess() override;
    std::string NamedTextFile() override;
    void ShowStartupError(const std::string& text) override;
    void CreateHeaderFont(HeaderFont& font) override;
    void CreateTextFont(BitmapFont& font) override;
    ViewerResult RunViewer(const DrawingObjects& objects) override;
    // Keeps the window's place for the next run when the user moved it.
    void KeepWindowPlace();
    void DeleteHeaderFont(HeaderFont& font) override;
    void DeleteTextFont(BitmapFont& font) override;

    bool OpenText(const char* name, NfoFile& file) override;
    void UnmapText(NfoFile& file) override;
    void CloseText(NfoFile& file) override;
    void WriteError(const std::string& line) override;
    std::string CurrentFolder() override;
    void ShowMessage(MessageBoxIcon icon, const char* text, const char* caption) override;
    bool CreateWindow(const WindowTemplate& layout) override;
    void SetBigIcon(uint32_t iconId) override;
    void SetTitle(const std::string& title) override;
    void ShowWindow() override;
    uint32_t SetTimer(uint32_t event, uint32_t period) override;
    void KillTimer(uint32_t timerId) override;
    void Invalidate() override;
    void Present(const Canvas& canvas) override;
    void RunMessageLoop(HostEvents& events) override;
    void EndDialog(int32_t result) override;
    uintptr_t InstanceHandle() override;
    uint32_t PlayModule(uintptr_t source, uintptr_t parameter, uint32_t flags) override;
    bool PlayModuleFile(const char* path, std::string& reason) override;
    void SetMusicMuted(bool muted) override;
    bool TakeHandedFile(std::string& path) override;
    void RaiseWindow() override;
    std::string InstalledSample() override;
    bool StartFileChooser() override;
    bool SetClipboardText(const std::string& text) override;
    bool OpenAddress(const std::string& address) override;
    void SetClickTest(std::function<bool(int32_t, int32_t)> test) override;
    bool WritePicture(const std::string& path, const Canvas& picture, std::string& reason) override;

private:
    ViewerOptions options_;
    HeaderFont noFont_;
    // The font of the boxes the program draws itself: the header font while the window runs.
    const HeaderFont* boxFont_ = &noFont_;
    std::string lockName_;
    InstanceLock lock_;
    HandOverServer handOver_;
    FileChooser chooser_;
    WindowHost host_;
    // Where the window opened, so that closing keeps its place only when the user moved it.
    int32_t openedX_ = 0;
    int32_t openedY_ = 0;
};

}  // namespace qor
