// xmrender --info on any module and any file name: the song facts, the pass measurement
// (bounded in song time, and equal to what watching every tick finds where that ends soon)
// and both printed forms: the JSON valid UTF-8 without raw control characters, the text
// free of control characters (C0, DEL and C1) but its line ends.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "fuzz/module_checks.h"
#include "player/module/memory_reader.h"
#include "player/module/xm_loader.h"
#include "player/sequencer/channel_state.h"
#include "player/sequencer/song_end.h"
#include "player/sequencer/tick_driver.h"
#include "qorxm.h"
#include "tests/support/utf8_check.h"
#include "tools/xmrender/info_text.h"
#include "tools/xmrender/module_facts.h"

namespace {

// Ticks watched one by one at most, to compare with the measurement.
constexpr uint64_t WatchedTicks = 20000;

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "--info: %s\n", what);
    std::abort();
}

// One pass's end found by watching every tick, or 0 when it takes more than WatchedTicks.
uint64_t WatchedPass(qor::Module& module) {
    auto state = std::make_unique<qor::SequencerState>();
    qor::ResetPlaybackState(module, *state);
    qor::SongEndDetector detector;
    detector.Reset(module, 1);
    for (uint64_t tick = 0; tick < WatchedTicks && !detector.Done(); ++tick)
        detector.OnTick(module, qor::StartTick(module, *state));
    return detector.Done() ? detector.DoneFrame() : 0;
}

void CheckText(const std::string& text) {
    if (!qor::ValidUtf8(text)) Fail("the text is not UTF-8");
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const bool c1 =
            byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0;
        if ((byte < 0x20 && byte != '\n') || byte == 0x7F || c1)
            Fail("control character in the text");
    }
}

void CheckJson(const std::string& json) {
    if (!qor::ValidUtf8(json)) Fail("the JSON is not UTF-8");
    if (json.empty() || json.front() != '{' || json.back() != '\n') Fail("the JSON's shape");
    for (size_t i = 0; i + 1 < json.size(); ++i) {
        if (static_cast<unsigned char>(json[i]) < 0x20) Fail("raw control character in the JSON");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t nameLength = std::min<size_t>(data[0] % 32, size - 1);
    const std::string name(reinterpret_cast<const char*>(data + 1), nameLength);
    const uint8_t* bytes = data + 1 + nameLength;
    const size_t byteCount = size - 1 - nameLength;

    qor::ActiveReader reader{qor::MemoryReader, {}};
    reader.state.sourceSize = static_cast<int32_t>(byteCount);
    reader.operations.open(reader.state, reinterpret_cast<uintptr_t>(bytes));
    qor::ModulePtr module(new qor::Module{});
    qor::LoadReport report;
    const bool loaded = qor::LoadModuleWithReport(*module, reader, report);
    reader.operations.close(reader.state);
    qorxm_player* player = nullptr;
    const int result = qorxm_load_memory(bytes, byteCount, 0, &player, nullptr);
    if ((result == QORXM_OK) != loaded) Fail("the library and the loader disagree");
    if (!loaded) return 0;
    qor::fuzz::AbortOnModuleFault(*module);

    qor::ModuleFacts facts;
    std::string error;
    const bool gathered = qor::GatherFacts(*player, facts, error);
    qorxm_free(player);
    if (!gathered) Fail("the facts could not be gathered");
    CheckText(qor::InfoText(facts));
    CheckJson(qor::InfoJson(name, facts));
    const uint64_t watched = WatchedPass(*module);
    if (watched != 0 && (facts.endless || watched != facts.passFrames))
        Fail("the measured pass differs from the one watched tick by tick");
    return 0;
}
