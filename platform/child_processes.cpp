#include "platform/child_processes.h"

#include <pthread.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>
#include <csignal>

namespace qor {
namespace {

// What the fork handler reads in the child. A fork handler takes no argument, so this one
// record is the process's own; it is filled before the handler is registered and only added
// to after that.
struct ForkGuard {
    std::atomic<int> count{0};
    int descriptors[MaxGuardedDescriptors] = {};
    pid_t parent = 0;
    bool registered = false;
};

ForkGuard& Guard() {
    static ForkGuard guard;
    return guard;
}

// Runs in the child right after fork: only async-signal-safe calls.
void AfterForkInChild() {
    ForkGuard& guard = Guard();
    const int count = guard.count.load();
    for (int i = 0; i < count; ++i) {
        if (guard.descriptors[i] >= 0) close(guard.descriptors[i]);
    }
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The parent may have ended before the line above took effect.
    if (getppid() != guard.parent) _exit(1);
}

}  // namespace

void CloseInForkedChildren(int descriptor) {
    ForkGuard& guard = Guard();
    if (!guard.registered) {
        guard.parent = getpid();
        guard.registered = pthread_atfork(nullptr, nullptr, &AfterForkInChild) == 0;
    }
    const int count = guard.count.load();
    if (descriptor < 0 || count >= MaxGuardedDescriptors) return;
    guard.descriptors[count] = descriptor;
    guard.count.store(count + 1);
}

void StopClosingInForkedChildren(int descriptor) {
    ForkGuard& guard = Guard();
    const int count = guard.count.load();
    for (int i = 0; i < count; ++i) {
        if (guard.descriptors[i] == descriptor) guard.descriptors[i] = -1;
    }
}

}  // namespace qor
