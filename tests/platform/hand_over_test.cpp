// Handing a file to the running copy: the socket's place and mode, names queued in order,
// a stale socket replaced, and the answers when no copy listens or one does not answer.
#include "platform/hand_over.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

namespace qor {
namespace {

// Gives each test its own folder and a server not yet started, so a test can first try the socket
// path with nobody listening. The member named socket hides the system call, which is why the
// tests write ::socket.
class HandOverTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/hand-over-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        socket = folder + "/viewer.socket";
    }
    void TearDown() override {
        // Runs after every test, including those that never started the server or already stopped
        // it, so StopHandOverServer must accept both. It comes before the folder with the socket
        // is deleted.
        StopHandOverServer(server);
        std::system(("rm -rf '" + folder + "'").c_str());
    }

    std::string folder;
    std::string socket;
    HandOverServer server;
};

TEST_F(HandOverTest, NamesArriveInOrderOnASocketOnlyTheUserMayUse) {
    // Atomic because the callback may run on another thread while this one waits inside
    // HandOverName.
    std::atomic<int> woken{0};
    ASSERT_TRUE(StartHandOverServer(server, socket, [&] { ++woken; }));
    struct stat status {};
    ASSERT_EQ(lstat(socket.c_str(), &status), 0);
    EXPECT_TRUE(S_ISSOCK(status.st_mode));
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_EQ(status.st_uid, getuid());

    // The line break shows that a name may not be ended by one on its way, and the last name has
    // exactly the greatest length allowed.
    const std::string names[] = {"/home/someone/first.nfo", "/a name/with\nline break.nfo",
                                 std::string(MaxHandedNameBytes, 'n')};
    for (const std::string& name : names) {
        EXPECT_EQ(HandOverName(socket, name, 100, 1000), HandOverAnswer::Delivered);
    }
    // Only asking whether the copy answers queues nothing.
    EXPECT_EQ(HandOverName(socket, "", 100, 1000), HandOverAnswer::Delivered);
    // Three, not four: the empty name wakes nobody. Since the count is read right after the last
    // answer, the server must call back before it answers Delivered.
    EXPECT_EQ(woken.load(), 3);
    std::string taken;
    for (const std::string& name : names) {
        ASSERT_TRUE(TakeHandedName(server, taken));
        EXPECT_EQ(taken, name);
    }
    EXPECT_FALSE(TakeHandedName(server, taken));
}

TEST_F(HandOverTest, ANameTooLongIsRefused) {
    // The callback is empty here, so the server must check it before calling.
    ASSERT_TRUE(StartHandOverServer(server, socket, {}));
    EXPECT_EQ(HandOverName(socket, std::string(MaxHandedNameBytes + 1, 'n'), 100, 1000),
              HandOverAnswer::NoAnswer);
    std::string taken;
    EXPECT_FALSE(TakeHandedName(server, taken));
}

TEST_F(HandOverTest, AStaleSocketOfAKilledCopyIsReplacedAndTheSocketGoesWithTheServer) {
    // A socket file that nothing listens on, as a killed copy leaves it.
    const int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, socket.c_str());
    ASSERT_EQ(bind(stale, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    // Closing the descriptor leaves the file that bind made, so the path exists but connecting to
    // it is refused.
    close(stale);
    EXPECT_EQ(HandOverName(socket, "/x.nfo", 50, 100), HandOverAnswer::NoAnswer);

    ASSERT_TRUE(StartHandOverServer(server, socket, {}));
    EXPECT_EQ(HandOverName(socket, "/x.nfo", 100, 1000), HandOverAnswer::Delivered);
    // The socket file must be gone when this returns, as the lstat below looks for it at once.
    StopHandOverServer(server);
    struct stat status {};
    EXPECT_NE(lstat(socket.c_str(), &status), 0);
}

TEST_F(HandOverTest, NoCopyListeningOrOneNotAnsweringGivesNoAnswerInTime) {
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(HandOverName(socket, "/x.nfo", 200, 200), HandOverAnswer::NoAnswer);
    // A copy that listens but never answers (a stopped process).
    const int silent = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, socket.c_str());
    ASSERT_EQ(bind(silent, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    // The kernel completes connections to a listening socket before anyone accepts them. The
    // sender therefore connects and is left waiting for an answer, which only its time limit ends.
    ASSERT_EQ(listen(silent, 4), 0);
    EXPECT_EQ(HandOverName(socket, "/x.nfo", 200, 200), HandOverAnswer::NoAnswer);
    close(silent);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
    // A path of over 200 characters does not fit in sun_path, which holds 108 bytes on Linux. It
    // must give NoAnswer rather than be cut to another path.
    EXPECT_EQ(HandOverName(folder + "/" + std::string(200, 'n'), "/x.nfo", 10, 10),
              HandOverAnswer::NoAnswer);
}

}  // namespace
}  // namespace qor
