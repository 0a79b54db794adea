// xmplay's status line from any values and any title (a file's name may hold any bytes):
// valid UTF-8, never wider than the terminal leaves room for (width - 1 columns, one a
// character), and never a control character (C0, DEL, C1) that would move the cursor.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/utf8_check.h"
#include "tools/xmplay/status_line.h"

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    qor::StatusView view;
    const int width = input.ConsumeIntegralInRange<int>(-2, 400);
    view.fileNumber = input.ConsumeIntegral<int>();
    view.fileCount = input.ConsumeIntegral<int>();
    view.passFrame = input.ConsumeIntegral<uint64_t>();
    view.passFrames = input.ConsumeIntegral<uint64_t>();
    view.passes = input.ConsumeIntegral<uint32_t>();
    view.passesEnded = input.ConsumeIntegral<uint32_t>();
    view.order = input.ConsumeIntegral<int>();
    view.orderCount = input.ConsumeIntegral<int>();
    view.row = input.ConsumeIntegral<int>();
    view.speed = input.ConsumeIntegral<int>();
    view.bpm = input.ConsumeIntegral<int>();
    view.voices = input.ConsumeIntegral<int>();
    view.paused = input.ConsumeBool();
    view.muted = input.ConsumeBool();
    view.title = input.ConsumeRemainingBytesAsString();
    const std::string text = qor::StatusText(view, width);
    if (!qor::ValidUtf8(text)) Fail("the status line is not UTF-8");
    size_t columns = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const bool c1 =
            byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0;
        if (byte < 0x20 || byte == 0x7F || c1) Fail("a control character in the status line");
        if ((byte & 0xC0) != 0x80) ++columns;
    }
    const size_t room = width > 1 ? static_cast<size_t>(width - 1) : 0;
    if (columns > room) Fail("the status line is wider than the terminal");
    return 0;
}
