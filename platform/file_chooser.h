// The desktop's own file chooser for opening a file: zenity or kdialog, whichever is
// installed, run as a program of its own while the window goes on.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace qor {

struct FileChooser {
    std::thread thread;
    std::atomic<pid_t> child{0};  // the chooser's process while it runs
    std::atomic<bool> open{false};
};

// The chooser programs in the order they are tried, as found on PATH; empty when none is.
std::string FindFileChooser();

// Starts the chooser titled title; chosen(path) is called on another thread when a file has
// been chosen (not when the chooser is cancelled). False when none is installed or one is
// already open.
bool StartFileChooser(FileChooser& chooser, const std::string& title,
                      std::function<void(const std::string&)> chosen);
// Closes a chooser that is still open and waits for its thread.
void StopFileChooser(FileChooser& chooser);

}  // namespace qor
