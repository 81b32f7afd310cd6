/*
 * Client side of the server protocol, built on cSocketClient: connecting with name resolution,
 * logging in, and moving to a sub-server. Requests are built in cMESSAGE_DATA and turned into
 * packets numbered by NextSequence. Login stores the user name, and SwitchToSubserver later reuses
 * it to log in to the sub-server it reconnects to. Each operation ends in Report, which appends
 * the result text and passes the line to OnReport. Password buffers are wiped after use, and the
 * destructor closes the connection and clears all stored state.
 */
#include "online/vek_client.h"

#include <string.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "foundation/base/errors.h"

namespace {

// Copies at most size - 1 characters of text and a NUL; null copies "".
void CopyText(char* destination, const char* text, size_t size) {
    std::snprintf(destination, size, "%s", text != nullptr ? text : "");
}

}  // namespace

// Every array is zero-initialised, so userName and address read as empty strings before first use.
cVEK_CLIENT::cVEK_CLIENT() : statistics{}, queue{}, queueCount(0), userName{}, nextSequence(0), address{} {}

cVEK_CLIENT::cVEK_CLIENT(std::unique_ptr<platform::iSocketBackend> backend, platform::iNetClock& clock)
    : cSocketClient(std::move(backend), clock),
      statistics{},
      queue{},
      queueCount(0),
      userName{},
      nextSequence(0),
      address{} {}

// The destructor closes the connection first, then clears the statistics, queued packets and
// names.
cVEK_CLIENT::~cVEK_CLIENT() {
    CloseConnection();
    explicit_bzero(statistics, sizeof statistics);
    explicit_bzero(queue, sizeof queue);
    explicit_bzero(userName, sizeof userName);
    explicit_bzero(address, sizeof address);
    queueCount = 0;
    nextSequence = 0;
}

int cVEK_CLIENT::MapConnectResult(int socketResult) const {
    switch (socketResult) {
    case platform::SOCKET_OK:
        return RESULT_OK;
    case platform::SOCKET_TIMEOUT:
        return RESULT_TIMEOUT;
    case platform::SOCKET_IN_USE:
        return RESULT_SOCKET_IN_USE;
    case platform::SOCKET_CREATION_FAILED:
        return RESULT_SOCKET_CREATION_FAILED;
    case platform::SOCKET_BAD_ADDRESS:
        return RESULT_INVALID_ADDRESS;
    default:
        return RESULT_CONNECTION_FAILED;
    }
}

// The host is stored before the connection check, so a call made while connected replaces address
// but keeps the existing connection and returns RESULT_OK.
int cVEK_CLIENT::Connect(const char* host, int port) {
    CopyText(address, host, sizeof address);
    if (IsConnected()) {
        return RESULT_OK;
    }
    int result = RESULT_OK;
    if (!IsDottedAddress(address)) {
        LogToFile("VEK Client: solving name \"%s\"", address);
        char resolved[ADDRESS_SIZE] = {};
        // When the host is null or the lookup fails, the connect step is skipped, and only the
        // error is reported.
        if (host == nullptr || ResolveHostName(address, resolved, sizeof resolved) != 0) {
            result = RESULT_INVALID_ADDRESS;  // the buffer keeps the name
        } else {
            CopyText(address, resolved, sizeof address);
        }
        LogToFile("VEK Client: name solved to address: %s", address);
    }
    if (result == RESULT_OK) {
        LogToFile("VEK Client: start connecting to %s port:%d", address, port);
        // Socket-level codes go through MapConnectResult; any code not listed there becomes
        // RESULT_CONNECTION_FAILED.
        result = MapConnectResult(ConnectTo(port, address, CONNECT_TIMEOUT_S));
        LogToFile("VEK Client: connection result: %s ", ResultText(result));
    }
    Report(result, "Connecting to server: %s:%d...", host != nullptr ? host : "", port);
    return result;
}

// The result stays RESULT_CONNECTION_FAILED when not connected and becomes RESULT_FAILED when a
// string cannot be put. Otherwise it is whatever WaitForResult leaves in it.
int cVEK_CLIENT::Login(const char* user, const char* password) {
    int result = RESULT_CONNECTION_FAILED;
    if (IsConnected()) {
        cMESSAGE_DATA data;
        cPACKET packet{};
        if (BuildLoginData(data, user, password) != 0) {
            result = RESULT_FAILED;
        } else if (data.ToPacket(packet, MSG_LOGIN, NextSequence()) != RESULT_OK) {
            result = RESULT_INVALID_MESSAGE;
        } else {
            WaitForResult(packet, &result, 5);
        }
        data.Wipe();
        explicit_bzero(&packet, sizeof packet);
    }
    // The name is stored even when the login failed or no connection exists; SwitchToSubserver
    // logs in with it.
    CopyText(userName, user, sizeof userName);
    Report(result, "Login to server as \"%s\"...", user != nullptr ? user : "");
    return result;
}

int cVEK_CLIENT::LoginSubserver(uint32_t id, const char* user, const char* password) {
    int result = RESULT_FAILED;
    if (!IsConnected()) {
        result = RESULT_CONNECTION_FAILED;
    } else {
        cMESSAGE_DATA data;
        cPACKET packet{};
        if (data.PutU32(id) && data.PutString(user) && data.PutString(password) &&
            data.ToPacket(packet, MSG_SUBSERVER_LOGIN, NextSequence()) == RESULT_OK) {
            int code = RESULT_CONNECTION_FAILED;
            // A WaitForResult failure replaces the code with RESULT_CONNECTION_FAILED, while a
            // failed put or ToPacket leaves RESULT_FAILED.
            result = WaitForResult(packet, &code, 5) ? code : RESULT_CONNECTION_FAILED;
        }
        data.Wipe();
        explicit_bzero(&packet, sizeof packet);
    }
    Report(result, "Login to subserver - id:%d...", static_cast<int>(id));
    return result;
}

// Matching the sequence drops replies to earlier requests. id may already have been written when
// reading status then fails.
bool cVEK_CLIENT::IsSubserverReplyFor(cPACKET& reply, uint32_t sequence, uint32_t* id, uint32_t* status) {
    cMESSAGE_DATA data;
    uint32_t replySequence = 0;
    return reply.GetType() == MSG_SUBSERVER_REPLY && data.FromPacket(reply) == RESULT_OK &&
           data.GetU32(&replySequence) && replySequence == sequence && data.GetU32(id) && data.GetU32(status);
}

int cVEK_CLIENT::SwitchToSubserver(const char* host, int port, uint32_t value, const char* password) {
    int result = RESULT_FAILED;
    cMESSAGE_DATA data;
    cPACKET request{};
    if (data.PutU32(value) && data.PutString(password) &&
        data.ToPacket(request, MSG_SUBSERVER_REQUEST, NextSequence()) == RESULT_OK) {
        // The pauses are 50, 100, 200, 400, 800 and 1600 ms, and 3200 ends the loop, so the same
        // packet and sequence number are sent at most six times.
        for (uint32_t pause = 50; pause < 3000; pause *= 2) {
            if (!SendPacket(request)) {
                result = RESULT_CONNECTION_FAILED;
                break;
            }
            Sleep(pause);
            cPACKET reply{};
            uint32_t id = 0;
            uint32_t status = 0;
            // A missing, foreign or stale reply leads on to the next, longer attempt.
            if (!ReceivePacket(reply, 400) || !IsSubserverReplyFor(reply, request.header.sequence, &id, &status)) {
                continue;
            }
            // A status of -1 means the sub-server is full.
            if (status == 0xFFFFFFFFu) {
                result = RESULT_TOO_MANY_USERS;
                break;
            }
            // The old connection is closed first because Connect returns at once while still
            // connected.
            CloseConnection();
            Sleep(50);
            if (Connect(host, port) == RESULT_OK) {
                // Logs in with the user name kept by Login and the password given here.
                result = LoginSubserver(id, userName, password);
                break;
            }
        }
    }
    data.Wipe();
    explicit_bzero(&request, sizeof request);
    return result;
}

// Fails without copying when QUEUE_LIMIT packets are already held.
bool cVEK_CLIENT::QueuePacket(const cPACKET& packet) {
    if (queueCount >= QUEUE_LIMIT) {
        return false;
    }
    queue[queueCount++] = packet;
    return true;
}

bool cVEK_CLIENT::TakeQueuedPacket(cPACKET& packet) {
    if (queueCount == 0) {
        return false;
    }
    // Takes the newest packet, so queued packets come back last in, first out.
    packet = queue[--queueCount];
    return true;
}

// Out-of-range indexes are ignored here, and GetStat reads them as 0.
void cVEK_CLIENT::CountStat(int index, uint32_t amount) {
    if (index >= 0 && index < STAT_COUNT) {
        statistics[index] += amount;
    }
}

uint32_t cVEK_CLIENT::GetStat(int index) const { return index >= 0 && index < STAT_COUNT ? statistics[index] : 0; }

void cVEK_CLIENT::Report(int code, const char* format, ...) {
    char text[REPORT_SIZE];
    va_list arguments;
    va_start(arguments, format);
    const int written = std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    // vsnprintf returns the untruncated length, so it is clamped to the last byte. The result text
    // then starts at the NUL and is dropped when the formatted part has filled the buffer. An
    // encoding error gives used 0, leaving only the result text.
    const size_t used = written < 0 ? 0 : std::min(static_cast<size_t>(written), sizeof text - 1);
    std::snprintf(text + used, sizeof text - used, "%s", ResultText(code));
    OnReport(code, text);
}

// Does nothing here; Report calls it with the code and the finished line.
void cVEK_CLIENT::OnReport(int, const char*) {}
