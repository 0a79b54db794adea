/*
 * Runs an external file dialog and passes on the name it prints. StartFileChooser finds the
 * program, spawns it with its output in a pipe and starts a thread, in which RunChooser reads the
 * pipe to its end, reaps the process and calls the callback. The FileChooser is shared between the
 * caller and that thread through its atomic members, and must stay in place until the thread has
 * been joined.
 */
#include "platform/file_chooser.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string_view>
#include <vector>

extern char** environ;

namespace qor {
namespace {

constexpr const char* Choosers[] = {"zenity", "kdialog"};

bool IsProgram(const std::string& path) {
    return access(path.c_str(), X_OK) == 0;
}

std::vector<std::string> ChooserArguments(const std::string& program, const std::string& title) {
    // The file name alone decides the arguments. Without a slash, find_last_of gives npos, and
    // npos + 1 is 0, which keeps the whole string.
    const std::string_view name = std::string_view(program).substr(program.find_last_of('/') + 1);
    if (name == "zenity") return {program, "--file-selection", "--title=" + title};
    return {program, "--title", title, "--getopenfilename", "."};
}

// Starts program with arguments, its output into the pipe's writing end; the process id, or
// 0 when it cannot be started.
pid_t Spawn(const std::vector<std::string>& arguments, int output) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    // The program is given as a path, so PATH is not searched again. Failure is reported by a
    // nonzero result.
    const int failed = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return failed == 0 ? child : 0;
}

// Reads the chooser's output to its end: the chosen file's name and a line feed.
std::string ReadAll(int input) {
    std::string text;
    char buffer[512];
    for (;;) {
        const ssize_t got = read(input, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return text;
        text.append(buffer, static_cast<size_t>(got));
    }
}

void RunChooser(FileChooser& chooser, pid_t child, int input,
                const std::function<void(const std::string&)>& chosen) {
    std::string path = ReadAll(input);
    close(input);
    int status = 0;
    // Reaps the process so that no zombie stays behind; a signal only interrupts the wait.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    chooser.child = 0;
    while (!path.empty() && (path.back() == '\n' || path.back() == '\r')) path.pop_back();
    // Only a normal exit with status 0 and a name counts as a choice. The callback runs while open
    // is still true, so no second chooser can start during it.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && !path.empty()) chosen(path);
    chooser.open = false;
}

}  // namespace

std::string FindFileChooser() {
    const char* path = std::getenv("PATH");
    const std::string folders = path != nullptr ? path : "/usr/bin:/bin";
    for (const char* program : Choosers) {
        // An empty entry stands for the current folder, also at the end: in "/bin:" the second
        // round has start 5, equal to the size, and looks in ".". After that start is 6 and the
        // loop ends.
        for (size_t start = 0; start <= folders.size();) {
            size_t end = folders.find(':', start);
            if (end == std::string::npos) end = folders.size();
            const std::string folder = folders.substr(start, end - start);
            const std::string candidate = (folder.empty() ? "." : folder) + "/" + program;
            if (IsProgram(candidate)) return candidate;
            start = end + 1;
        }
    }
    return {};
}

bool StartFileChooser(FileChooser& chooser, const std::string& title,
                      std::function<void(const std::string&)> chosen) {
    // A chooser that is already open counts as success, but the new callback is not kept.
    if (chooser.open) return true;
    const std::string program = FindFileChooser();
    if (program.empty()) return false;
    int pipe[2];
    // Close-on-exec keeps the pipe's own descriptors out of the chooser, which gets only the copy
    // made as its standard output.
    if (pipe2(pipe, O_CLOEXEC) != 0) return false;
    const pid_t child = Spawn(ChooserArguments(program, title), pipe[1]);
    // While this process held a writing end, the reader would never see the end of the output.
    close(pipe[1]);
    if (child == 0) {
        close(pipe[0]);
        return false;
    }
    // A finished thread stays joinable until joined, and assigning over a joinable std::thread
    // ends the program.
    if (chooser.thread.joinable()) chooser.thread.join();
    // Both are set before the thread starts, because the thread clears them and could otherwise be
    // overwritten.
    chooser.open = true;
    chooser.child = child;
    chooser.thread = std::thread([&chooser, child, input = pipe[0], chosen = std::move(chosen)] {
        RunChooser(chooser, child, input, chosen);
    });
    return true;
}

// Ending the chooser closes its end of the pipe, which lets the thread run to its end. A process
// killed by the signal has not exited normally, so the callback is not called for it.
void StopFileChooser(FileChooser& chooser) {
    const pid_t child = chooser.child;
    if (child > 0) kill(child, SIGTERM);
    if (chooser.thread.joinable()) chooser.thread.join();
}

}  // namespace qor
