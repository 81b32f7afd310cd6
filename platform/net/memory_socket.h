#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "platform/net/net_clock.h"
#include "platform/net/socket_backend.h"

// The null socket layer: a connection to a peer object in the same process. The peer answers
// synchronously when bytes arrive; its answers become readable at a time on the given clock,
// so a scripted peer can be slow, split a packet or hang up later, all on virtual time.
namespace platform {

class cMemorySocket;

class iMemoryPeer {
public:
    virtual ~iMemoryPeer() = default;
    // Answers a connection attempt with an eSOCKET_RESULT; SOCKET_TIMEOUT lets the time-out pass.
    // On SOCKET_OK the peer may already deliver through link.
    virtual int OnConnect(int port, const char* address, cMemorySocket& link) = 0;
    // Receives the bytes of one client Send; answers through link.Deliver / link.DeliverClose.
    virtual void OnReceive(const uint8_t* data, size_t size, cMemorySocket& link) = 0;
    // The client closed the connection.
    virtual void OnClose() {}
};

class cMemorySocket : public iSocketBackend {
public:
    cMemorySocket(iMemoryPeer& peer, iNetClock& clock);

    // Peer side: bytes readable by the client delayMs after now (after earlier deliveries).
    void Deliver(const void* data, size_t size, uint32_t delayMs = 0);
    // Peer side: the peer hangs up delayMs after now; the client's sends fail from then on.
    void DeliverClose(uint32_t delayMs = 0);
    // Name resolution table of this null network ("localhost" is there from the start).
    void AddHostName(const std::string& name, const std::string& address);
    // Every byte the client sent on this connection so far.
    const std::vector<uint8_t>& GetSentBytes() const { return sent; }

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

private:
    struct sChunk {
        uint64_t dueMs;              // readable from this time on
        std::vector<uint8_t> bytes;  // empty: the peer hung up here
    };
    size_t CopyDue(void* buffer, size_t length, bool consume);
    bool IsPeerClosedNow();
    uint64_t LastDueMs() const;

    iMemoryPeer& peer;
    iNetClock& clock;
    bool open = false;
    std::deque<sChunk> inbound;
    std::vector<uint8_t> sent;
    std::vector<std::pair<std::string, std::string>> hostNames;
};

}  // namespace platform
