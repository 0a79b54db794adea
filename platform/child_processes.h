// Children that the libraries fork without starting another program (the message box runs in
// one) must neither hold the program's lock nor outlive it.
#pragma once

namespace qor {

// From now on every child forked by this process closes descriptor (the instance lock, the
// hand-over socket) right after the fork, and is killed when this process ends. Up to
// MaxGuardedDescriptors descriptors; further ones are left as they are.
void CloseInForkedChildren(int descriptor);
// Before descriptor is closed in this process, so that a child never closes what reuses its
// number.
void StopClosingInForkedChildren(int descriptor);

constexpr int MaxGuardedDescriptors = 4;

}  // namespace qor
