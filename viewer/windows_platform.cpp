/*
 * Carries out the viewer's startup and window operations on Win32, mostly by passing each call on
 * to a helper along with one shared window record, host_. RunViewer gives the window code this
 * same object as its platform, so requests to create the window, draw, set timers and run the loop
 * come back here while RunViewer is still on the stack. A file picked in the dialog is not
 * returned to the caller but queued in host_, where TakeHandedFile collects it. Text is UTF-8 on
 * the viewer's side and is converted to wide characters just before a system call.
 */
#include "viewer/windows_platform.h"

// clang-format off
#include <windows.h>
#include <commdlg.h>
#include <shellapi.h>
// clang-format on

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/png_picture.h"
#include "platform/program_player.h"
#include "platform/resources.h"
#include "platform/windows/clipboard.h"
#include "platform/windows/gdi_cell_font.h"
#include "platform/windows/gdi_header_font.h"
#include "platform/windows/single_instance.h"
#include "utf/wide_text.h"
#include "viewer/viewer_texts.h"

// <windows.h> names the system's own window creation so; here it is the platform's operation.
#undef CreateWindow

namespace qor {
namespace {

constexpr const char* ProgramName = "qor-nfo-viewer";
// A copy that has just taken the mutex may take a moment to open its window.
constexpr int HandOverMilliseconds = 2000;
// The header font as the description names it, then faces Windows has where it lacks that.
constexpr const char* HeaderFaces[] = {"Verdana", "Tahoma", "Arial", nullptr};
constexpr const wchar_t* FileChooserTitle = L"Open a text file - Qor NFO Viewer";
constexpr const char* SampleName = "Qor.nFO";

// The name as the copy that runs in another folder can open it.
std::string FullName(const std::string& path) {
    // The error_code form reports failure without throwing, and the path then goes on as it was
    // given. With C:\texts as the current folder, "a.nfo" becomes "C:\texts\a.nfo"; the file need
    // not exist.
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(WideFromUtf8(path), error);
    return error ? path : Utf8FromWide(full.wstring());
}

// Gives an empty path when the system cannot name the program's file.
std::filesystem::path ProgramFolder() {
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (length == 0) return {};
        // A name that does not fit is cut and the returned length equals the buffer size, so only
        // a smaller length proves the name whole. The buffer grows from 260 characters to 520,
        // then 1040, until it is.
        if (length < name.size()) {
            name.resize(length);
            return std::filesystem::path(name).parent_path();
        }
        name.resize(name.size() * 2);
    }
}

}  // namespace

// RunViewer closes the window too, so CloseWin32Window has to accept a host_ that is already
// closed or was never opened.
WindowsPlatform::~WindowsPlatform() {
    CloseWin32Window(host_);
}

InstanceLockResult WindowsPlatform::TakeInstanceGuard(std::string_view name) {
    return TakeInstanceMutex(name, mutex_);
}

bool WindowsPlatform::HandOverToRunningCopy() {
    // Without a file on the command line an empty name is handed over, and FullName is not asked
    // to resolve it.
    const std::string name = options_.textPath.empty() ? "" : FullName(options_.textPath);
    return HandFileToRunningWindow(name, HandOverMilliseconds);
}

long WindowsPlatform::RunningCopyProcess() {
    return RunningWindowProcess();
}

std::string WindowsPlatform::NamedTextFile() {
    return options_.textPath;
}

void WindowsPlatform::ShowStartupError(const std::string& text) {
    // Written first, because the message box holds the program until the user dismisses it.
    WriteError(text);
    ShowMessage(MessageBoxIcon::Error, text.c_str(), MissingFileCaption);
}

void WindowsPlatform::CreateHeaderFont(HeaderFont& font) {
    // Failure is reported but not returned: startup goes on without this font.
    if (CreateGdiHeaderFont(font, HeaderFaces, HeaderFontHeight, HeaderFontWeight)) return;
    WriteError("no font for the header line; it stays blank");
}

void WindowsPlatform::CreateTextFont(BitmapFont& font) {
    if (CreateGdiCellFont(font)) return;
    WriteError("no Terminal or fixed-pitch font for the text; it stays blank");
}

ViewerResult WindowsPlatform::RunViewer(const DrawingObjects& objects) {
    ViewerWindow window;
    window.options = options_;
    const ViewerResult result = RunViewerWindow(window, objects, *this);
    // The result is already saved, and the local window still exists here, so callbacks kept in
    // host_ can refer to it while the system window closes.
    CloseWin32Window(host_);
    return result;
}

void WindowsPlatform::DeleteHeaderFont(HeaderFont& font) {
    // The qualifier reaches the free function; without it the name would find this method again
    // and recurse without end. PlayModule and SetMusicMuted need it for the same reason.
    qor::DeleteHeaderFont(font);
}

void WindowsPlatform::DeleteTextFont(BitmapFont& font) {
    font = {};
}

bool WindowsPlatform::OpenText(const char* name, NfoFile& file) {
    return OpenNfoFile(name, file);
}

void WindowsPlatform::UnmapText(NfoFile& file) {
    UnmapNfoFile(file);
}

void WindowsPlatform::CloseText(NfoFile& file) {
    CloseNfoFile(file);
}

void WindowsPlatform::WriteError(const std::string& line) {
    std::fprintf(stderr, "%s: %s\n", ProgramName, line.c_str());
    std::fflush(stderr);
}

std::string WindowsPlatform::CurrentFolder() {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    // The fallback is wording for a message, not a path, so the result is fit to show but not to
    // open files with.
    return error ? std::string("the current folder") : Utf8FromWide(folder.wstring());
}

void WindowsPlatform::ShowMessage(MessageBoxIcon icon, const char* text, const char* caption) {
    const UINT style = MB_OK | (icon == MessageBoxIcon::Error ? MB_ICONERROR : 0);
    // The converted strings are temporaries that last until MessageBoxW returns, which is long
    // enough.
    MessageBoxW(host_.window, WideFromUtf8(text).c_str(), WideFromUtf8(caption).c_str(), style);
}

bool WindowsPlatform::CreateWindow(const WindowTemplate& layout) {
    if (OpenWin32Window(host_, HeaderText, TemplateWidthPixels(layout),
                        TemplateHeightPixels(layout), options_.scale)) {
        return true;
    }
    // This is the thread's last error code, so a system call added between the failure and this
    // line could replace it.
    WriteError("cannot open the window: error " + std::to_string(GetLastError()));
    return false;
}

void WindowsPlatform::SetBigIcon(uint32_t iconId) {
    SetWin32WindowIcon(host_, iconId);
}

void WindowsPlatform::SetTitle(const std::string& title) {
    SetWin32WindowTitle(host_, title.c_str());
}

void WindowsPlatform::ShowWindow() {
    ShowWin32Window(host_);
}

uint32_t WindowsPlatform::SetTimer(uint32_t event, uint32_t period) {
    return SetWin32Timer(host_, event, period);
}

void WindowsPlatform::KillTimer(uint32_t timerId) {
    KillWin32Timer(host_, timerId);
}

void WindowsPlatform::Invalidate() {
    InvalidateWin32Window(host_);
}

void WindowsPlatform::Present(const Canvas& canvas) {
    PresentWin32Canvas(host_, canvas);
}

void WindowsPlatform::RunMessageLoop(HostEvents& events) {
    RunWin32Loop(host_, events);
}

// The result is dropped: this only ends the loop, and RunViewer takes its result from
// RunViewerWindow.
void WindowsPlatform::EndDialog(int32_t) {
    EndWin32Loop(host_);
}

uintptr_t WindowsPlatform::InstanceHandle() {
    // The address of the program's own resource object serves as the handle; it is not a Win32
    // module handle and must not be passed to the system as one.
    return reinterpret_cast<uintptr_t>(&ProgramResources());
}

uint32_t WindowsPlatform::PlayModule(uintptr_t source, uintptr_t parameter, uint32_t flags) {
    return qor::PlayModule(source, parameter, flags);
}

bool WindowsPlatform::PlayModuleFile(const char* path, std::string& reason) {
    return PlayMusicFile(path, reason);
}

void WindowsPlatform::SetMusicMuted(bool muted) {
    qor::SetMusicMuted(muted);
}

bool WindowsPlatform::TakeHandedFile(std::string& path) {
    // Oldest first, one for each call; path is left untouched when the queue is empty.
    if (host_.handedFiles.empty()) return false;
    path = host_.handedFiles.front();
    host_.handedFiles.pop_front();
    return true;
}

void WindowsPlatform::RaiseWindow() {
    RaiseWin32Window(host_);
}

// Beside the program, as its folder is laid out when copied whole.
std::string WindowsPlatform::InstalledSample() {
    const std::filesystem::path sample = ProgramFolder() / SampleName;
    std::error_code error;
    // A missing or unreadable file gives an empty string, not an exception.
    return std::filesystem::is_regular_file(sample, error) ? Utf8FromWide(sample.wstring())
                                                           : std::string();
}

bool WindowsPlatform::WritePicture(const std::string& path, const Canvas& picture,
                                   std::string& reason) {
    return WritePngPicture(path, picture, reason);
}

bool WindowsPlatform::SetClipboardText(const std::string& text) {
    return SetWindowsClipboardText(host_.window, text);
}

bool WindowsPlatform::OpenAddress(const std::string& address) {
    // The returned handle is really a number: 2, file not found, counts as failure, 33 as success.
    const auto result = reinterpret_cast<intptr_t>(ShellExecuteW(
        host_.window, L"open", WideFromUtf8(address).c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    return result > 32;  // ShellExecute's success
}

void WindowsPlatform::SetClickTest(std::function<bool(int32_t, int32_t)> test) {
    host_.clickTest = std::move(test);
}

// The common file dialog is modal; the file chosen comes to the window after it has closed.
bool WindowsPlatform::StartFileChooser() {
    // The zero fill matters: an empty first character tells the dialog that no name is preset.
    std::wstring name(32768, L'\0');
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = host_.window;
    // Label and pattern alternate, each ended by a zero; the literal's own final zero makes the
    // double zero that ends the list.
    dialog.lpstrFilter = L"Text files (*.nfo, *.txt, *.diz)\0*.nfo;*.txt;*.diz\0All files\0*.*\0";
    dialog.lpstrFile = name.data();
    dialog.nMaxFile = static_cast<DWORD>(name.size());
    dialog.lpstrTitle = FileChooserTitle;
    // The last flag asks for the current folder to be kept, since FullName resolves relative names
    // against it.
    dialog.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
    if (GetOpenFileNameW(&dialog)) {
        // Cuts the buffer at the first zero; otherwise the name would carry thousands of trailing
        // zeros.
        name.resize(wcslen(name.c_str()));
        QueueWin32HandedFile(host_, Utf8FromWide(name));
    }
    // True after a cancel as well, so it does not tell whether a file was chosen; only the queue
    // does.
    return true;
}

}  // namespace qor
