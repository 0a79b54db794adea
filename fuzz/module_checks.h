// What the sequencer and the mixer rely on in every loaded module. The fuzzers check it
// after each successful load, so that a loader fault shows up even when nothing crashes.
#pragma once

#include <string>

#include "player/module/module.h"

namespace qor::fuzz {

// Empty when the module keeps every promise, else what it breaks first.
std::string FindModuleFault(const Module& module);

// Prints the fault and aborts (a finding for the fuzzer) when there is one.
void AbortOnModuleFault(const Module& module);

}  // namespace qor::fuzz
