/*
 * Turns a command line into a series of OptionEvents. The constructor translates the specs into
 * getopt_long's tables; each Next call then asks getopt_long for one item and maps its code back
 * to a spec, until the options end and the remaining arguments are handed out as operands from
 * rest_. Faults go through Fault, which sets ended_, so that later calls report the end. The scan
 * position lives in getopt_long's globals, so one reader must be finished before another is
 * constructed.
 */
#include "options/option_reader.h"

#include <string_view>

namespace qor {

namespace {

// getopt_long's codes beside an option's id: an operand (optstring starting with '-'), a
// missing value (':' after it), anything else wrong.
constexpr int OperandCode = 1;
constexpr int MissingCode = ':';
constexpr int FaultCode = '?';

}  // namespace

// The specs' names are kept as pointers, not copied, so they must outlive the reader.
OptionReader::OptionReader(int argc, const char* const* argv, std::vector<OptionSpec> specs)
    : arguments_(argv, argv + argc), specs_(std::move(specs)) {
    // These pointers lead into the strings of arguments_, which must therefore not be resized or
    // changed afterwards.
    for (std::string& argument : arguments_) pointers_.push_back(argument.data());
    pointers_.push_back(nullptr);
    // The two prefix characters must stay in front. A valued option o and a plain option h after
    // them give "-:o:h".
    shortOptions_ = "-:";
    for (const OptionSpec& spec : specs_) {
        if (spec.name != nullptr)
            longOptions_.push_back(
                {spec.name, spec.takesValue ? required_argument : no_argument, nullptr, spec.id});
        if (spec.shortName != 0) {
            shortOptions_ += spec.shortName;
            if (spec.takesValue) shortOptions_ += ':';
        }
    }
    // getopt_long finds the end of the table by this all-zero entry.
    longOptions_.push_back({nullptr, 0, nullptr, 0});
    optind = 0;  // a fresh scan of the new arguments
    opterr = 0;  // the faults are worded by the program
}

OptionEvent OptionReader::Next() {
    OptionEvent event;
    const int argc = static_cast<int>(arguments_.size());
    if (ended_ || (rest_ >= 0 && rest_ >= argc)) return event;
    if (rest_ < 0) {
        const int code = ::getopt_long(argc, pointers_.data(), shortOptions_.c_str(),
                                       longOptions_.data(), nullptr);
        if (code == -1) {
            // optind is at least 1 here and already past a "--", so rest_ turns non-negative and
            // the repeated call goes straight to the operands or the end.
            rest_ = optind;
            return Next();
        }
        if (code == OperandCode) {
            event.id = OperandId;
            event.value = optarg;
            event.written = optarg;
            return event;
        }
        const std::string written = optind >= 1 && optind - 1 < argc ? pointers_[optind - 1] : "";
        if (code == MissingCode) {
            // optopt holds the short option's character or the long option's id, and FindById
            // accepts both. The name found this way is the full one: a typed "--lo" can be
            // reported as "--loops".
            const OptionSpec* spec = FindById(optopt);
            event = Fault(OptionFault::MissingValue, written);
            if (spec != nullptr) event.name = NameOf(*spec);
            return event;
        }
        if (code == FaultCode) {
            // The unknown character is in optopt, so "-abx" with a and b known as plain options is
            // reported as "-x".
            if (!std::string_view(written).starts_with("--"))
                return Fault(OptionFault::Unknown, std::string("-") + static_cast<char>(optopt));
            return Fault(OptionFault::Unknown, written);
        }
        const OptionSpec* spec = FindById(code);
        if (spec == nullptr) return Fault(OptionFault::Unknown, written);
        event.id = spec->id;
        event.name = NameOf(*spec);
        event.spelled = event.name;
        event.written = written;
        if (spec->takesValue) event.value = optarg != nullptr ? optarg : "";
        return event;
    }
    event.id = OperandId;
    event.value = arguments_[rest_++];
    event.written = event.value;
    return event;
}

// Names the fault; for a long option written out, finds whether it was unknown, an
// ambiguous abbreviation or given a value it does not take.
OptionEvent OptionReader::Fault(OptionFault fault, const std::string& written) {
    ended_ = true;
    OptionEvent event;
    event.fault = fault;
    // For "--help=1" written keeps everything while spelled becomes "--help"; without '=' substr
    // takes the whole argument.
    event.written = written;
    const size_t equals = written.find('=');
    event.spelled = written.substr(0, equals);
    event.name = event.spelled;
    if (fault != OptionFault::Unknown || !event.spelled.starts_with("--")) return event;
    const std::string_view typed = std::string_view(event.spelled).substr(2);
    std::vector<const OptionSpec*> matches;
    for (const OptionSpec& spec : specs_) {
        if (spec.name == nullptr) continue;
        const std::string_view name = spec.name;
        if (name == typed) {
            // An exact name replaces the prefix matches gathered so far: "--loop" means loop even
            // when loops exists too.
            matches = {&spec};
            break;
        }
        if (name.starts_with(typed)) matches.push_back(&spec);
    }
    // getopt_long gives the same code for unknown, ambiguous and unexpected-value faults, so the
    // number of matches tells them apart. With none, the fault stays Unknown.
    if (matches.size() > 1) {
        event.fault = OptionFault::Ambiguous;
        for (const OptionSpec* spec : matches) {
            if (!event.candidates.empty()) event.candidates += ", ";
            event.candidates += NameOf(*spec);
        }
    } else if (matches.size() == 1 && equals != std::string::npos && !matches[0]->takesValue) {
        event.fault = OptionFault::UnexpectedValue;
        event.name = NameOf(*matches[0]);
    }
    return event;
}

std::string OptionReader::NameOf(const OptionSpec& spec) const {
    if (spec.name != nullptr) return std::string("--") + spec.name;
    return std::string("-") + spec.shortName;
}

const OptionSpec* OptionReader::FindById(int id) const {
    // Ids of 256 or more cannot equal a short name's character, so one number can be compared with
    // both.
    for (const OptionSpec& spec : specs_)
        if (spec.id == id || (spec.shortName != 0 && spec.shortName == id)) return &spec;
    return nullptr;
}

}  // namespace qor
