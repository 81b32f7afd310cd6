#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/net/net_clock.h"
#include "platform/net/socket_backend.h"

// Stand-in for the TCP client kit's socket client class: one connection and the operations
// a protocol client derives from. The connection and the clock are seams: by default a POSIX
// socket and the system clock, in tests an in-memory socket and a virtual clock.
namespace platform {

class cSocketClient {
public:
    cSocketClient();  // POSIX socket, system clock
    cSocketClient(std::unique_ptr<iSocketBackend> backend, iNetClock& clock);
    virtual ~cSocketClient();
    cSocketClient(const cSocketClient&) = delete;
    cSocketClient& operator=(const cSocketClient&) = delete;

    // Connects to a dotted IPv4 address within timeoutSeconds; an eSOCKET_RESULT.
    virtual int ConnectTo(int port, const char* address, int timeoutSeconds);
    virtual void CloseConnection();
    // Bytes sent (short or 0 on failure).
    virtual size_t SendBytes(const void* data, size_t length);
    // Bytes read without waiting (0: none).
    virtual size_t ReceiveBytes(void* buffer, size_t length);
    size_t PeekBytes(void* buffer, size_t length);
    bool IsConnected();
    bool IsDataWaiting();
    bool HasPeerFinished();
    // Waits at most limitMs for readable data; true when some waits.
    bool WaitForData(uint32_t limitMs);
    // 0 with the dotted address in buffer, else non-zero.
    int ResolveHostName(const char* name, char* buffer, size_t size);
    static bool IsDottedAddress(const char* text);

    // The clock seam: all waiting of derived protocol code goes through these.
    void Sleep(uint32_t milliseconds);
    uint64_t NowMs();

private:
    std::unique_ptr<iSocketBackend> backend;
    iNetClock& clock;
};

}  // namespace platform
