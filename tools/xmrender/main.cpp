// xmrender: module information, a tick trace of the sequencer, or a render to WAV, FLAC or
// raw PCM, of one module or of several into a folder.
#include <csignal>
#include <string>

#include "options/program_output.h"
#include "tools/xmrender/arguments.h"
#include "tools/xmrender/modes.h"
#include "tools/xmrender/stop_request.h"

namespace {

qor::RenderRequest RequestOf(const qor::Options& options) {
    qor::RenderRequest request;
    request.origin = options.origins.front();
    request.output = options.output;
    request.format = options.format;
    request.exactLength = options.haveFrames;
    request.frames = options.frames;
    request.passes = options.loops;
    request.fadeFrames = options.fadeFrames;
    request.strict = options.strict;
    request.sound = {options.rate,           options.samples,    options.gainDb,
                     options.mono,           options.separation, options.mutedChannels,
                     options.listedChannels, options.haveStart,  options.startFrame,
                     options.startOrder};
    return request;
}

}  // namespace

int main(int argc, char** argv) {
    qor::ReportClosedPipes();
    // A file size limit reached fails the write (EFBIG) and is reported like a full disk,
    // with what was being written removed, instead of ending the process at once (Windows
    // has no such signal).
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    qor::Options options;
    std::string error;
    if (!qor::ParseArguments(argc, argv, options, error))
        return qor::ReportUsageFault("xmrender", error, qor::ShortUsage);
    switch (options.mode) {
        case qor::Mode::Help:
            return qor::WriteStandardOutput("xmrender", qor::FullHelp);
        case qor::Mode::Version:
            return qor::WriteStandardOutput("xmrender", qor::XmrenderVersion);
        case qor::Mode::Info:
            return qor::PrintInfo(options.origins.front(), options.json);
        case qor::Mode::Trace:
            return qor::PrintTrace(options.origins.front(), options.ticks);
        case qor::Mode::Render:
            break;
    }
    qor::CatchStopSignals();
    const qor::RenderRequest request = RequestOf(options);
    if (!options.outDir.empty())
        return qor::RenderBatch(request, options.origins, options.outDir, options.jobs);
    return qor::Render(request);
}
