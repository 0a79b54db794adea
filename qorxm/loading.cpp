// Loading a handle from a file, from memory or through read callbacks, with a code and a
// message naming what is wrong and where when the module is refused.
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "player/module/memory_reader.h"
#include "player/module/module_file.h"
#include "player/module/module_texts.h"
#include "player/module/playable.h"
#include "qorxm/player_handle.h"

namespace qor::api {
namespace {

// Callback streams longer than this cannot hold a module the loader accepts.
constexpr size_t StreamLimit = size_t{512} << 20;
constexpr size_t StreamChunk = 64 << 10;

// The failure's code, and its message: "WHERE: WHAT", or WHAT alone when the caller names the
// source itself.
int Fail(qorxm_error* error, int code, unsigned flags, const std::string& where,
         const std::string& what) {
    if (error != nullptr) {
        error->code = code;
        if ((flags & QORXM_LOAD_REASON_ONLY) != 0)
            std::snprintf(error->message, sizeof error->message, "%s", what.c_str());
        else
            std::snprintf(error->message, sizeof error->message, "%s: %s", where.c_str(),
                          what.c_str());
    }
    return code;
}

int CodeOf(LoadFailure failure) {
    switch (failure) {
        case LoadFailure::BadSignature:
            return QORXM_ERROR_NOT_XM;
        case LoadFailure::TooLarge:
            return QORXM_ERROR_TOO_LARGE;
        case LoadFailure::OutOfMemory:
            return QORXM_ERROR_MEMORY;
        case LoadFailure::None:
        case LoadFailure::TooManySamples:
        case LoadFailure::BadTempo:
        case LoadFailure::EmptySong:
            break;
    }
    return QORXM_ERROR_DAMAGED;
}

SongTexts TextsOf(const LoadReport& report) {
    SongTexts texts;
    texts.title = StoredTextAsUtf8(report.title);
    texts.tracker = StoredTextAsUtf8(report.trackerName);
    for (const std::string& name : report.instrumentNames)
        texts.instrumentNames.push_back(StoredTextAsUtf8(name));
    for (const std::vector<std::string>& names : report.sampleNames) {
        texts.sampleNames.emplace_back();
        for (const std::string& name : names)
            texts.sampleNames.back().push_back(StoredTextAsUtf8(name));
    }
    if (report.sourceEnded) texts.warning = "the file ends early, " + DescribeCut(report);
    texts.storedChannels = report.storedChannelCount;
    texts.storedPatterns = report.storedPatternCount;
    return texts;
}

// The loader's reason; a file cut in its header is told as such, since whatever the loader
// then reports follows from the cut (a refused file that ends elsewhere, an empty one for
// example, is refused for what the loader found).
std::string FailureText(const LoadReport& report) {
    return DescribeRefusal(report, DescribeLoadFailure(report.failure));
}

// The handle over a loaded module, playing from the start at the default rate, with the
// texts and the warning the load's report gives; null when there is no memory for it.
qorxm_player* AdoptModule(ModulePtr module, const LoadReport& report) {
    auto* player = new (std::nothrow) qorxm_player;
    if (player == nullptr) return nullptr;
    player->module = std::move(module);
    player->texts = TextsOf(report);
    RestartPlay(*player);
    return player;
}

// A loaded module (or the failure the loader reported) becomes a handle.
int Finish(ModulePtr module, const LoadReport& report, const std::string& where,
           const std::string& failure, unsigned flags, qorxm_player** out, qorxm_error* error) {
    if (module == nullptr) return Fail(error, CodeOf(report.failure), flags, where, failure);
    if ((flags & QORXM_LOAD_PLAYABLE) != 0) {
        const std::string unplayable = WhyUnplayable(*module, report);
        if (!unplayable.empty())
            return Fail(error, QORXM_ERROR_UNPLAYABLE, flags, where, unplayable);
    }
    if (report.sourceEnded && (flags & QORXM_LOAD_STRICT) != 0) {
        return Fail(error, QORXM_ERROR_CUT, flags, where,
                    "the file ends early, " + DescribeCut(report) + "; strict loading refuses it");
    }
    qorxm_player* player = AdoptModule(std::move(module), report);
    if (player == nullptr) return Fail(error, QORXM_ERROR_MEMORY, flags, where, "out of memory");
    *out = player;
    if (error != nullptr) *error = qorxm_error{QORXM_OK, ""};
    return QORXM_OK;
}

int LoadBytes(const uint8_t* bytes, size_t size, const std::string& where, unsigned flags,
              qorxm_player** out, qorxm_error* error) {
    if (size > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        return Fail(error, QORXM_ERROR_TOO_LARGE, flags, where, "more than 2 GB of bytes");
    LoadReport report;
    std::string failure;
    ActiveReader reader{MemoryReader, {}};
    reader.state.sourceSize = static_cast<int32_t>(size);
    reader.operations.open(reader.state, reinterpret_cast<uintptr_t>(bytes));
    auto* module = new (std::nothrow) Module{};
    if (module == nullptr) return Fail(error, QORXM_ERROR_MEMORY, flags, where, "out of memory");
    ModulePtr owned(module);
    const bool loaded = LoadModuleWithReport(*owned, reader, report);
    reader.operations.close(reader.state);
    if (!loaded) {
        owned.reset();
        failure = FailureText(report);
    }
    return Finish(std::move(owned), report, where, failure, flags, out, error);
}

// Reads the whole stream; false with the failure's code and text.
bool ReadStream(const qorxm_io& io, void* user, std::vector<uint8_t>& bytes, int& code,
                std::string& why) {
    if (io.seek != nullptr && io.seek(user, 0, 0) != 0) {
        code = QORXM_ERROR_READ;
        why = "the stream cannot seek to its start";
        return false;
    }
    for (;;) {
        if (bytes.size() >= StreamLimit) {
            code = QORXM_ERROR_TOO_LARGE;
            why = "the stream holds more than 512 MB";
            return false;
        }
        const size_t at = bytes.size();
        bytes.resize(at + StreamChunk);
        const int64_t n = io.read(user, bytes.data() + at, StreamChunk);
        if (n < 0 || static_cast<uint64_t>(n) > StreamChunk) {
            code = QORXM_ERROR_READ;
            why = "the read callback failed at byte " + std::to_string(at);
            return false;
        }
        bytes.resize(at + static_cast<size_t>(n));
        if (n == 0) return true;
    }
}

}  // namespace

}  // namespace qor::api

using qor::api::Fail;

extern "C" {

int qorxm_load_memory(const void* data, size_t size, unsigned flags, qorxm_player** player,
                      qorxm_error* error) {
    if (player == nullptr)
        return Fail(error, QORXM_ERROR_ARGUMENT, flags, "memory", "no handle to fill");
    *player = nullptr;
    if (data == nullptr && size != 0)
        return Fail(error, QORXM_ERROR_ARGUMENT, flags, "memory", "no bytes given");
    try {
        return qor::api::LoadBytes(static_cast<const uint8_t*>(data), size, "memory", flags, player,
                                   error);
    } catch (const std::bad_alloc&) {
        return Fail(error, QORXM_ERROR_MEMORY, flags, "memory", "out of memory");
    }
}

int qorxm_load_file(const char* path, unsigned flags, qorxm_player** player, qorxm_error* error) {
    if (player == nullptr || path == nullptr)
        return Fail(error, QORXM_ERROR_ARGUMENT, flags, path != nullptr ? path : "file",
                    player == nullptr ? "no handle to fill" : "no path given");
    *player = nullptr;
    try {
        std::string failure;
        qor::LoadReport report;
        qor::ModulePtr module = qor::LoadModuleFile(path, failure, &report);
        if (module == nullptr && report.failure == qor::LoadFailure::None)
            return Fail(error, QORXM_ERROR_OPEN, flags, path, failure);
        if (module == nullptr) failure = qor::api::FailureText(report);
        return qor::api::Finish(std::move(module), report, path, failure, flags, player, error);
    } catch (const std::bad_alloc&) {
        return Fail(error, QORXM_ERROR_MEMORY, flags, path, "out of memory");
    }
}

int qorxm_load_io(const qorxm_io* io, void* user, unsigned flags, qorxm_player** player,
                  qorxm_error* error) {
    if (player == nullptr || io == nullptr || io->read == nullptr)
        return Fail(error, QORXM_ERROR_ARGUMENT, flags, "stream",
                    player == nullptr ? "no handle to fill" : "no read callback");
    *player = nullptr;
    try {
        std::vector<uint8_t> bytes;
        int code = QORXM_OK;
        std::string why;
        if (!qor::api::ReadStream(*io, user, bytes, code, why))
            return Fail(error, code, flags, "stream", why);
        return qor::api::LoadBytes(bytes.data(), bytes.size(), "stream", flags, player, error);
    } catch (const std::bad_alloc&) {
        return Fail(error, QORXM_ERROR_MEMORY, flags, "stream", "out of memory");
    }
}

void qorxm_free(qorxm_player* player) {
    delete player;
}

}  // extern "C"
