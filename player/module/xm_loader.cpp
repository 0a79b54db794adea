// The module header of an XM file, then its patterns and instruments.
#include "player/module/xm_loader.h"

#include <algorithm>
#include <cstring>

#include "player/module/instrument_loader.h"
#include "player/module/load_context.h"
#include "player/module/pattern_loader.h"

namespace qor {

namespace {

constexpr int32_t HeaderSizeOffset = 60;
constexpr uint16_t OrderEntryLimit = 256;
constexpr uint16_t InstrumentLimit = 128;

struct StoredHeader {
    uint32_t headerSize = 0;
    uint16_t songLength = 0;
    uint16_t restartPosition = 0;
    uint16_t channelCount = 0;
    uint16_t patternCount = 0;
    uint16_t instrumentCount = 0;
};

// Only the first four bytes are compared. The buffer starts zeroed, so a source that delivers
// nothing cannot match.
bool ReadSignature(LoadContext& context) {
    uint8_t signature[4] = {};
    context.Read(signature, 4);
    return std::memcmp(signature, "Exte", 4) == 0;
}

// The title at byte 17 and the tracker's name at byte 38, for a report; read without
// counting a short read as the source's end (the header read that follows decides that).
void ReadTexts(LoadContext& context) {
    // Indexed by file offset: the signature check already took bytes 0 to 3, so the other 56 land
    // from index 4 and offsets 17 and 38 hold as they stand.
    uint8_t bytes[HeaderSizeOffset] = {};
    context.reader.Read(bytes + 4, HeaderSizeOffset - 4);
    context.report->title = StoredText(bytes + 17, 20);
    context.report->trackerName = StoredText(bytes + 38, 20);
}

// Read results are ignored here: a source that ends before the BPM leaves it zero, which
// LoadModuleWithReport then refuses.
StoredHeader ReadHeader(LoadContext& context) {
    StoredHeader header;
    Module& module = context.module;
    uint8_t bytes[264] = {};
    context.Seek(HeaderSizeOffset, SeekFromStart);
    context.Read(bytes, 4);
    header.headerSize = Le32(bytes);
    context.Read(bytes, 6);
    header.songLength = Le16(bytes);
    header.restartPosition = Le16(bytes + 2);
    header.channelCount = Le16(bytes + 4);
    context.Read(bytes, 2);
    header.patternCount = Le16(bytes);
    // The array still holds the pattern count, which a short read would otherwise pass off as the
    // instrument count.
    std::memset(bytes, 0, sizeof bytes);
    context.Read(bytes, 264);
    header.instrumentCount = Le16(bytes);
    module.flags = Le16(bytes + 2);
    module.defaultTempo = static_cast<int16_t>(Le16(bytes + 4));
    // A stored value of 0x8000 or more turns negative here and is refused together with 0.
    module.defaultBpm = static_cast<int16_t>(Le16(bytes + 6));
    std::memcpy(module.orderTable, bytes + 8, OrderTableSize);
    return header;
}

// Bounds the header's values to what the player can play: at most 256 order entries, a
// restart inside the song, at most 32 channels and at most 128 instruments (a cell never
// names a higher one).
void StoreHeader(Module& module, const StoredHeader& header) {
    // Bounded first, because the restart is compared with the bounded length: a stored length of
    // 300 with restart 280 gives 256 and restart 0.
    module.songLength = static_cast<int16_t>(std::min(header.songLength, OrderEntryLimit));
    module.restartPosition = header.restartPosition < module.songLength
                                 ? static_cast<int16_t>(header.restartPosition)
                                 : 0;
    module.channelCount = static_cast<int16_t>(std::min(header.channelCount, PlayedChannelLimit));
    module.instrumentCount =
        static_cast<int16_t>(std::min(header.instrumentCount, InstrumentLimit));
}

}  // namespace

// The field needs no terminator, since size bounds the scan. Spaces are cut only after the first
// zero byte is found, so "Song  " followed by a zero and leftovers gives "Song", and a field of
// spaces gives an empty string.
std::string StoredText(const uint8_t* bytes, size_t size) {
    size_t length = 0;
    while (length < size && bytes[length] != 0) ++length;
    while (length > 0 && bytes[length - 1] == ' ') --length;
    return std::string(reinterpret_cast<const char*>(bytes), length);
}

const char* DescribeLoadFailure(LoadFailure failure) {
    switch (failure) {
        case LoadFailure::None:
            return "loaded";
        case LoadFailure::BadSignature:
            return "not an XM module (no \"Extended Module\" signature)";
        case LoadFailure::TooManySamples:
            return "an instrument has more than 16 samples";
        case LoadFailure::BadTempo:
            return "the default BPM is 0 or negative";
        case LoadFailure::EmptySong:
            return "the song length is 0";
        case LoadFailure::TooLarge:
            return "the patterns and samples would need more than 256 MB";
        case LoadFailure::OutOfMemory:
            return "out of memory";
    }
    return "unknown failure";
}

bool LoadModuleWithReport(Module& module, ActiveReader& reader, LoadReport& report) {
    LoadContext context{module, reader};
    context.report = &report;
    // The lambda lets each refusal leave early while the outcome is still copied into the report
    // in one place below.
    bool loaded = [&] {
        if (!ReadSignature(context)) return context.Fail(LoadFailure::BadSignature);
        ReadTexts(context);
        StoredHeader header = ReadHeader(context);
        context.NotePart(LoadPart::Header, 0);
        // Noted before the checks and bounds below, so the report has the counts as stored even
        // when the load is refused.
        report.storedChannelCount = header.channelCount;
        report.storedPatternCount = header.patternCount;
        report.storedInstrumentCount = header.instrumentCount;
        if (module.defaultBpm <= 0) return context.Fail(LoadFailure::BadTempo);
        if (header.songLength == 0) return context.Fail(LoadFailure::EmptySong);
        StoreHeader(module, header);
        // The header size counts from its own field at byte 60: a stored 276 puts the patterns at
        // byte 336. The sum is 64-bit because a stored size near 2^32 would wrap in 32 bits.
        context.Seek(int64_t{HeaderSizeOffset} + header.headerSize, SeekFromStart);
        // Patterns are read with the stored channel count, not the bounded one, as the file's
        // cells are laid out for all its channels. Instruments follow only if the patterns loaded.
        return LoadPatterns(context, header.patternCount, header.channelCount) &&
               LoadInstruments(context);
    }();
    report.failure = loaded ? LoadFailure::None : context.failure;
    report.sourceEnded = context.sourceEnded;
    return loaded;
}

// Runs the same load with a local report and keeps only its failure, which is None after a
// success.
bool LoadModule(Module& module, ActiveReader& reader, LoadFailure* failure) {
    LoadReport report;
    bool loaded = LoadModuleWithReport(module, reader, report);
    if (failure != nullptr) *failure = report.failure;
    return loaded;
}

}  // namespace qor
