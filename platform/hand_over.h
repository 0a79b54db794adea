// Handing a file to the copy of the program that already runs: a Unix socket in a folder of
// the user's own (see PrivateRuntimeFolder), readable and writable by the user alone. The
// running copy listens on a thread of its own, so that it answers even while a message box
// holds its window's loop; the loop takes the handed names when it is woken.
//
// A request is a file's full name ended by a NUL byte (only the NUL: no file, a check that the
// copy answers); the answer is "ok\n" once the name is queued.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qor {

// The longest name a request may carry.
constexpr size_t MaxHandedNameBytes = 4096;

struct HandOverServer {
    std::string socketPath;
    int listener = -1;
    int stopSignal = -1;  // an event descriptor that ends the thread's wait
    std::thread thread;
    std::function<void()> onHanded;  // called on the server's thread after each queued name
    std::mutex mutex;
    std::vector<std::string> handed;  // guarded by mutex
};

// Listens at socketPath (a stale socket left there by a copy that was killed is removed
// first: the caller holds the instance lock). onHanded is called on the server's thread each
// time a name has been queued. False when the socket cannot be made.
bool StartHandOverServer(HandOverServer& server, const std::string& socketPath,
                         std::function<void()> onHanded);
// Queues name as if a later start had handed it over (a file chosen in the window); from any
// thread, with or without a running server.
void QueueHandedName(HandOverServer& server, const std::string& name);
// The oldest handed name not yet taken; false when there is none.
bool TakeHandedName(HandOverServer& server, std::string& name);
// Ends the thread, closes and removes the socket.
void StopHandOverServer(HandOverServer& server);

enum class HandOverAnswer {
    Delivered,  // the running copy queued the name
    NoAnswer,   // no copy listens, or it did not answer in time
};

// Sends name (empty: only asks whether the copy answers) to the copy listening at
// socketPath. Tries to connect for up to connectMilliseconds (a copy that has just taken
// its lock may not listen yet), then waits up to answerMilliseconds for the answer.
HandOverAnswer HandOverName(const std::string& socketPath, const std::string& name,
                            int connectMilliseconds, int answerMilliseconds);

}  // namespace qor
