// Runs a program with arguments and collects its exit code and output.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace qor {

struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};

inline std::string ReadAll(int descriptor) {
    std::string text;
    char buffer[65536];
    ssize_t got;
    while ((got = ::read(descriptor, buffer, sizeof buffer)) > 0) text.append(buffer, got);
    return text;
}

// In a forked child: standard output to `output`, standard error to the file errorPath,
// then the program.
[[noreturn]] inline void ExecProgramInChild(const std::string& program,
                                            const std::vector<std::string>& arguments, int output,
                                            const std::string& errorPath) {
    ::dup2(output, STDOUT_FILENO);
    const int error = ::open(errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(error, STDERR_FILENO);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
}

// Waits for the child and collects its exit code (-1 when a signal ended it) and the
// standard error it left in errorPath.
inline ProgramRun CollectProgram(pid_t child, const std::string& errorPath, std::string out) {
    ProgramRun run;
    run.out = std::move(out);
    int status = 0;
    ::waitpid(child, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream error(errorPath);
    run.err.assign(std::istreambuf_iterator<char>(error), {});
    std::filesystem::remove(errorPath);
    return run;
}

// Runs the program with the arguments; standard error goes to a file in folder so that a
// large standard output cannot block the child.
inline ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                             const std::filesystem::path& folder) {
    const std::string errorPath = (folder / "stderr.txt").string();
    int pipeEnds[2];
    EXPECT_EQ(::pipe(pipeEnds), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        ExecProgramInChild(program, arguments, pipeEnds[1], errorPath);
    }
    ::close(pipeEnds[1]);
    std::string out = ReadAll(pipeEnds[0]);
    ::close(pipeEnds[0]);
    return CollectProgram(child, errorPath, std::move(out));
}

// Runs the program with standard output opened on the file `output` (/dev/full...).
inline ProgramRun RunProgramTo(const std::string& program,
                               const std::vector<std::string>& arguments,
                               const std::filesystem::path& folder, const std::string& output) {
    const std::string errorPath = (folder / "stderr.txt").string();
    const pid_t child = ::fork();
    if (child == 0)
        ExecProgramInChild(program, arguments, ::open(output.c_str(), O_WRONLY), errorPath);
    return CollectProgram(child, errorPath, {});
}

// Runs the program with standard output a pipe whose reading end is closed.
inline ProgramRun RunProgramToClosedPipe(const std::string& program,
                                         const std::vector<std::string>& arguments,
                                         const std::filesystem::path& folder) {
    const std::string errorPath = (folder / "stderr.txt").string();
    int pipeEnds[2];
    EXPECT_EQ(::pipe(pipeEnds), 0);
    ::close(pipeEnds[0]);
    const pid_t child = ::fork();
    if (child == 0) ExecProgramInChild(program, arguments, pipeEnds[1], errorPath);
    ::close(pipeEnds[1]);
    return CollectProgram(child, errorPath, {});
}

}  // namespace qor
