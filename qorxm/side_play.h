// Play on the side: a copy of a handle's play fields at the handle's rate, with a sequencer
// state of its own, for running the sequencer alone (measuring passes, finding where an
// order entry starts, tracing) while the handle's play does not move. The copy shares the
// song data, which the sequencer only reads.
#pragma once

#include <memory>
#include <new>

#include "player/module/module.h"
#include "player/sequencer/channel_state.h"
#include "qorxm/player_handle.h"

namespace qor::api {

class SidePlay {
public:
    explicit SidePlay(const qorxm_player& player) : module_(*player.module) {
        module_.outputRate = player.rate;
    }
    // False when there was no memory for the state.
    bool Ready() const { return state_ != nullptr; }
    Module& module() { return module_; }
    const Module& module() const { return module_; }
    SequencerState& state() { return *state_; }
    const SequencerState& state() const { return *state_; }

private:
    Module module_;
    std::unique_ptr<SequencerState> state_{new (std::nothrow) SequencerState{}};
};

}  // namespace qor::api
