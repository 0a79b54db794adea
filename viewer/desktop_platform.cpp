/*
 * Carries out the startup and viewer services mostly as thin calls into the platform functions,
 * around one shared window host, instance lock, hand-over server and file chooser.
 * TakeInstanceGuard comes first: it takes the lock and starts the server through which a later
 * copy can pass on its file name. RunViewer then hands this object to RunViewerWindow for as long
 * as the window lives. CreateWindow has to succeed before the window has a place to keep, and the
 * destructor takes everything down in a fixed order.
 */
#include "viewer/desktop_platform.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/child_processes.h"
#include "platform/font_match.h"
#include "platform/png_picture.h"
#include "platform/program_player.h"
#include "platform/resources.h"
#include "platform/text_font.h"
#include "platform/window_place.h"
#include "viewer/viewer_texts.h"

namespace qor {
namespace {

constexpr const char* ProgramName = "qor-nfo-viewer";
// The hand-over socket's name in the user's private runtime folder.
constexpr const char* HandOverSocketName = "qor-nfo-viewer.socket";
// A copy that has just taken the lock may take a moment to listen; one that listens answers
// at once, from a thread of its own.
constexpr int HandOverConnectMilliseconds = 1000;
constexpr int HandOverAnswerMilliseconds = 2000;

// An empty result means there is no private folder. Both callers then do without the hand-over: no
// server is started, and nothing counts as delivered.
std::string HandOverSocketPath() {
    const std::string folder = PrivateRuntimeFolder();
    return folder.empty() ? std::string() : folder + "/" + HandOverSocketName;
}

// The sample under a data folder.
constexpr const char* InstalledSampleName = "qor-nfo-viewer/Qor.nFO";
constexpr const char* FileChooserTitle = "Open a text file - Qor NFO Viewer";

// The name as the copy that runs in another folder can open it.
std::string FullName(const std::string& path) {
    // A relative "notes.txt" given in /home/me becomes "/home/me/notes.txt". The file need not
    // exist, and on an error the name goes out as it was given.
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(path, error);
    return error ? path : full.string();
}

WindowStyle StyleOf(const WindowTemplate& layout) {
    // Dragging does not depend on the template, so that a borderless window, which has no title
    // bar, can still be moved.
    return {.borderless = layout.popup,
            .alwaysOnTop = layout.topmost,
            .skipTaskbar = layout.toolWindow,
            .centred = layout.centred,
            .draggableEverywhere = true};
}

}  // namespace

DesktopPlatform::~DesktopPlatform() {
    // The chooser stops first because its callback uses this object and handOver_. The window
    // closes while SDL is still up. Each descriptor is taken off the list for forked children
    // before it is closed, since its number may be reused for another file that a child would then
    // close. The lock goes last, so that no new copy can take it while this one still holds the
    // socket.
    StopFileChooser(chooser_);
    CloseHostWindow(host_);
    SDL_Quit();
    StopClosingInForkedChildren(handOver_.listener);
    StopHandOverServer(handOver_);
    StopClosingInForkedChildren(lock_.descriptor);
    ReleaseInstanceLock(lock_);
}

// A child that a library forks (the message box) must not keep the lock or the socket when
// this process is killed, nor live on after it.
InstanceLockResult DesktopPlatform::TakeInstanceGuard(std::string_view name) {
    // Kept even when the lock is not acquired, because RunningCopyProcess needs the name to look
    // up the holder.
    lockName_ = name;
    const InstanceLockResult result = AcquireInstanceLock(name, lock_);
    CloseInForkedChildren(lock_.descriptor);
    if (result != InstanceLockResult::Acquired) return result;
    const std::string socket = HandOverSocketPath();
    // The server is optional: if it cannot start, the lock still counts as acquired and only the
    // hand-over is missing. The callback wakes the host loop so that a name is noticed while the
    // loop is waiting for events.
    if (!socket.empty() && StartHandOverServer(handOver_, socket, [] { WakeHostLoop(); })) {
        CloseInForkedChildren(handOver_.listener);
    }
    return result;
}

bool DesktopPlatform::HandOverToRunningCopy() {
    const std::string socket = HandOverSocketPath();
    // Without FILE an empty name is sent all the same, so the running copy still gets a request.
    const std::string name = options_.textPath.empty() ? "" : FullName(options_.textPath);
    return !socket.empty() && HandOverName(socket, name, HandOverConnectMilliseconds,
                                           HandOverAnswerMilliseconds) == HandOverAnswer::Delivered;
}

long DesktopPlatform::RunningCopyProcess() {
    return InstanceLockHolder(lockName_);
}

std::string DesktopPlatform::NamedTextFile() {
    return options_.textPath;
}

void DesktopPlatform::ShowStartupError(const std::string& text) {
    // Written before the box is shown, so that the text is out even if the box cannot be opened.
    WriteError(text);
    ShowMessage(MessageBoxIcon::Error, text.c_str(), MissingFileCaption);
}

void DesktopPlatform::CreateHeaderFont(HeaderFont& font) {
    FontFile file;
    // A font file that was matched may still fail to open, so both steps must succeed. A failure
    // is not fatal: it costs only the header text.
    if (MatchFontFile({"Verdana", "sans-serif"}, HeaderFontWeight, file) &&
        qor::CreateHeaderFont(font, file.path.c_str(), file.faceIndex, HeaderFontHeight)) {
        return;
    }
    std::fprintf(stderr, "%s: no font for the header line; it stays blank\n", ProgramName);
}

void DesktopPlatform::CreateTextFont(BitmapFont& font) {
    if (LoadTextFont(font)) return;
    std::fprintf(stderr, "%s: no console or monospace font for the text; it stays blank\n",
                 ProgramName);
}

ViewerResult DesktopPlatform::RunViewer(const DrawingObjects& objects) {
    ViewerWindow window;
    window.options = options_;
    // Points into the caller's objects, so it is set back to the empty noFont_ after the run; a
    // box shown later must not use a font that may be deleted by then.
    boxFont_ = &objects.headerFont;
    const ViewerResult result = RunViewerWindow(window, objects, *this);
    boxFont_ = &noFont_;
    // Has to come before the window closes, because the position is read from the live window.
    KeepWindowPlace();
    CloseHostWindow(host_);
    return result;
}

void DesktopPlatform::KeepWindowPlace() {
    if (host_.window == nullptr) return;
    int32_t x = 0;
    int32_t y = 0;
    HostWindowPosition(host_, x, y);
    const std::string path = WindowPlacePath(ProgramName);
    // A window opened at (100, 50) and closed there writes nothing; one closed at (100, 51) has
    // its new place written.
    if ((x == openedX_ && y == openedY_) || path.empty()) return;
    if (!WriteWindowPlace(path, {x, y})) {
        std::fprintf(stderr, "%s: cannot keep the window's place in %s\n", ProgramName,
                     path.c_str());
    }
}

void DesktopPlatform::DeleteHeaderFont(HeaderFont& font) {
    qor::DeleteHeaderFont(font);
}

void DesktopPlatform::DeleteTextFont(BitmapFont& font) {
    font = {};
}

bool DesktopPlatform::OpenText(const char* name, NfoFile& file) {
    return OpenNfoFile(name, file);
}

void DesktopPlatform::UnmapText(NfoFile& file) {
    UnmapNfoFile(file);
}

void DesktopPlatform::CloseText(NfoFile& file) {
    CloseNfoFile(file);
}

void DesktopPlatform::WriteError(const std::string& line) {
    std::fprintf(stderr, "%s: %s\n", ProgramName, line.c_str());
}

std::string DesktopPlatform::CurrentFolder() {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    // On an error, such as a folder that has been deleted, this gives words to put in a message,
    // not a path to open.
    return error ? std::string("the current folder") : folder.string();
}

void DesktopPlatform::ShowMessage(MessageBoxIcon icon, const char* text, const char* caption) {
    // Without an open window, as for a startup error, the box gets no parent.
    ShowMessageBox(host_.window != nullptr ? &host_ : nullptr, *boxFont_, icon, text, caption);
}

bool DesktopPlatform::CreateWindow(const WindowTemplate& layout) {
    if (OpenHostWindow(host_, HeaderText, TemplateWidthPixels(layout), TemplateHeightPixels(layout),
                       StyleOf(layout), options_.scale)) {
        WindowPlace place;
        const std::string kept = WindowPlacePath(ProgramName);
        if (!kept.empty() && ReadWindowPlace(kept, place)) {
            MoveHostWindowOnScreen(host_, place.x, place.y);
        }
        // Read back after the move instead of copied from place, because the window may end up
        // elsewhere than asked. KeepWindowPlace compares with these values, so such a correction
        // does not pass for a move by the user.
        HostWindowPosition(host_, openedX_, openedY_);
        // A scale that had to be lowered is only reported; the window opens all the same.
        if (host_.scale < host_.unfittedScale) {
            std::fprintf(stderr,
                         "%s: at scale %d the window would not fit the screen (%d x %d); it is "
                         "shown at scale %d\n",
                         ProgramName, host_.unfittedScale, host_.screenWidth, host_.screenHeight,
                         host_.scale);
        }
        return true;
    }
    std::fprintf(stderr, "%s: cannot open the window: %s\n", ProgramName, SDL_GetError());
    return false;
}

void DesktopPlatform::SetBigIcon(uint32_t iconId) {
    const EmbeddedResource* icon = FindResource(ProgramResources(), iconId, ResourceTypeIcon);
    if (icon != nullptr) SetHostWindowIcon(host_, icon->bytes, icon->size);
}

void DesktopPlatform::SetTitle(const std::string& title) {
    SetHostWindowTitle(host_, title.c_str());
}

void DesktopPlatform::ShowWindow() {
    ShowHostWindow(host_);
}

uint32_t DesktopPlatform::SetTimer(uint32_t event, uint32_t period) {
    return SetHostTimer(host_, event, period);
}

void DesktopPlatform::KillTimer(uint32_t timerId) {
    KillHostTimer(host_, timerId);
}

void DesktopPlatform::Invalidate() {
    InvalidateHostWindow(host_);
}

void DesktopPlatform::Present(const Canvas& canvas) {
    PresentCanvas(host_, canvas);
}

void DesktopPlatform::RunMessageLoop(HostEvents& events) {
    RunHostLoop(host_, events);
}

// The result is dropped. Only the loop ends here; the window stays open until RunViewer has kept
// its place.
void DesktopPlatform::EndDialog(int32_t) {
    EndHostLoop(host_);
}

uintptr_t DesktopPlatform::InstanceHandle() {
    // The handle is the address of the program's embedded resource table as a number, not a handle
    // of the operating system.
    return reinterpret_cast<uintptr_t>(&ProgramResources());
}

uint32_t DesktopPlatform::PlayModule(uintptr_t source, uintptr_t parameter, uint32_t flags) {
    // Without qor:: the name would find this member, which takes the same parameters, and the call
    // would recurse without end. The same goes for DeleteHeaderFont and SetMusicMuted.
    return qor::PlayModule(source, parameter, flags);
}

bool DesktopPlatform::PlayModuleFile(const char* path, std::string& reason) {
    return PlayMusicFile(path, reason);
}

void DesktopPlatform::SetMusicMuted(bool muted) {
    qor::SetMusicMuted(muted);
}

bool DesktopPlatform::TakeHandedFile(std::string& path) {
    return TakeHandedName(handOver_, path);
}

void DesktopPlatform::RaiseWindow() {
    RaiseHostWindow(host_);
}

// Beside the program, as cmake --install lays it out (bin/ and share/ in one prefix), else
// in the system's data folders.
std::string DesktopPlatform::InstalledSample() {
    std::vector<std::filesystem::path> folders;
    std::error_code error;
    // The link names the running program: /opt/qor/bin/qor-nfo-viewer leads to /opt/qor/share. If
    // it cannot be read, only the data folders are searched.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) folders.push_back(program.parent_path().parent_path() / "share");
    const char* data = std::getenv("XDG_DATA_DIRS");
    // A variable that is set but empty counts as unset.
    const std::string list =
        data != nullptr && data[0] != '\0' ? data : "/usr/local/share:/usr/share";
    for (size_t start = 0; start < list.size();) {
        // The last entry has no colon after it, so find returns npos and min cuts that to the
        // length. For "/a::/b" the ends are 2, 3 and 6: the empty entry in the middle is skipped,
        // and start runs 0, 3, 4, 7.
        const size_t end = std::min(list.find(':', start), list.size());
        if (end > start) folders.emplace_back(list.substr(start, end - start));
        start = end + 1;
    }
    for (const std::filesystem::path& folder : folders) {
        const std::filesystem::path sample = folder / InstalledSampleName;
        // The first hit wins, so the program's own prefix goes before the system's folders. With
        // the error argument a folder that cannot be read counts as having no sample instead of
        // throwing.
        if (std::filesystem::is_regular_file(sample, error)) return sample.string();
    }
    return {};
}

bool DesktopPlatform::WritePicture(const std::string& path, const Canvas& picture,
                                   std::string& reason) {
    return WritePngPicture(path, picture, reason);
}

bool DesktopPlatform::OpenAddress(const std::string& address) {
    return SDL_OpenURL(address.c_str()) == 0;
}

void DesktopPlatform::SetClickTest(std::function<bool(int32_t, int32_t)> test) {
    SetHostClickTest(host_, std::move(test));
}

bool DesktopPlatform::SetClipboardText(const std::string& text) {
    return SDL_SetClipboardText(text.c_str()) == 0;
}

bool DesktopPlatform::StartFileChooser() {
    // The chosen path goes the way of a name from another copy: it is queued, the loop is woken
    // and TakeHandedFile fetches it. The callback holds this object, so the chooser must not
    // outlive it.
    return qor::StartFileChooser(chooser_, FileChooserTitle, [this](const std::string& path) {
        QueueHandedName(handOver_, path);
        WakeHostLoop();
    });
}

}  // namespace qor
