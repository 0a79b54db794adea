// The shared command-line layer: options and operands in the order given, values after '='
// or in the next argument, abbreviations, "--", and each fault named with what was written.
#include "options/option_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "options/program_output.h"

namespace qor {
namespace {

enum { Loop = 256, Loops, Format, Output, Json };

const std::vector<OptionSpec> Specs = {{"loop", 0, false, Loop},
                                       {"loops", 0, true, Loops},
                                       {"format", 0, true, Format},
                                       {nullptr, 'o', true, Output},
                                       {"json", 'j', false, Json}};

// Every event up to the end, one line each: "--loops=2", "operand a", "fault ...".
std::vector<std::string> Events(std::vector<const char*> arguments) {
    arguments.insert(arguments.begin(), "program");
    OptionReader reader(static_cast<int>(arguments.size()), arguments.data(), Specs);
    std::vector<std::string> lines;
    for (;;) {
        const OptionEvent event = reader.Next();
        if (event.fault != OptionFault::None) {
            lines.push_back("fault " + DescribeOptionFault(event));
            break;
        }
        if (event.id == 0) break;
        lines.push_back(event.id == OperandId ? "operand " + event.value
                                              : event.name + "=" + event.value);
    }
    return lines;
}

TEST(OptionReader, OptionsAndOperandsComeInTheOrderGiven) {
    using Lines = std::vector<std::string>;
    struct Case {
        std::vector<const char*> arguments;
        Lines events;
    };
    const Case cases[] = {
        {{}, {}},
        {{"a", "--loop", "b"}, {"operand a", "--loop=", "operand b"}},
        {{"--loops", "2", "--loops=3"}, {"--loops=2", "--loops=3"}},
        {{"--loops", "-1"}, {"--loops=-1"}},
        {{"--lo=2"}, {"fault --lo: ambiguous, may be --loop, --loops"}},
        {{"--loop"}, {"--loop="}},  // an exact name wins over a longer one
        {{"--loopsx"}, {"fault unknown option: --loopsx"}},
        {{"--fo", "wav"}, {"--format=wav"}},
        {{"--format="}, {"--format="}},
        {{"-oout.wav", "-o", "-"}, {"-o=out.wav", "-o=-"}},
        {{"-jo", "x"}, {"--json=", "-o=x"}},
        {{"-", "--", "--loop", "-o"}, {"operand -", "operand --loop", "operand -o"}},
        {{"--json=1"}, {"fault --json: takes no value"}},
        {{"--loops"}, {"fault --loops: needs a value"}},
        {{"a", "-o"}, {"operand a", "fault -o: needs a value"}},
        {{"-x", "a"}, {"fault unknown option: -x"}},
        {{"--", ""}, {"operand "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.empty() ? "(none)" : c.arguments.front());
        EXPECT_EQ(Events(c.arguments), c.events);
        // A second reader of the same arguments reads them afresh.
        EXPECT_EQ(Events(c.arguments), c.events);
    }
}

TEST(OptionReader, AFaultKeepsWhatWasWritten) {
    std::vector<const char*> arguments = {"program", "--nothing=at-all"};
    OptionReader reader(2, arguments.data(), Specs);
    const OptionEvent event = reader.Next();
    EXPECT_EQ(event.fault, OptionFault::Unknown);
    EXPECT_EQ(event.written, "--nothing=at-all");
    EXPECT_EQ(event.spelled, "--nothing");
    EXPECT_EQ(reader.Next().id, 0);
}

}  // namespace
}  // namespace qor
