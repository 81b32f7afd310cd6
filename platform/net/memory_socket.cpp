/*
 * Implements an in-process socket whose peer, an iMemoryPeer, is called synchronously on connect,
 * send and close. The peer's replies are queued as chunks stamped with a due time on the injected
 * clock. Reads, peeks and state queries consider only chunks already due, and an empty chunk marks
 * the peer's hang-up, after which no later chunk is read.
 */
#include "platform/net/memory_socket.h"

#include <algorithm>
#include <cstring>

namespace platform {

cMemorySocket::cMemorySocket(iMemoryPeer& peer_, iNetClock& clock_) : peer(peer_), clock(clock_) {
    AddHostName("localhost", "127.0.0.1");
}

uint64_t cMemorySocket::LastDueMs() const { return inbound.empty() ? 0 : inbound.back().dueMs; }

void cMemorySocket::Deliver(const void* data, size_t size, uint32_t delayMs) {
    if (size == 0) {
        return;
    }
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    // Due times never decrease: at now 100, a delivery with delay 50 is due at 150, and a later
    // one with delay 0 also gets 150 rather than 100, so it cannot overtake the first.
    inbound.push_back({std::max(clock.NowMs() + delayMs, LastDueMs()), std::vector<uint8_t>(bytes, bytes + size)});
}

void cMemorySocket::DeliverClose(uint32_t delayMs) {
    inbound.push_back({std::max(clock.NowMs() + delayMs, LastDueMs()), {}});
}

void cMemorySocket::AddHostName(const std::string& name, const std::string& address) {
    hostNames.emplace_back(name, address);
}

int cMemorySocket::Connect(int port, const char* address, int timeoutSeconds) {
    if (!IsDottedAddress(address) || port <= 0 || port > 65535) {
        return SOCKET_BAD_ADDRESS;
    }
    if (open) {
        if (IsConnected()) {
            return SOCKET_IN_USE;
        }
        Close();
    }
    // Cleared before OnConnect because the peer may already deliver from inside it, and those
    // chunks must survive a successful connect.
    inbound.clear();
    const int result = peer.OnConnect(port, address, *this);
    if (result == SOCKET_TIMEOUT) {
        // The whole time-out passes on the clock, so a virtual clock jumps ahead by it.
        clock.SleepMs(static_cast<uint32_t>(timeoutSeconds) * 1000u);
    }
    open = result == SOCKET_OK;
    if (!open) {
        inbound.clear();
    }
    return result;
}

void cMemorySocket::Close() {
    if (open) {
        open = false;
        inbound.clear();
        peer.OnClose();
    }
}

size_t cMemorySocket::Send(const void* data, size_t length) {
    if (!open || IsPeerClosedNow()) {
        return 0;
    }
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    sent.insert(sent.end(), bytes, bytes + length);
    peer.OnReceive(bytes, length, *this);
    return length;
}

size_t cMemorySocket::CopyDue(void* buffer, size_t length, bool consume) {
    uint8_t* out = static_cast<uint8_t*>(buffer);
    size_t copied = 0;
    const uint64_t now = clock.NowMs();
    for (auto chunk = inbound.begin(); chunk != inbound.end() && copied < length;) {
        // Copying stops at the first chunk not yet due or at a hang-up marker, so bytes are never
        // read out of order or past a close.
        if (chunk->dueMs > now || chunk->bytes.empty()) {
            break;
        }
        // A chunk larger than the room left is split: with 3 bytes of room and a 5-byte chunk,
        // Receive takes 3 and leaves 2 queued, while Peek leaves all 5.
        const size_t take = std::min(length - copied, chunk->bytes.size());
        std::memcpy(out + copied, chunk->bytes.data(), take);
        copied += take;
        if (!consume) {
            ++chunk;
        } else if (take == chunk->bytes.size()) {
            chunk = inbound.erase(chunk);
        } else {
            chunk->bytes.erase(chunk->bytes.begin(), chunk->bytes.begin() + static_cast<ptrdiff_t>(take));
        }
    }
    return copied;
}

size_t cMemorySocket::Receive(void* buffer, size_t length) { return open ? CopyDue(buffer, length, true) : 0; }

size_t cMemorySocket::Peek(void* buffer, size_t length) { return open ? CopyDue(buffer, length, false) : 0; }

bool cMemorySocket::IsPeerClosedNow() {
    const uint64_t now = clock.NowMs();
    return std::any_of(inbound.begin(), inbound.end(),
                       [now](const sChunk& chunk) { return chunk.bytes.empty() && chunk.dueMs <= now; });
}

// Data queued ahead of a due hang-up keeps the connection reported as connected until that data is
// read.
bool cMemorySocket::IsConnected() { return open && (IsDataWaiting() || !IsPeerClosedNow()); }

bool cMemorySocket::IsDataWaiting() {
    return open && !inbound.empty() && !inbound.front().bytes.empty() && inbound.front().dueMs <= clock.NowMs();
}

bool cMemorySocket::HasPeerFinished() { return !open || IsPeerClosedNow(); }

bool cMemorySocket::WaitForData(uint32_t limitMs) {
    if (!open || IsDataWaiting()) {
        return IsDataWaiting();
    }
    if (IsPeerClosedNow()) {
        return false;
    }
    const uint64_t now = clock.NowMs();
    // The front chunk is not yet due here, so the wait ends at its due time when that falls within
    // the limit; otherwise the full limit passes.
    if (!inbound.empty() && inbound.front().dueMs - now <= limitMs) {
        clock.SleepMs(static_cast<uint32_t>(inbound.front().dueMs - now));
        return IsDataWaiting();
    }
    clock.SleepMs(limitMs);
    return false;
}

int cMemorySocket::ResolveHostName(const char* name, char* buffer, size_t size) {
    for (const auto& [known, address] : hostNames) {
        if (name != nullptr && known == name && buffer != nullptr && address.size() < size) {
            std::memcpy(buffer, address.c_str(), address.size() + 1);
            return 0;
        }
    }
    return 1;
}

}  // namespace platform
