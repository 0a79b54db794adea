// A child forked without starting another program closes the guarded descriptors and is
// told to die with its parent; one forked after its parent ended does not live on.
#include "platform/child_processes.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace qor {
namespace {

TEST(ChildProcesses, AForkedChildClosesTheGuardedDescriptorsAndDiesWithItsParent) {
    int guarded[2];
    ASSERT_EQ(pipe(guarded), 0);
    const int kept = dup(guarded[0]);
    CloseInForkedChildren(guarded[0]);
    CloseInForkedChildren(guarded[1]);
    StopClosingInForkedChildren(guarded[1]);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int signal = 0;
        prctl(PR_GET_PDEATHSIG, &signal);
        const bool closed = fcntl(guarded[0], F_GETFD) < 0;
        const bool open = fcntl(guarded[1], F_GETFD) >= 0 && fcntl(kept, F_GETFD) >= 0;
        _exit(closed && open && signal == SIGKILL ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    StopClosingInForkedChildren(guarded[0]);
    close(guarded[0]);
    close(guarded[1]);
    close(kept);
}

}  // namespace
}  // namespace qor
