/*
 * Passes every connection call of cSocketClient unchanged to the owned iSocketBackend, and Sleep
 * and NowMs to the iNetClock reference, so derived protocol code runs the same over a POSIX socket
 * or an in-memory peer. The class keeps no state beyond these two members.
 */
#include "platform/net/socket_client.h"

#include "platform/net/posix_socket.h"

namespace platform {

cSocketClient::cSocketClient() : backend(std::make_unique<cPosixSocket>()), clock(SystemNetClock()) {}

// Only a reference to the clock is stored, so the clock passed here must outlive the client.
cSocketClient::cSocketClient(std::unique_ptr<iSocketBackend> backend_, iNetClock& clock_)
    : backend(std::move(backend_)), clock(clock_) {}

// Closes the connection even if the caller never did; the backend object itself is then destroyed
// by the unique_ptr.
cSocketClient::~cSocketClient() { backend->Close(); }

int cSocketClient::ConnectTo(int port, const char* address, int timeoutSeconds) {
    return backend->Connect(port, address, timeoutSeconds);
}

void cSocketClient::CloseConnection() { backend->Close(); }

size_t cSocketClient::SendBytes(const void* data, size_t length) { return backend->Send(data, length); }

size_t cSocketClient::ReceiveBytes(void* buffer, size_t length) { return backend->Receive(buffer, length); }

size_t cSocketClient::PeekBytes(void* buffer, size_t length) { return backend->Peek(buffer, length); }

bool cSocketClient::IsConnected() { return backend->IsConnected(); }

bool cSocketClient::IsDataWaiting() { return backend->IsDataWaiting(); }

bool cSocketClient::HasPeerFinished() { return backend->HasPeerFinished(); }

bool cSocketClient::WaitForData(uint32_t limitMs) { return backend->WaitForData(limitMs); }

int cSocketClient::ResolveHostName(const char* name, char* buffer, size_t size) {
    return backend->ResolveHostName(name, buffer, size);
}

bool cSocketClient::IsDottedAddress(const char* text) { return platform::IsDottedAddress(text); }

void cSocketClient::Sleep(uint32_t milliseconds) { clock.SleepMs(milliseconds); }

uint64_t cSocketClient::NowMs() { return clock.NowMs(); }

}  // namespace platform
