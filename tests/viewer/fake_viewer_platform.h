// A stand-in for the viewer's system services: it serves the text file from memory, keeps
// the last presented picture and writes down every call in order (the lines for the standard
// error stream apart).
#pragma once

#include <cerrno>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "viewer/viewer_platform.h"

namespace qor::testing {

constexpr uintptr_t FakeInstanceHandle = 0x5A5A;

class FakeViewerPlatform final : public ViewerPlatform {
public:
    bool textExists = true;
    int openError = ENOENT;  // why a file that is not served cannot be opened
    std::vector<uint8_t> text;
    // When not empty, the files there are by name: only these open, text and textExists
    // are not used.
    std::map<std::string, std::vector<uint8_t>> files;
    // The module files that load; any other is refused as "not an XM module".
    std::set<std::string> modules;
    bool windowCreatable = true;
    uint32_t playResult = 0;
    uint32_t timerIdentifier = 10;
    // What the event loop delivers before it returns.
    std::function<void(HostEvents&)> loop;
    // Files handed over by later starts, taken from the front.
    std::vector<std::string> handed;
    std::string sample;    // the installed sample; empty for none
    bool chooser = false;  // a file chooser can be started
    std::string clipboard;
    std::function<bool(int32_t, int32_t)> clickTest;
    std::map<std::string, Canvas> pictures;  // written by WritePicture
    bool picturesWritable = true;

    std::vector<std::string> calls;
    std::vector<std::string> errors;  // the lines for the standard error stream
    Canvas presented;
    int paintRequests = 0;
    bool dialogEnded = false;
    uint32_t lastTimerPeriod = 0;

    bool OpenText(const char* name, NfoFile& file) override {
        calls.push_back(std::string("OpenText ") + name);
        const std::vector<uint8_t>* served = &text;
        if (!files.empty()) {
            const auto found = files.find(name);
            served = found != files.end() ? &found->second : nullptr;
        } else if (!textExists) {
            served = nullptr;
        }
        if (served == nullptr) {
            file.openError = openError;
            return false;
        }
        file = {.descriptor = 3,
                .view = served->empty() ? nullptr : served->data(),
                .size = served->size()};
        return true;
    }
    void UnmapText(NfoFile& file) override {
        calls.push_back("UnmapText");
        file.view = nullptr;
        file.size = 0;
    }
    void CloseText(NfoFile& file) override {
        calls.push_back("CloseText");
        file.descriptor = -1;
    }
    void WriteError(const std::string& line) override { errors.push_back(line); }
    std::string CurrentFolder() override { return "/home/someone/nfo"; }
    void ShowMessage(MessageBoxIcon icon, const char* message, const char* caption) override {
        const char* kind = icon == MessageBoxIcon::Error ? "error" : "information";
        calls.push_back(std::string("ShowMessage ") + kind + " [" + message + "] [" + caption +
                        "]");
    }
    bool CreateWindow(const WindowTemplate& layout) override {
        calls.push_back("CreateWindow " + std::to_string(TemplateWidthPixels(layout)) + "x" +
                        std::to_string(TemplateHeightPixels(layout)));
        return windowCreatable;
    }
    void SetBigIcon(uint32_t iconId) override {
        calls.push_back("SetBigIcon " + std::to_string(iconId));
    }
    void SetTitle(const std::string& title) override { calls.push_back("SetTitle " + title); }
    void ShowWindow() override { calls.push_back("ShowWindow"); }
    uint32_t SetTimer(uint32_t event, uint32_t period) override {
        calls.push_back("SetTimer " + std::to_string(event) + " " + std::to_string(period));
        lastTimerPeriod = period;
        return timerIdentifier;
    }
    void KillTimer(uint32_t timerId) override {
        calls.push_back("KillTimer " + std::to_string(timerId));
    }
    void Invalidate() override { ++paintRequests; }
    void Present(const Canvas& canvas) override { presented = canvas; }
    void RunMessageLoop(HostEvents& events) override {
        calls.push_back("RunMessageLoop");
        if (loop) loop(events);
    }
    void EndDialog(int32_t result) override {
        calls.push_back("EndDialog " + std::to_string(result));
        dialogEnded = true;
    }
    uintptr_t InstanceHandle() override { return FakeInstanceHandle; }
    uint32_t PlayModule(uintptr_t source, uintptr_t parameter, uint32_t flags) override {
        calls.push_back("PlayModule " + std::to_string(source) + " " + std::to_string(parameter) +
                        " " + std::to_string(flags));
        return source == 0 ? 0 : playResult;
    }
    bool PlayModuleFile(const char* path, std::string& reason) override {
        calls.push_back(std::string("PlayModuleFile ") + path);
        if (modules.count(path) != 0) return true;
        reason = "not an XM module";
        return false;
    }
    void SetMusicMuted(bool muted) override {
        calls.push_back("SetMusicMuted " + std::to_string(muted));
    }
    bool TakeHandedFile(std::string& path) override {
        if (handed.empty()) return false;
        path = handed.front();
        handed.erase(handed.begin());
        return true;
    }
    void RaiseWindow() override { calls.push_back("RaiseWindow"); }
    std::string InstalledSample() override { return sample; }
    bool WritePicture(const std::string& path, const Canvas& picture,
                      std::string& reason) override {
        calls.push_back("WritePicture " + path);
        pictures[path] = picture;
        if (!picturesWritable) reason = "Read-only file system";
        return picturesWritable;
    }
    bool OpenAddress(const std::string& address) override {
        calls.push_back("OpenAddress " + address);
        return true;
    }
    void SetClickTest(std::function<bool(int32_t, int32_t)> test) override {
        clickTest = std::move(test);
    }
    bool SetClipboardText(const std::string& text) override {
        clipboard = text;
        return true;
    }
    bool StartFileChooser() override {
        calls.push_back("StartFileChooser");
        return chooser;
    }
};

}  // namespace qor::testing
