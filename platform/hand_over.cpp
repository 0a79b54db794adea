/*
 * Passes a name from one process to another over a Unix domain socket. The sender connects, writes
 * the name with a closing NUL and waits for a short answer; the server's thread accepts
 * connections one at a time, queues the name, notifies through onHanded and then answers. Another
 * thread collects the names with TakeHandedName, the mutex guarding the queue between them.
 * StopHandOverServer wakes the thread through an eventfd and joins it before closing what it uses.
 */
#include "platform/hand_over.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

namespace qor {
namespace {

// Sender and server must agree on these bytes exactly, as ReceiveAnswer compares the whole answer.
constexpr std::string_view Answer = "ok\n";
// How long the server waits for a connected client's request.
constexpr int RequestMilliseconds = 1000;
constexpr int ConnectRetryMilliseconds = 20;

// The monotonic clock does not jump when the system time is set, so deadlines stay correct.
int64_t NowMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1000000;
}

// A path must leave room for its closing NUL, which the zeroed address supplies. A longer one is
// refused, as a cut path would name another socket.
bool AddressOf(const std::string& path, sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.data(), path.size());
    return true;
}

// Waits until descriptor is readable, at most until deadline; false when it is not.
bool AwaitReadable(int descriptor, int64_t deadline) {
    // The remaining time is computed anew each round, so that interruptions by signals do not
    // lengthen the wait.
    for (;;) {
        const int64_t left = deadline - NowMilliseconds();
        if (left <= 0) return false;
        pollfd wait{descriptor, POLLIN, 0};
        const int ready = poll(&wait, 1, static_cast<int>(left));
        if (ready > 0) return true;
        if (ready < 0 && errno != EINTR) return false;
    }
}

// The kernel supplies the peer's user id, so the sender cannot simply claim one.
bool FromThisUser(int connection) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           peer.uid == getuid();
}

// The request's name: the bytes before the first NUL. False when none comes in time or the
// request is too long.
bool ReadRequest(int connection, std::string& name) {
    // One deadline covers the whole request: a client that sends byte by byte gets no extra time
    // and cannot hold up the server's only thread for longer.
    const int64_t deadline = NowMilliseconds() + RequestMilliseconds;
    char buffer[512];
    name.clear();
    while (AwaitReadable(connection, deadline)) {
        const ssize_t got = recv(connection, buffer, sizeof buffer, 0);
        if (got < 0 && errno == EINTR) continue;
        // A connection closed before the NUL arrives counts as no request, and the partial name is
        // not used.
        if (got <= 0) return false;
        const void* end = std::memchr(buffer, '\0', static_cast<size_t>(got));
        // A name may arrive in several pieces. Each is added whole until one holds the NUL; that
        // one is added up to it, and whatever follows is ignored.
        const size_t used =
            end != nullptr ? static_cast<const char*>(end) - buffer : static_cast<size_t>(got);
        name.append(buffer, used);
        if (name.size() > MaxHandedNameBytes) return false;
        if (end != nullptr) return true;
    }
    return false;
}

void Serve(HandOverServer& server, int connection) {
    std::string name;
    if (!FromThisUser(connection) || !ReadRequest(connection, name)) return;
    // An empty name is answered but neither queued nor announced.
    if (!name.empty()) {
        QueueHandedName(server, name);
        if (server.onHanded) server.onHanded();
    }
    // Sent after queueing, so a sender that gets the answer knows its name is in the queue.
    // MSG_NOSIGNAL turns a vanished peer into an error instead of a SIGPIPE that would end the
    // process.
    send(connection, Answer.data(), Answer.size(), MSG_NOSIGNAL);
}

void ServeUntilStopped(HandOverServer& server) {
    pollfd waits[2] = {{server.listener, POLLIN, 0}, {server.stopSignal, POLLIN, 0}};
    for (;;) {
        const int ready = poll(waits, 2, -1);
        if (ready < 0 && errno == EINTR) continue;
        // The stop signal is checked before accepting, so it wins over a connection that is
        // waiting at the same time.
        if (ready < 0 || waits[1].revents != 0) return;
        const int connection = accept4(server.listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) continue;
        Serve(server, connection);
        close(connection);
    }
}

// A socket bound at path with mode 0600 and listening; -1 when that fails.
int Listen(const std::string& path) {
    sockaddr_un address;
    if (!AddressOf(path, address)) return -1;
    const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0) return -1;
    // bind fails when the path exists, so a socket file left by an earlier run has to go first.
    // This would also remove one in use, so the caller must know that no other server has this
    // path.
    unlink(path.c_str());
    // The mode is set as the socket is made, so that it is never open to others.
    const mode_t mask = umask(077);
    const bool bound =
        bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    // The mask applies to the whole process, so it is put back straight after bind, whether or not
    // that worked.
    umask(mask);
    if (!bound || chmod(path.c_str(), 0600) != 0 || listen(listener, 8) != 0) {
        close(listener);
        // The file is removed only if this call made it.
        if (bound) unlink(path.c_str());
        return -1;
    }
    return listener;
}

// A connected socket to path, tried until deadline; -1 when none.
int Connect(const std::string& path, int64_t deadline) {
    sockaddr_un address;
    if (!AddressOf(path, address)) return -1;
    for (;;) {
        const int connection = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (connection < 0) return -1;
        if (connect(connection, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
            return connection;
        }
        const int error = errno;
        close(connection);
        // The server may still be starting: its path does not exist yet, or it is bound but not
        // yet listening. Other errors will not pass by waiting.
        const bool mayComeUp = error == ENOENT || error == ECONNREFUSED || error == EAGAIN;
        // Gives up when the next pause would end after the deadline. The first attempt comes
        // before this test, so a wait of 0 ms still tries once.
        if (!mayComeUp || NowMilliseconds() + ConnectRetryMilliseconds > deadline) return -1;
        usleep(ConnectRetryMilliseconds * 1000);
    }
}

// send may take only part of the bytes, so the rest is offered again until nothing is left.
bool SendAll(int connection, const char* bytes, size_t size) {
    while (size > 0) {
        const ssize_t sent = send(connection, bytes, size, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) return false;
        bytes += sent;
        size -= static_cast<size_t>(sent);
    }
    return true;
}

bool ReceiveAnswer(int connection, int64_t deadline) {
    std::string got;
    char buffer[8];
    // The answer may come in pieces. Reading stops once enough bytes are there, and extra bytes
    // make the comparison fail.
    while (got.size() < Answer.size() && AwaitReadable(connection, deadline)) {
        const ssize_t n = recv(connection, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got.append(buffer, static_cast<size_t>(n));
    }
    return got == Answer;
}

}  // namespace

bool StartHandOverServer(HandOverServer& server, const std::string& socketPath,
                         std::function<void()> onHanded) {
    server.listener = Listen(socketPath);
    if (server.listener < 0) return false;
    // Becomes readable once written to, which ends the thread's otherwise endless poll.
    server.stopSignal = eventfd(0, EFD_CLOEXEC);
    if (server.stopSignal < 0) {
        close(server.listener);
        server.listener = -1;
        unlink(socketPath.c_str());
        return false;
    }
    server.socketPath = socketPath;
    server.onHanded = std::move(onHanded);
    // Started last, because the thread reads the descriptors and onHanded without a lock. It
    // refers to server, which must stay in place until the server is stopped.
    server.thread = std::thread([&server] { ServeUntilStopped(server); });
    return true;
}

void QueueHandedName(HandOverServer& server, const std::string& name) {
    const std::lock_guard<std::mutex> hold(server.mutex);
    server.handed.push_back(name);
}

// Gives the names in the order they came; when there is none, name keeps its value.
bool TakeHandedName(HandOverServer& server, std::string& name) {
    const std::lock_guard<std::mutex> hold(server.mutex);
    if (server.handed.empty()) return false;
    name = std::move(server.handed.front());
    server.handed.erase(server.handed.begin());
    return true;
}

void StopHandOverServer(HandOverServer& server) {
    // A listener of -1 marks a server that is not running, so a second stop does nothing.
    if (server.listener < 0) return;
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(server.stopSignal, &one, sizeof one);
    // The descriptors may be closed only after this, as the thread polls them until it returns. A
    // request being served is finished first, so the join can wait for its deadline and for
    // onHanded.
    server.thread.join();
    close(server.stopSignal);
    close(server.listener);
    unlink(server.socketPath.c_str());
    server.listener = -1;
    server.stopSignal = -1;
}

HandOverAnswer HandOverName(const std::string& socketPath, const std::string& name,
                            int connectMilliseconds, int answerMilliseconds) {
    const int connection = Connect(socketPath, NowMilliseconds() + connectMilliseconds);
    if (connection < 0) return HandOverAnswer::NoAnswer;
    // The extra byte is the string's closing NUL, which marks the end of the request. A NUL within
    // the name would end it early.
    const bool answered = SendAll(connection, name.c_str(), name.size() + 1) &&
                          ReceiveAnswer(connection, NowMilliseconds() + answerMilliseconds);
    close(connection);
    // NoAnswer does not prove that the name was lost: the server may have queued it and answered
    // too late.
    return answered ? HandOverAnswer::Delivered : HandOverAnswer::NoAnswer;
}

}  // namespace qor
