// What a handle tells about its module and its play: the song's facts (one pass measured on
// the side), the texts of the file, and where play stands.
#include <functional>

#include "qorxm/player_handle.h"
#include "qorxm/side_play.h"

namespace qor::api {
namespace {

// Passes at the handle's rate, measured on the side: the handle's play does not move. False
// when there is no memory for the side's state.
bool MeasureOnTheSide(const qorxm_player& player, uint32_t passes, PassLength& length,
                      const std::function<bool()>& stopAsked = {}) {
    // The side's module and state are asked for only once Ready has answered yes. On a false
    // return, length keeps whatever the caller put in it.
    SidePlay side(player);
    if (!side.Ready()) return false;
    length = MeasurePasses(side.module(), side.state(), passes, stopAsked);
    return true;
}

// The frame count is stored before the outcome is looked at, so a caller also gets the song time
// covered when the result is an endless or a stopped measure.
int MeasureResult(const PassLength& length, uint64_t* frames) {
    *frames = length.frames;
    switch (length.outcome) {
        case PassLength::Outcome::Measured:
            return QORXM_OK;
        case PassLength::Outcome::Endless:
            return QORXM_ERROR_OUT_OF_RANGE;
        // Stopped shares the return below the switch, which also gives every path through the
        // function a value.
        case PassLength::Outcome::Stopped:
            break;
    }
    return QORXM_ERROR_STOPPED;
}

// One pass, measured once per rate.
bool MeasurePass(qorxm_player& player) {
    // The flag is separate from the length because 0 is a valid stored answer. It carries no rate,
    // so a rate change has to clear it or the length at the old rate would be returned.
    if (player.passFramesKnown) return true;
    PassLength pass;
    // Running out of memory leaves the flag unset, so a later call measures again.
    if (!MeasureOnTheSide(player, 1, pass)) return false;
    // A pass that was not measured to its end is stored as 0, not as the partial count in
    // pass.frames.
    player.passFrames = pass.outcome == PassLength::Outcome::Measured ? pass.frames : 0;
    player.passFramesKnown = true;
    return true;
}

int SampleTotal(const Module& module) {
    int total = 0;
    for (int i = 0; i < module.instrumentCount; ++i) total += module.instruments[i].sampleCount;
    return total;
}

}  // namespace
}  // namespace qor::api

extern "C" {

// The struct is cleared before it is filled, so pass_frames stays 0 here. With a null argument
// nothing is written.
int qorxm_get_loaded_facts(const qorxm_player* player, qorxm_facts* facts) {
    if (player == nullptr || facts == nullptr) return QORXM_ERROR_ARGUMENT;
    const qor::Module& module = *player->module;
    const qor::api::SongTexts& texts = player->texts;
    *facts = qorxm_facts{};
    // The text pointers borrow the handle's own strings: nothing is copied for the caller to free,
    // and they must not be used after the handle is gone.
    facts->title = texts.title.c_str();
    facts->tracker = texts.tracker.c_str();
    facts->channels = qor::ProcessedChannelCount(module);
    facts->stored_channels = texts.storedChannels;
    facts->orders = module.songLength;
    facts->restart_order = module.restartPosition;
    facts->patterns = texts.storedPatterns;
    facts->instruments = module.instrumentCount;
    facts->samples = qor::api::SampleTotal(module);
    facts->linear_frequencies = (module.flags & qor::ModuleLinearFrequencies) != 0;
    // The names cross over here: the module's defaultTempo is the ticks per row, which the
    // interface calls speed, and its defaultBpm is what the interface calls tempo.
    facts->initial_speed = module.defaultTempo;
    facts->initial_tempo = module.defaultBpm;
    // Completeness is read from the warning text alone, so any load warning put there makes this
    // 0.
    facts->complete = texts.warning.empty();
    return QORXM_OK;
}

int qorxm_get_facts(qorxm_player* player, qorxm_facts* facts) {
    if (player == nullptr || facts == nullptr) return QORXM_ERROR_ARGUMENT;
    // Measuring comes before any write to facts, so a memory failure leaves the caller's struct as
    // it was.
    if (!qor::api::MeasurePass(*player)) return QORXM_ERROR_MEMORY;
    // This call clears the whole struct, so pass_frames has to be set after it. Its result needs
    // no check: it fails only on null pointers, which are excluded above.
    qorxm_get_loaded_facts(player, facts);
    facts->pass_frames = player->passFrames;
    return QORXM_OK;
}

int qorxm_pattern_slots(const qorxm_player* player) {
    return player != nullptr ? player->module->patternSlotCount : -1;
}

int qorxm_measure_passes(qorxm_player* player, uint32_t passes, uint64_t* frames) {
    if (player == nullptr || frames == nullptr) return QORXM_ERROR_ARGUMENT;
    qor::PassLength length;
    // When this fails, *frames is not written; only MeasureResult stores into it.
    if (!qor::api::MeasureOnTheSide(*player, passes, length)) return QORXM_ERROR_MEMORY;
    return qor::api::MeasureResult(length, frames);
}

int qorxm_measure_passes_until(qorxm_player* player, uint32_t passes, int (*stop)(void* user),
                               void* user, uint64_t* frames) {
    if (player == nullptr || frames == nullptr || stop == nullptr) return QORXM_ERROR_ARGUMENT;
    qor::PassLength length;
    // Adapts the C callback to the bool function the measure takes: any nonzero answer, negative
    // ones included, means stop.
    const auto asked = [stop, user] { return stop(user) != 0; };
    if (!qor::api::MeasureOnTheSide(*player, passes, length, asked)) return QORXM_ERROR_MEMORY;
    return qor::api::MeasureResult(length, frames);
}

const char* qorxm_instrument_name(const qorxm_player* player, int instrument) {
    if (player == nullptr || instrument < 0 || instrument >= player->module->instrumentCount)
        return nullptr;
    const auto& names = player->texts.instrumentNames;
    // The name list may be shorter than the instrument count. With 5 instruments and 3 names,
    // indexes 3 and 4 give an empty text, while 5 has already given null above.
    return static_cast<size_t>(instrument) < names.size() ? names[instrument].c_str() : "";
}

int qorxm_instrument_samples(const qorxm_player* player, int instrument) {
    if (player == nullptr || instrument < 0 || instrument >= player->module->instrumentCount)
        return -1;
    return player->module->instruments[instrument].sampleCount;
}

const char* qorxm_sample_name(const qorxm_player* player, int instrument, int sample) {
    // This one test also covers a null handle and a bad instrument: the count is then -1, and
    // every sample index from 0 up is at or past it, so null is returned before player is used.
    if (sample < 0 || sample >= qorxm_instrument_samples(player, instrument)) return nullptr;
    const auto& names = player->texts.sampleNames;
    // The instrument exists but may have no list of sample names, and its list may be shorter than
    // its sample count; both cases give an empty text instead of null.
    if (static_cast<size_t>(instrument) >= names.size()) return "";
    const auto& ofInstrument = names[instrument];
    return static_cast<size_t>(sample) < ofInstrument.size() ? ofInstrument[sample].c_str() : "";
}

const char* qorxm_warning(const qorxm_player* player) {
    // A null handle gives the same empty text as a load without a warning, so the result cannot
    // tell the two apart.
    return player != nullptr ? player->texts.warning.c_str() : "";
}

int qorxm_get_position(const qorxm_player* player, qorxm_position* position) {
    if (player == nullptr || position == nullptr) return QORXM_ERROR_ARGUMENT;
    const qor::api::TickNote& note = qor::api::NextFrameNote(*player);
    *position = qorxm_position{};
    position->order = note.order;
    // The order is checked against the table's size before it is used as an index; outside it the
    // pattern is reported as 0.
    position->pattern = note.order >= 0 && note.order < qor::OrderTableSize
                            ? player->module->orderTable[note.order]
                            : 0;
    position->row = note.row;
    position->tick = note.tick;
    position->speed = note.speed;
    position->tempo = note.bpm;
    position->frame = qor::api::FramesPlayed(*player);
    position->passes = note.passes;
    position->voices = note.voices;
    position->ended = qor::api::PlayEnded(*player);
    return QORXM_OK;
}

const char* qorxm_version(void) {
    return QORXM_VERSION_TEXT;
}

unsigned qorxm_version_number(void) {
    // For 1.1.0 this is (1 << 16) | (1 << 8) | 0 = 0x010100, so later versions compare greater as
    // plain numbers.
    return QORXM_VERSION;
}

// Takes a plain int, so values outside the enum are allowed and reach the default text. The
// results are string literals, which the caller must not free.
const char* qorxm_status_text(int code) {
    switch (code) {
        case QORXM_OK:
            return "success";
        case QORXM_ERROR_ARGUMENT:
            return "invalid argument";
        case QORXM_ERROR_OPEN:
            return "the file cannot be read";
        case QORXM_ERROR_READ:
            return "the stream failed";
        case QORXM_ERROR_NOT_XM:
            return "not an XM module";
        case QORXM_ERROR_DAMAGED:
            return "the module cannot be played";
        case QORXM_ERROR_TOO_LARGE:
            return "the module is too large";
        case QORXM_ERROR_CUT:
            return "the file ends early";
        case QORXM_ERROR_MEMORY:
            return "out of memory";
        case QORXM_ERROR_OUT_OF_RANGE:
            return "beyond what the handle plays";
        case QORXM_ERROR_STOPPED:
            return "stopped by the caller";
        case QORXM_ERROR_UNPLAYABLE:
            return "the module holds nothing to play";
        default:
            return "unknown result";
    }
}

}  // extern "C"
