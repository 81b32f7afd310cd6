/*
 * Runs a loopback HTTP server for tests. The constructor binds a port the kernel picks and starts
 * an accept thread, which gives each connection its own worker. A worker reads up to the blank
 * line after the headers, logs the path, looks up the fixed answer, waits out its delay and sends
 * one response with "Connection: close". Answers, the log and the worker list share one mutex.
 * Every wait is polled in slices, so once stopping is set the destructor can join the acceptor
 * first, which stops new workers, and then each worker.
 */
#include "tests/launcher/http_test_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

namespace {

// This is the longest a waiting thread goes without noticing stopping.
constexpr int POLL_SLICE_MS = 50;

// Port 0 lets the kernel choose a free port. Returns -1 when binding or listening fails.
int BoundSocket(bool listen) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || (listen && ::listen(fd, 16) != 0)) {
        close(fd);
        return -1;
    }
    return fd;
}

int PortOf(int fd) {
    sockaddr_in address{};
    socklen_t length = sizeof(address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

// Returns true once fd has data or, for a listener, a pending connection. Returns false as soon as
// stopping is set.
bool WaitReadable(int fd, const std::atomic<bool>& stopping) {
    pollfd entry{fd, POLLIN, 0};
    while (!stopping) {
        if (poll(&entry, 1, POLL_SLICE_MS) > 0) return true;
    }
    return false;
}

std::string StatusText(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 302:
        return "Found";
    case 404:
        return "Not Found";
    default:
        return "Status";
    }
}

// Path of the request line "GET /path HTTP/1.1".
std::string RequestPath(const std::string& request) {
    // For "GET /a?x=1 HTTP/1.1", start is 3 and end is 10, giving "/a?x=1". With no second space,
    // the rest of the text is taken; with no space at all, the path is empty.
    const size_t start = request.find(' ');
    if (start == std::string::npos) return "";
    const size_t end = request.find(' ', start + 1);
    return request.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
}

void SendAll(int fd, const std::string& data) {
    size_t sent = 0;
    while (sent < data.size()) {
        // send may take only part of the data. MSG_NOSIGNAL keeps a closed client from raising
        // SIGPIPE, and any failure just ends the send.
        const ssize_t n = send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += size_t(n);
    }
}

}  // namespace

cHTTP_TEST_SERVER::sANSWER cHTTP_TEST_SERVER::Page(std::string body, std::string contentType) {
    sANSWER answer;
    answer.body = std::move(body);
    answer.contentType = std::move(contentType);
    return answer;
}

cHTTP_TEST_SERVER::sANSWER cHTTP_TEST_SERVER::Status(int status) {
    sANSWER answer;
    answer.status = status;
    answer.body = "status " + std::to_string(status);
    return answer;
}

cHTTP_TEST_SERVER::sANSWER cHTTP_TEST_SERVER::Redirect(const std::string& location) {
    sANSWER answer;
    answer.status = 302;
    // There is no body, so Content-Length is 0.
    answer.extraHeaders = "Location: " + location + "\r\n";
    return answer;
}

cHTTP_TEST_SERVER::cHTTP_TEST_SERVER() {
    listener = BoundSocket(true);
    if (listener < 0) return;
    port = PortOf(listener);
    acceptor = std::thread([this] { AcceptLoop(); });
}

cHTTP_TEST_SERVER::~cHTTP_TEST_SERVER() {
    stopping = true;
    if (acceptor.joinable()) acceptor.join();
    for (std::thread& worker : workers) worker.join();
    if (listener >= 0) close(listener);
}

void cHTTP_TEST_SERVER::Answer(const std::string& path, sANSWER answer) {
    std::lock_guard lock(mutex);
    answers[path] = std::move(answer);
}

// Counts exact matches, so a path with a query string counts as a different path.
int cHTTP_TEST_SERVER::Requests(const std::string& path) const {
    std::lock_guard lock(mutex);
    return int(std::count(log.begin(), log.end(), path));
}

// Binds without listening and closes at once, leaving a port with no listener.
int cHTTP_TEST_SERVER::UnusedPort() {
    const int fd = BoundSocket(false);
    const int unused = PortOf(fd);
    close(fd);
    return unused;
}

void cHTTP_TEST_SERVER::AcceptLoop() {
    while (WaitReadable(listener, stopping)) {
        const int connection = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        // A failed accept is skipped and the loop polls again.
        if (connection < 0) continue;
        std::lock_guard lock(mutex);
        workers.emplace_back([this, connection] { Serve(connection); });
    }
}

void cHTTP_TEST_SERVER::Serve(int connection) {
    std::string request;
    char buffer[4096];
    // Stops at the end of the headers, at 64 KiB, on close or error, or once stopping is set.
    // Bytes read past the headers are ignored.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536 &&
           WaitReadable(connection, stopping)) {
        const ssize_t n = recv(connection, buffer, sizeof(buffer), 0);
        if (n <= 0) break;
        request.append(buffer, size_t(n));
    }
    // A request without a full header block is neither logged nor answered; the connection is only
    // closed.
    if (request.find("\r\n\r\n") != std::string::npos) {
        const std::string path = RequestPath(request);
        {
            std::lock_guard lock(mutex);
            log.push_back(path);
        }
        // Find is called after the log lock is released because it takes the same non-recursive
        // mutex.
        const sANSWER answer = Find(path);
        // The delay is slept in slices, so a stopping server need not wait it out.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(answer.delayMs);
        while (!stopping && std::chrono::steady_clock::now() < until) usleep(POLL_SLICE_MS * 1000);
        SendAll(connection, "HTTP/1.1 " + std::to_string(answer.status) + " " + StatusText(answer.status) +
                                "\r\nContent-Type: " + answer.contentType +
                                "\r\nContent-Length: " + std::to_string(answer.body.size()) +
                                "\r\nConnection: close\r\n" + answer.extraHeaders + "\r\n" + answer.body);
    }
    close(connection);
}

cHTTP_TEST_SERVER::sANSWER cHTTP_TEST_SERVER::Find(const std::string& path) const {
    std::lock_guard lock(mutex);
    auto found = answers.find(path);
    if (found != answers.end()) return found->second;
    // The answer is returned as a copy, so the caller uses it without the lock. Unknown paths get
    // "status 404".
    return Status(404);
}
