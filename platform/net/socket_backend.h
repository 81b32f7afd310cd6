#pragma once
#include <cstddef>
#include <cstdint>

// One TCP stream connection as the socket client class sees it. Implemented over POSIX sockets
// (posix_socket.h) and in memory with a scripted peer (memory_socket.h).
namespace platform {

// Result codes of connecting, as the client kit numbers them.
enum eSOCKET_RESULT : int {
    SOCKET_OK = 0,
    SOCKET_TIMEOUT = 5,  // no answer within the time-out
    SOCKET_IN_USE = 16,  // a live connection is already open
    SOCKET_CREATION_FAILED = 17,
    SOCKET_CONNECT_FAILED = 19,  // refused, unreachable or reset while connecting
    SOCKET_BAD_ADDRESS = 100,    // the address text is not a dotted IPv4 address
};

class iSocketBackend {
public:
    virtual ~iSocketBackend() = default;

    // Connects to a dotted IPv4 address; waits at most timeoutSeconds. Returns an eSOCKET_RESULT.
    // An open connection that the peer has ended is closed first, so only a live one gives 16.
    virtual int Connect(int port, const char* address, int timeoutSeconds) = 0;
    // Closes the connection, if any; a later Connect starts afresh.
    virtual void Close() = 0;
    // Sends all bytes unless the connection fails; returns the count sent (short on failure),
    // never raising a signal. Waits a bounded time for room in the send buffer.
    virtual size_t Send(const void* data, size_t length) = 0;
    // Reads up to length bytes that are already there; never waits. Returns the count read (0: none).
    virtual size_t Receive(void* buffer, size_t length) = 0;
    // As Receive, but the bytes stay to be read again.
    virtual size_t Peek(void* buffer, size_t length) = 0;
    // True while a connection is open and the peer has neither closed nor reset it; bytes still
    // waiting to be read keep it connected.
    virtual bool IsConnected() = 0;
    // True when at least one byte can be read at once.
    virtual bool IsDataWaiting() = 0;
    // True when the peer has finished sending: no byte beyond those waiting will ever come.
    virtual bool HasPeerFinished() = 0;
    // Waits until a byte can be read or the connection ends, at most limitMs; true when data waits.
    virtual bool WaitForData(uint32_t limitMs) = 0;
    // Resolves a host name to a dotted IPv4 address text in buffer; 0 on success, else non-zero.
    virtual int ResolveHostName(const char* name, char* buffer, size_t size) = 0;
};

// True when text is a numeric IPv4 address ("192.168.0.1").
bool IsDottedAddress(const char* text);

}  // namespace platform
