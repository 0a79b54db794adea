// The single-instance lock: its file's name and place, and who gets it.
#include "platform/instance_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace qor {
namespace {

// Each test gets a folder of its own with XDG_RUNTIME_DIR pointing at it, so its lock files cannot
// meet those of another test or of a running program. The environment belongs to the whole
// process, which is why both variables are saved before a test and put back after it.
class InstanceLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        Remember("XDG_RUNTIME_DIR", runtime_);
        Remember("TMPDIR", temporary_);
        // mkdtemp writes the name it chose over the X's, so this has to be a writable array. It
        // makes the folder with mode 0700, which the private folder test relies on.
        char pattern[] = "/tmp/instance-lock-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    }
    void TearDown() override {
        // Some tests end with one or both locks not held, so releasing must also work on a lock
        // that holds nothing.
        ReleaseInstanceLock(first);
        ReleaseInstanceLock(second);
        std::system(("rm -rf '" + folder + "'").c_str());
        Restore("XDG_RUNTIME_DIR", runtime_);
        Restore("TMPDIR", temporary_);
    }

    std::string folder;
    InstanceLock first;
    InstanceLock second;

private:
    struct Saved {
        bool set = false;
        std::string value;
    };
    static void Remember(const char* name, Saved& saved) {
        // The value is copied into a string because a later setenv may overwrite what getenv
        // points to. The flag tells an unset variable from an empty one, and Restore needs that to
        // choose between setenv and unsetenv.
        const char* value = std::getenv(name);
        saved = {value != nullptr, value != nullptr ? value : ""};
    }
    static void Restore(const char* name, const Saved& saved) {
        if (saved.set) {
            setenv(name, saved.value.c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    Saved runtime_;
    Saved temporary_;
};

TEST_F(InstanceLockTest, FileIsNamedAfterTheTitleInTheRuntimeFolder) {
    struct Case {
        const char* name;
        const char* file;
    };
    // Slashes, spaces, the bar, the tab and the byte 0xE9 each become one underscore, while dots,
    // dashes and equals signs stay. In the first case the five characters between "=-" and "F1"
    // give five underscores.
    const Case cases[] = {
        {"-= Qor NFO Viewer v0.4 =-  |  F1", "-=_Qor_NFO_Viewer_v0.4_=-_____F1.lock"},
        {"a/b/../c", "a_b_.._c.lock"},
        {"tab\tand\xE9", "tab_and_.lock"},
        {"", ".lock"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InstanceLockPath(c.name), folder + "/" + c.file) << c.name;
    }
    // The title is cut to 200 characters before the ending is added, so a long one still ends in
    // ".lock".
    EXPECT_EQ(InstanceLockPath(std::string(300, 'n')),
              folder + "/" + std::string(200, 'n') + ".lock");
}

TEST_F(InstanceLockTest, WithoutARuntimeFolderTheTemporaryFolderHoldsOneFilePerUser) {
    const std::string user = std::to_string(getuid());
    setenv("TMPDIR", folder.c_str(), 1);
    unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(InstanceLockPath("name"), folder + "/" + user + "-name.lock");
    // A relative runtime folder counts as none at all, so the result is the same as with the
    // variable unset.
    setenv("XDG_RUNTIME_DIR", "relative/folder", 1);
    EXPECT_EQ(InstanceLockPath("name"), folder + "/" + user + "-name.lock");
    unsetenv("TMPDIR");
    EXPECT_EQ(InstanceLockPath("name"), "/tmp/" + user + "-name.lock");
}

TEST_F(InstanceLockTest, OnlyOneHolderAtATimeAndItsProcessIsNamedInTheFile) {
    EXPECT_EQ(InstanceLockHolder("viewer"), 0);
    EXPECT_EQ(AcquireInstanceLock("viewer", first), InstanceLockResult::Acquired);
    EXPECT_EQ(InstanceLockHolder("viewer"), getpid());
    // Refused even within one process: the lock belongs to the InstanceLock that took it, not to
    // the process as a whole.
    EXPECT_EQ(AcquireInstanceLock("viewer", second), InstanceLockResult::AlreadyRunning);
    EXPECT_EQ(second.descriptor, -1);
    EXPECT_EQ(AcquireInstanceLock("other", second), InstanceLockResult::Acquired);
    ReleaseInstanceLock(second);
    ReleaseInstanceLock(first);
    EXPECT_EQ(AcquireInstanceLock("viewer", second), InstanceLockResult::Acquired);
}

TEST_F(InstanceLockTest, AnotherProcessFindsTheLockTaken) {
    ASSERT_EQ(AcquireInstanceLock("viewer", first), InstanceLockResult::Acquired);
    // The child leaves through _exit so that it does not run the fixture's TearDown, which would
    // remove the folder under the parent. Its finding comes back as the exit status.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        InstanceLock lock;
        _exit(AcquireInstanceLock("viewer", lock) == InstanceLockResult::AlreadyRunning ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(InstanceLockTest, ThePrivateFolderIsTheRuntimeFolderOnlyWhenNoOneElseMayEnterIt) {
    EXPECT_EQ(PrivateRuntimeFolder(), folder);
    const std::string temporary = folder + "/temporary";
    ASSERT_EQ(mkdir(temporary.c_str(), 0755), 0);
    setenv("TMPDIR", temporary.c_str(), 1);
    // Others may now enter the runtime folder, so a folder under TMPDIR with the user's number in
    // its name takes its place, made with mode 0700.
    ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
    const std::string own = temporary + "/" + std::to_string(getuid()) + "-runtime";
    EXPECT_EQ(PrivateRuntimeFolder(), own);
    struct stat status {};
    ASSERT_EQ(lstat(own.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    // A folder of that name that others may enter is not used.
    ASSERT_EQ(chmod(own.c_str(), 0777), 0);
    EXPECT_EQ(PrivateRuntimeFolder(), "");
}

TEST_F(InstanceLockTest, ALinkOrAFolderInItsPlaceIsNotUsed) {
    const std::string target = folder + "/target";
    // The link's target does not exist, so an open that followed the link could create it.
    ASSERT_EQ(symlink(target.c_str(), InstanceLockPath("linked").c_str()), 0);
    EXPECT_EQ(AcquireInstanceLock("linked", first), InstanceLockResult::Unavailable);
    struct stat status {};
    EXPECT_NE(lstat(target.c_str(), &status), 0);  // nothing created through the link
    ASSERT_EQ(mkdir(InstanceLockPath("folder").c_str(), 0700), 0);
    EXPECT_EQ(AcquireInstanceLock("folder", first), InstanceLockResult::Unavailable);
    setenv("XDG_RUNTIME_DIR", (folder + "/missing").c_str(), 1);
    EXPECT_EQ(AcquireInstanceLock("name", first), InstanceLockResult::Unavailable);
    EXPECT_EQ(first.descriptor, -1);
}

}  // namespace
}  // namespace qor
