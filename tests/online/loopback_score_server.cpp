/*
 * Runs a cScriptedScoreServer behind a real TCP listener on 127.0.0.1. The constructor binds a
 * kernel-chosen port and starts a thread in Run, which accepts one connection at a time and hands
 * it to Serve. Serve passes each received chunk to the script, and Play sends the resulting
 * actions back after their delays. Every wait is cut into POLL_SLICE_MS pieces, and IsOver is
 * checked between them, so the thread ends within about one slice after Stop or the deadline.
 * UnusedLoopbackPort binds port 0 briefly to learn a free port number.
 */
#include "tests/online/loopback_score_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/system/clock.h"

namespace {

// Upper bound on every blocking wait (poll and sleep), so a stop or an expired deadline is noticed
// within roughly 20 ms.
constexpr int POLL_SLICE_MS = 20;

}  // namespace

// The deadline is fixed here: with the default 20000 ms it falls 20 seconds after construction on
// the monotonic clock, whether or not a client ever connects.
cLoopbackScoreServer::cLoopbackScoreServer(cScriptedScoreServer& server_, uint32_t lifetimeMs)
    : server(server_), deadline(platform::MonotonicSeconds() + lifetimeMs / 1000.0) {
    listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // Port 0 in the zeroed address lets the kernel pick a free port; getsockname then writes the
    // chosen one back into the same struct.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), size) != 0 || listen(listener, 4) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        // On any failure port stays 0 and no thread starts, so GetPort reports 0; a listener that
        // was opened is still closed by Stop.
        return;
    }
    port = ntohs(address.sin_port);
    // Started last, after listener and port are set, so Run only ever sees a listening socket.
    thread = std::thread([this] { Run(); });
}

cLoopbackScoreServer::~cLoopbackScoreServer() { Stop(); }

void cLoopbackScoreServer::Stop() {
    // The flag goes up first so the loops in Run, Serve and Play leave at their next slice; the
    // listener is closed only after join, so the thread never polls a closed descriptor.
    stopping = true;
    if (thread.joinable()) {
        thread.join();
    }
    if (listener >= 0) {
        close(listener);
        listener = -1;
    }
}

bool cLoopbackScoreServer::IsOver() const { return stopping || platform::MonotonicSeconds() >= deadline; }

void cLoopbackScoreServer::Run() {
    while (!IsOver()) {
        pollfd entry{listener, POLLIN, 0};
        if (poll(&entry, 1, POLL_SLICE_MS) == 1) {
            // Connections are served one after another on this thread; a second client waits in
            // the backlog of 4 until the first is done.
            const int connection = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection >= 0) {
                Serve(connection);
                close(connection);
            }
        }
    }
}

void cLoopbackScoreServer::Serve(int connection) {
    // The script's greeting goes out first; if it already hangs up (Play returns false), the
    // connection is closed without reading.
    if (!Play(connection, server.OnConnect())) {
        return;
    }
    uint8_t buffer[2048];
    while (!IsOver()) {
        pollfd entry{connection, POLLIN, 0};
        if (poll(&entry, 1, POLL_SLICE_MS) != 1) {
            continue;
        }
        const ssize_t count = recv(connection, buffer, sizeof buffer, 0);
        // A recv of 0 means the peer closed and a negative value is an error; either ends this
        // connection, as does a scripted close.
        if (count <= 0 || !Play(connection, server.OnBytes(buffer, static_cast<size_t>(count)))) {
            return;  // the client left or the script hung up
        }
    }
}

bool cLoopbackScoreServer::Play(int connection, const tActions& actions) {
    for (const sServerAction& action : actions) {
        // The delay is slept in whole slices, so it rounds up: a 30 ms delay sleeps at 0 and 20,
        // then stops at 40, giving 40 ms.
        for (uint32_t waited = 0; waited < action.delayMs && !IsOver(); waited += POLL_SLICE_MS) {
            platform::SleepMs(POLL_SLICE_MS);
        }
        if (!action.bytes.empty()) {
            // MSG_NOSIGNAL keeps a send to a closed peer from raising SIGPIPE in the test process.
            send(connection, action.bytes.data(), action.bytes.size(), MSG_NOSIGNAL);
        }
        // A close action ends the list after its own bytes are sent; later actions are not played.
        if (action.close) {
            return false;
        }
    }
    return true;
}

// Binds port 0 to learn a free port number and releases it at once; the tests use it as a port
// where connecting fails.
int UnusedLoopbackPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    bind(fd, reinterpret_cast<sockaddr*>(&address), size);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    close(fd);
    return ntohs(address.sin_port);
}
