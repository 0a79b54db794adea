// The command-line readers of xmrender, xmplay and the viewer: any arguments (the input's
// bytes cut at zero bytes, at most 24 of them) are read without a fault, read the same a
// second time (the system's reader starts afresh), and give either a fault with a message or
// a command whose record holds what it needs.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/xmplay/arguments.h"
#include "tools/xmrender/arguments.h"
#include "viewer/command_line.h"

namespace {

// The count includes the "program" entry that Arguments puts first, so the input's own bytes
// supply at most 23 arguments.
constexpr size_t ArgumentLimit = 24;

// Aborting is what turns a broken rule into a finding; since it never returns, the checks after a
// call can rely on the condition having held.
[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "argument readers: %s\n", what);
    std::abort();
}

// Cuts the bytes at each zero, keeping empty pieces: the bytes a, 0, 0, b give "program", "a", ""
// and "b". Empty input still gives "program" and one empty argument, so the readers see at least
// two entries.
std::vector<std::string> Arguments(const uint8_t* data, size_t size) {
    std::vector<std::string> arguments{"program"};
    std::string current;
    for (size_t i = 0; i < size && arguments.size() < ArgumentLimit; ++i) {
        if (data[i] == 0) {
            arguments.push_back(current);
            current.clear();
        } else {
            current += static_cast<char>(data[i]);
        }
    }
    // The piece after the last zero byte has no terminator to push it, so it is added here, even
    // when empty. If the loop stopped at the limit, it had just pushed and cleared the current
    // piece, and the remaining input is dropped.
    if (arguments.size() < ArgumentLimit) arguments.push_back(current);
    return arguments;
}

// xmrender's record, as one text to compare two readings by.
std::string Describe(bool read, const qor::Options& options, const std::string& error) {
    // The message is part of the text, so two faults with different messages also count as
    // different readings.
    std::string text = read ? "read " : "fault " + error;
    text += std::to_string(static_cast<int>(options.mode)) + " " + options.output + " " +
            options.outDir + " " + std::to_string(options.frames) + " " +
            std::to_string(options.loops) + " " + std::to_string(options.rate) + " " +
            std::to_string(options.mutedChannels) + " " + std::to_string(options.origins.size());
    for (const qor::ModuleOrigin& origin : options.origins) text += " " + origin.Name();
    return text;
}

void CheckXmrender(const std::vector<const char*>& argv) {
    const int argc = static_cast<int>(argv.size());
    std::string texts[2];
    // Options and error are new in each round, so a difference between the two texts can only come
    // from state kept outside them.
    for (std::string& text : texts) {
        qor::Options options;
        std::string error;
        const bool read = qor::ParseArguments(argc, argv.data(), options, error);
        if (!read && error.empty()) Fail("xmrender: a fault without a message");
        // Help and version commands need no module or output, so they are exempt from the rules
        // below.
        if (read && options.mode != qor::Mode::Help && options.mode != qor::Mode::Version) {
            if (options.origins.empty()) Fail("xmrender: a command without a module");
            if (options.mode == qor::Mode::Render && options.output.empty() &&
                options.outDir.empty())
                Fail("xmrender: a render without an output");
            if (options.rate < 8000 || options.rate > 192000) Fail("xmrender: a rate out of range");
            // A frame count of 0 is wrong only when a length was given; without haveFrames the
            // field is not checked.
            if (options.haveFrames && options.frames == 0) Fail("xmrender: a zero length");
        }
        text = Describe(read, options, error);
    }
    if (texts[0] != texts[1]) Fail("xmrender: two readings differ");
}

void CheckXmplay(const std::vector<const char*>& argv) {
    const int argc = static_cast<int>(argv.size());
    const qor::XmplayArguments first = qor::ReadXmplayArguments(argc, argv.data());
    const qor::XmplayArguments second = qor::ReadXmplayArguments(argc, argv.data());
    // Each reading returns its own record, so the fields are compared directly, without a text as
    // for xmrender.
    if (first.command != second.command || first.files != second.files ||
        first.passes != second.passes || first.error != second.error)
        Fail("xmplay: two readings differ");
    if (first.command == qor::XmplayCommand::Error && first.error.empty())
        Fail("xmplay: a fault without a message");
    if (first.command == qor::XmplayCommand::Play) {
        if (first.files.empty()) Fail("xmplay: play without a file");
        for (const std::string& file : first.files)
            if (file.empty()) Fail("xmplay: an empty file name taken");
    }
}

void CheckViewer(const std::vector<const char*>& argv) {
    const int argc = static_cast<int>(argv.size());
    const qor::CommandLine first = qor::ParseCommandLine(argc, argv.data());
    const qor::CommandLine second = qor::ParseCommandLine(argc, argv.data());
    if (first.kind != second.kind || first.error != second.error ||
        first.options.textPath != second.options.textPath ||
        first.options.musicPath != second.options.musicPath ||
        first.options.scale != second.options.scale)
        Fail("viewer: two readings differ");
    // Both sides are booleans, and equality is the failure: an Invalid command with an empty
    // message gives true and true, any other kind with a message gives false and false.
    if ((first.kind == qor::CommandKind::Invalid) == first.error.empty())
        Fail("viewer: a fault without a message, or a message without a fault");
    // A scale of 0 passes without the range check; any other value must lie between the two
    // limits, both included.
    if (first.kind == qor::CommandKind::Run && first.options.scale != 0 &&
        (first.options.scale < qor::SmallestScale || first.options.scale > qor::LargestScale))
        Fail("viewer: a scale out of range");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::string> arguments = Arguments(data, size);
    std::vector<const char*> argv;
    // These pointers borrow from the strings in arguments, which must stay unchanged until the
    // last check returns. No null pointer follows the last one, so argc alone marks the end.
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    CheckXmrender(argv);
    CheckXmplay(argv);
    CheckViewer(argv);
    return 0;
}
