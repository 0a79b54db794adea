/*
 * Words the faults that OptionReader reports and prints them, and writes normal output with its
 * failures checked. ReportClosedPipes has to run before WriteStandardOutput, or a closed pipe ends
 * the process before the error can be reported.
 */
#include "options/program_output.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace qor {

std::string DescribeOptionFault(const OptionEvent& event) {
    switch (event.fault) {
        case OptionFault::MissingValue:
            return event.name + ": needs a value";
        case OptionFault::UnexpectedValue:
            return event.name + ": takes no value";
        case OptionFault::Ambiguous:
            return event.spelled + ": ambiguous, may be " + event.candidates;
        case OptionFault::Unknown:
        case OptionFault::None:
            break;
    }
    return "unknown option: " + event.spelled;
}

int ReportUsageFault(std::string_view program, const std::string& message, std::string_view usage) {
    std::fprintf(stderr, "%.*s: %s\n%.*s", static_cast<int>(program.size()), program.data(),
                 message.c_str(), static_cast<int>(usage.size()), usage.data());
    return UsageFaultExit;
}

int WriteStandardOutput(std::string_view program, std::string_view text) {
    // Cleared so that an error left by an earlier call is not reported as this one's.
    errno = 0;
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    // fwrite may only have filled the buffer; a full disk can first show when fflush hands the
    // bytes to the system.
    if (written && std::fflush(stdout) == 0) return 0;
    // A failure that left errno at 0 is described as a general I/O error.
    const int fault = errno != 0 ? errno : EIO;
    std::clearerr(stdout);
    std::fprintf(stderr, "%.*s: standard output: %s\n", static_cast<int>(program.size()),
                 program.data(), std::strerror(fault));
    return 1;
}

// Windows has no SIGPIPE: there a write to a closed pipe always fails with an error.
void ReportClosedPipes() {
#ifdef SIGPIPE
    std::signal(SIGPIPE, SIG_IGN);
#endif
}

}  // namespace qor
