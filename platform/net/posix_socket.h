#pragma once
#include "platform/net/socket_backend.h"

// TCP client connection over POSIX sockets (IPv4).
namespace platform {

class cPosixSocket : public iSocketBackend {
public:
    cPosixSocket() = default;
    ~cPosixSocket() override;
    cPosixSocket(const cPosixSocket&) = delete;
    cPosixSocket& operator=(const cPosixSocket&) = delete;

    int Connect(int port, const char* address, int timeoutSeconds) override;
    void Close() override;
    size_t Send(const void* data, size_t length) override;
    size_t Receive(void* buffer, size_t length) override;
    size_t Peek(void* buffer, size_t length) override;
    bool IsConnected() override;
    bool IsDataWaiting() override;
    bool HasPeerFinished() override;
    bool WaitForData(uint32_t limitMs) override;
    int ResolveHostName(const char* name, char* buffer, size_t size) override;

    static constexpr int SEND_ROOM_WAIT_MS = 200;  // longest wait for send-buffer room per Send

private:
    short PollNow(short events) const;  // revents of a zero-time poll, 0 when closed
    int fd = -1;
};

}  // namespace platform
