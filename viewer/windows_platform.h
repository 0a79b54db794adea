// The viewer's services on Windows, the system it was first described for: the Win32
// window and message loop, GDI fonts, the named mutex with the hand-over through
// WM_COPYDATA, MessageBox, the common file dialog and the module player on the wave output.
#pragma once

#include "platform/windows/win32_window.h"
#include "viewer/command_line.h"
#include "viewer/program.h"
#include "viewer/viewer_platform.h"

namespace qor {

// One object serves both interfaces: startup code uses it as StartupPlatform for the instance
// guard, the fonts and RunViewer, and the running window uses it as ViewerPlatform. The window
// operations rely on host_, so CreateWindow has to succeed before those that draw, set timers or
// run the loop can have an effect.
class WindowsPlatform final : public StartupPlatform, public ViewerPlatform {
public:
    // The options are copied, so the caller's object need not outlive this one.
    explicit WindowsPlatform(const ViewerOptions& options) : options_(options) {}
    // Not copyable, because the destructor closes the window: a copy would close the one that the
    // original still uses.
    WindowsPlatform(const WindowsPlatform&) = delete;
    WindowsPlatform& operator=(const WindowsPlatform&) = delete;
    ~WindowsPlatform();

    InstanceLockResult TakeInstanceGuard(std::string_view name) override;
    bool HandOverToRunningCopy() override;
    long RunningCopyProcess() override;
    std::string NamedTextFile() override;
    void ShowStartupError(const std::string& text) override;
    void CreateHeaderFont(HeaderFont& font) override;
    void CreateTextFont(BitmapFont& font) override;
    ViewerResult RunViewer(const DrawingObjects& objects) override;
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
    bool WritePicture(const std::string& path, const Canvas& picture, std::string& reason) override;
    bool SetClipboardText(const std::string& text) override;
    bool OpenAddress(const std::string& address) override;
    void SetClickTest(std::function<bool(int32_t, int32_t)> test) override;
    bool StartFileChooser() override;

private:
    // Read in three places: textPath for the hand-over and NamedTextFile, scale when the window is
    // created, and the whole set when RunViewer copies it into its window.
    ViewerOptions options_;
    // Null until TakeInstanceGuard passes it to be filled; the destructor does not touch it.
    void* mutex_ = nullptr;  // the named mutex, held until the process ends
    // Opened by CreateWindow and closed by RunViewer or the destructor. It also carries the queue
    // of handed files and the click test, so both belong to this object and not to the viewer's
    // window.
    Win32Window host_;
};

}  // namespace qor
