#pragma once
// The test score server on 127.0.0.1 at an ephemeral port, served by a thread of its own. It
// stops by itself after its lifetime; read the server's accounts only after Stop().
#include <atomic>
#include <thread>

#include "tests/online/scripted_score_server.h"

class cLoopbackScoreServer {
public:
    explicit cLoopbackScoreServer(cScriptedScoreServer& server, uint32_t lifetimeMs = 20000);
    ~cLoopbackScoreServer();
    cLoopbackScoreServer(const cLoopbackScoreServer&) = delete;
    cLoopbackScoreServer& operator=(const cLoopbackScoreServer&) = delete;

    int GetPort() const { return port; }  // 0 when the socket could not be opened
    void Stop();                          // ends the thread and waits for it

private:
    void Run();
    void Serve(int connection);
    bool Play(int connection, const tActions& actions);  // false once the server hung up
    bool IsOver() const;

    cScriptedScoreServer& server;
    int listener = -1;
    int port = 0;
    double deadline;  // seconds on the monotonic clock
    std::atomic<bool> stopping{false};
    std::thread thread;
};

// A port on 127.0.0.1 that nothing listens on (bound once, then released).
int UnusedLoopbackPort();
