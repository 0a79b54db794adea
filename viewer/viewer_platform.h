// The system services the viewer window uses, so that its rules can run against a stand-in.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/canvas.h"
#include "platform/host_events.h"
#include "platform/message_box.h"
#include "resources/viewer_template.h"
#include "viewer/nfo_file.h"

namespace qor {

class ViewerPlatform {
public:
    // The text file: opened and mapped (see OpenNfoFile); false when it cannot be opened.
    virtual bool OpenText(const char* name, NfoFile& file) = 0;
    virtual void UnmapText(NfoFile& file) = 0;
    virtual void CloseText(NfoFile& file) = 0;

    // One line on the standard error stream, after the program's name.
    virtual void WriteError(const std::string& line) = 0;
    // The folder that names without one are opened in.
    virtual std::string CurrentFolder() = 0;

    // A message box owned by the window once there is one.
    virtual void ShowMessage(MessageBoxIcon icon, const char* text, const char* caption) = 0;

    // Creates the window from its template, not yet shown; false when none can be made.
    virtual bool CreateWindow(const WindowTemplate& layout) = 0;
    virtual void SetBigIcon(uint32_t iconId) = 0;
    virtual void SetTitle(const std::string& title) = 0;
    virtual void ShowWindow() = 0;
    // Starts or restarts timer event with period milliseconds; returns its identifier.
    virtual uint32_t SetTimer(uint32_t event, uint32_t period) = 0;
    virtual void KillTimer(uint32_t timerId) = 0;
    // Asks for a paint once the waiting events are handled.
    virtual void Invalidate() = 0;
    // Copies the whole canvas to the window.
    virtual void Present(const Canvas& canvas) = 0;
    // The window's event loop; returns once EndDialog has been called.
    virtual void RunMessageLoop(HostEvents& events) = 0;
    virtual void EndDialog(int32_t result) = 0;

    // The handle of the program's own resources, and the module player's entry.
    virtual uintptr_t InstanceHandle() = 0;
    virtual uint32_t PlayModule(uintptr_t source, uintptr_t parameter, uint32_t flags) = 0;
    // Loads the module file and plays it in place of what plays: true when it loads; else
    // false with the reason, and what plays goes on.
    virtual bool PlayModuleFile(const char* path, std::string& reason) = 0;
    // The music goes on in silence while muted (see SetMusicMuted in the player).
    virtual void SetMusicMuted(bool muted) = 0;

    // The oldest file handed over by a later start that is not yet taken; false when none.
    virtual bool TakeHandedFile(std::string& path) = 0;
    // Brings the window to the front.
    virtual void RaiseWindow() = 0;
    // The sample NFO installed with the program; empty when there is none.
    virtual std::string InstalledSample() = 0;
    // Writes the picture as a PNG file at path; false, with the reason, when it cannot.
    virtual bool WritePicture(const std::string& path, const Canvas& picture,
                              std::string& reason) = 0;
    // Opens a web or mail address with the desktop's handler; false when it cannot.
    virtual bool OpenAddress(const std::string& address) = 0;
    // From now on, test(x, y) tells at a canvas point whether a click there means something
    // (a link), so that the window is not dragged from there.
    virtual void SetClickTest(std::function<bool(int32_t, int32_t)> test) = 0;
    // Puts UTF-8 text on the desktop's clipboard; false when that fails.
    virtual bool SetClipboardText(const std::string& text) = 0;
    // Starts the desktop's file chooser; the file chosen arrives as a handed file does
    // (TakeHandedFile). False when no chooser can be started.
    virtual bool StartFileChooser() = 0;

protected:
    ~ViewerPlatform() = default;
};

}  // namespace qor
