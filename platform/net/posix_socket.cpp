/*
 * Implements the socket backend over a nonblocking IPv4 TCP descriptor, where -1 means no
 * connection. Connect waits for completion through poll up to its time-out. Send keeps writing
 * until the data is out or a bounded wait for room runs out. Receive and Peek never block, and the
 * state queries poll with a zero time-out.
 */
#include "platform/net/posix_socket.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/system/clock.h"

namespace platform {

namespace {

// poll on one descriptor, resuming after signals until limitMs has passed; the revents or 0.
short PollFor(int fd, short events, int limitMs) {
    // The deadline is fixed once, so each retry after a signal waits only what remains of limitMs.
    const double deadline = MonotonicSeconds() + limitMs / 1000.0;
    for (;;) {
        pollfd entry{fd, events, 0};
        const int ready = poll(&entry, 1, limitMs);
        if (ready > 0) {
            return entry.revents;
        }
        // A time-out and any error other than an interrupt both report no events.
        if (ready == 0 || errno != EINTR) {
            return 0;
        }
        limitMs = static_cast<int>((deadline - MonotonicSeconds()) * 1000.0);
        if (limitMs < 0) {
            limitMs = 0;
        }
    }
}

}  // namespace

bool IsDottedAddress(const char* text) {
    in_addr address{};
    return text != nullptr && inet_pton(AF_INET, text, &address) == 1;
}

cPosixSocket::~cPosixSocket() { Close(); }

int cPosixSocket::Connect(int port, const char* address, int timeoutSeconds) {
    sockaddr_in target{};
    target.sin_family = AF_INET;
    if (address == nullptr || port <= 0 || port > 65535 || inet_pton(AF_INET, address, &target.sin_addr) != 1) {
        return SOCKET_BAD_ADDRESS;
    }
    target.sin_port = htons(static_cast<uint16_t>(port));
    if (fd >= 0) {
        if (IsConnected()) {
            return SOCKET_IN_USE;
        }
        Close();
    }
    // The socket is nonblocking, so connect returns at once with EINPROGRESS and the time-out is
    // enforced by polling for writability.
    fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return SOCKET_CREATION_FAILED;
    }
    if (connect(fd, reinterpret_cast<const sockaddr*>(&target), sizeof target) == 0) {
        return SOCKET_OK;
    }
    int result = SOCKET_CONNECT_FAILED;
    if (errno == EINPROGRESS) {
        const short revents = PollFor(fd, POLLOUT, timeoutSeconds * 1000);
        int error = 0;
        socklen_t size = sizeof error;
        if (revents == 0) {
            result = SOCKET_TIMEOUT;
        } else if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0) {
            return SOCKET_OK;
        }
    }
    // Each failure after the socket was created closes it here, so fd is -1 after a failed
    // Connect.
    Close();
    return result;
}

void cPosixSocket::Close() {
    if (fd >= 0) {
        close(fd);
        fd = -1;
    }
}

size_t cPosixSocket::Send(const void* data, size_t length) {
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    size_t sent = 0;
    // One deadline covers the whole call, so a slow peer stalls Send for at most SEND_ROOM_WAIT_MS
    // in total, and the result can be fewer bytes than length.
    const double deadline = MonotonicSeconds() + SEND_ROOM_WAIT_MS / 1000.0;
    while (fd >= 0 && sent < length) {
        // MSG_NOSIGNAL makes a write to a closed peer fail with an error instead of raising
        // SIGPIPE.
        const ssize_t count = send(fd, bytes + sent, length - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (count > 0) {
            sent += static_cast<size_t>(count);
            continue;
        }
        if (count < 0 && errno == EINTR) {
            continue;
        }
        const int left = static_cast<int>((deadline - MonotonicSeconds()) * 1000.0);
        if (count == 0 || (errno != EAGAIN && errno != EWOULDBLOCK) || left <= 0 ||
            (PollFor(fd, POLLOUT, left) & POLLOUT) == 0) {
            break;
        }
    }
    return sent;
}

size_t cPosixSocket::Receive(void* buffer, size_t length) {
    if (fd < 0 || length == 0) {
        return 0;
    }
    const ssize_t count = recv(fd, buffer, length, MSG_DONTWAIT);
    // An error, no data yet and an orderly close all read as 0 bytes.
    return count > 0 ? static_cast<size_t>(count) : 0;
}

size_t cPosixSocket::Peek(void* buffer, size_t length) {
    if (fd < 0 || length == 0) {
        return 0;
    }
    const ssize_t count = recv(fd, buffer, length, MSG_DONTWAIT | MSG_PEEK);
    return count > 0 ? static_cast<size_t>(count) : 0;
}

short cPosixSocket::PollNow(short events) const { return fd < 0 ? 0 : PollFor(fd, events, 0); }

bool cPosixSocket::IsConnected() {
    if (fd < 0) {
        return false;
    }
    const short revents = PollNow(POLLIN);
    if (revents & POLLIN) {
        uint8_t byte = 0;
        const ssize_t count = recv(fd, &byte, 1, MSG_DONTWAIT | MSG_PEEK);
        // A readable socket with a zero-byte peek means the peer closed, while a would-block or an
        // interrupt leaves the connection counted as open.
        return count > 0 || (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR));
    }
    return (revents & (POLLERR | POLLHUP | POLLNVAL)) == 0;
}

bool cPosixSocket::IsDataWaiting() {
    uint8_t byte = 0;
    return Peek(&byte, 1) == 1;
}

bool cPosixSocket::HasPeerFinished() {
    // POLLRDHUP reports that the peer shut down its sending side, even while unread data remains.
    return fd < 0 || (PollNow(POLLRDHUP) & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL)) != 0;
}

bool cPosixSocket::WaitForData(uint32_t limitMs) {
    if (fd < 0) {
        return false;
    }
    return (PollFor(fd, POLLIN, static_cast<int>(limitMs)) & POLLIN) != 0 && IsDataWaiting();
}

int cPosixSocket::ResolveHostName(const char* name, char* buffer, size_t size) {
    if (name == nullptr || buffer == nullptr || size == 0) {
        return EAI_FAIL;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int error = getaddrinfo(name, nullptr, &hints, &found);
    if (error != 0) {
        return error;
    }
    // Only the first result is used, and the AF_INET hint makes its address a sockaddr_in.
    const auto* ipv4 = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    const bool written = inet_ntop(AF_INET, &ipv4->sin_addr, buffer, static_cast<socklen_t>(size)) != nullptr;
    freeaddrinfo(found);
    return written ? 0 : EAI_OVERFLOW;
}

}  // namespace platform
