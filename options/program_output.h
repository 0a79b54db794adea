// What the programs print about their command line, in one style: a fault named after the
// program's name with the short usage below it (exit 2), and texts for standard output
// (help, version, reports) whose write failures are reported, not ignored.
#pragma once

#include <string>
#include <string_view>

#include "options/option_reader.h"

namespace qor {

// The exit code of a wrong command line.
constexpr int UsageFaultExit = 2;

// "unknown option: --x", "--x: needs a value", "--x: takes no value", "--x: ambiguous, may
// be --xa, --xb".
std::string DescribeOptionFault(const OptionEvent& event);

// "program: message" and the usage on standard error; gives UsageFaultExit.
int ReportUsageFault(std::string_view program, const std::string& message, std::string_view usage);

// Writes the text to standard output and flushes it: 0, or 1 after one line on standard
// error ("program: standard output: No space left on device") when it could not be written,
// a closed pipe included.
int WriteStandardOutput(std::string_view program, std::string_view text);

// Makes a closed pipe on standard output a write failure (EPIPE) instead of a silent end
// by SIGPIPE, so that it is reported like any other.
void ReportClosedPipes();

}  // namespace qor
