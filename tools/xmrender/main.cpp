// xmrender: module information, a tick trace of the sequencer, or a render to WAV, FLAC or
// raw PCM.
#include <cstdio>
#include <string>

#include "tools/xmrender/arguments.h"
#include "tools/xmrender/modes.h"
#include "tools/xmrender/stop_request.h"

int main(int argc, char** argv) {
    qor::Options options;
    std::string error;
    // A usage error goes to standard error with status 2, while help that was asked for goes to
    // standard output with status 0.
    if (!qor::ParseArguments(argc, argv, options, error)) {
        std::fprintf(stderr, "xmrender: %s\n%s", error.c_str(), qor::ShortUsage);
        return 2;
    }
    switch (options.mode) {
        case qor::Mode::Help:
            std::fputs(qor::FullHelp, stdout);
            return 0;
        case qor::Mode::Version:
            std::fputs(qor::VersionText, stdout);
            return 0;
        case qor::Mode::Info:
            return qor::PrintInfo(options.origin, options.json);
        case qor::Mode::Trace:
            return qor::PrintTrace(options.origin, options.ticks);
        case qor::Mode::Render:
            break;
    }
    // Comes before Render opens its output, so that a stop can be noticed between blocks and the
    // temporary file deleted. The other modes have returned by now and keep the signal handling
    // the process started with.
    qor::CatchStopSignals();
    qor::RenderRequest request;
    request.origin = options.origin;
    request.output = options.output;
    request.format = options.format;
    // When this is false the song's end decides the length, and the frames value plays no part in
    // it.
    request.exactLength = options.haveFrames;
    request.frames = options.frames;
    request.passes = options.loops;
    request.fadeFrames = options.fadeFrames;
    request.strict = options.strict;
    return qor::Render(request);
}
