// The command lines of the programs, read by the system's getopt_long: long options with
// their value as the next argument or after '=' (--loops=2), unambiguous abbreviations of
// them, "--" to end the options, operands anywhere. Each program keeps its own wording for
// the faults; this layer tells it which fault it met and where.
#pragma once

#include <getopt.h>

#include <string>
#include <vector>

namespace qor {

struct OptionSpec {
    const char* name;  // the long name without "--", or null for a short option only
    char shortName;    // 0 for none
    bool takesValue;
    int id;  // what Next gives for it; 256 or more, apart from every short name
};

enum class OptionFault {
    None,
    Unknown,         // no such option
    Ambiguous,       // an abbreviation of several
    MissingValue,    // the option needs a value and the arguments ended
    UnexpectedValue  // --name=value for an option that takes none
};

// The id of an operand: an argument that is not an option (its text in value).
constexpr int OperandId = 1;

// One option or operand met, or the end of the arguments, or a fault.
struct OptionEvent {
    int id = 0;  // the option's id or OperandId; 0 at the end or on a fault
    OptionFault fault = OptionFault::None;
    std::string written;     // the whole argument as written: "--loops=2"
    std::string spelled;     // the option as written without its value: "-o", "--lo"
    std::string name;        // the option as the program calls it: "-o", "--loops" (whole)
    std::string value;       // the value, for an option that takes one
    std::string candidates;  // for Ambiguous: the options it may mean, "--loop, --loops"
};

class OptionReader {
public:
    // The arguments are copied; argv[0] is the program's name and is not read.
    OptionReader(int argc, const char* const* argv, std::vector<OptionSpec> specs);

    // The next option or operand in the order given; id 0 at the end.
    OptionEvent Next();

private:
    OptionEvent Fault(OptionFault fault, const std::string& written);
    std::string NameOf(const OptionSpec& spec) const;
    const OptionSpec* FindById(int id) const;

    std::vector<std::string> arguments_;
    std::vector<char*> pointers_;
    std::vector<OptionSpec> specs_;
    std::vector<::option> longOptions_;
    std::string shortOptions_;
    int rest_ = -1;  // after "--": the next operand; -1 before
    bool ended_ = false;
};

}  // namespace qor
