#pragma once
#include <cstdint>
#include <memory>

#include "online/message_data.h"
#include "online/packet.h"
#include "online/result_codes.h"
#include "platform/net/socket_client.h"

// Client side of the score server's message protocol over one TCP connection: fresh sequence
// numbers, acknowledgements, confirmed sends, request/result waits, a small queue of packets
// that came out of turn, traffic counters, log lines and a report hook.
// Everything runs on the calling thread and blocks it; every wait is bounded.
class cVEK_CLIENT : public platform::cSocketClient {
public:
    enum eSTAT : int {
        STAT_BYTES_RECEIVED = 0,  // bytes of good packets, header included
        STAT_BYTES_SENT = 1,
        STAT_PACKETS_RECEIVED = 2,
        STAT_PACKETS_SENT = 3,
        STAT_BAD_PACKETS = 4,    // rejected for header, length, short payload or checksum
        STAT_SEND_FAILURES = 5,  // short or failed sends
        STAT_CHECKSUM_ERRORS = 6,
        STAT_COUNT = 7,
    };
    static constexpr int QUEUE_ROOM = 20;      // packets the queue has room for
    static constexpr int QUEUE_LIMIT = 7;      // packets it holds at most
    static constexpr int USER_NAME_SIZE = 20;  // 19 characters and the NUL
    static constexpr int ADDRESS_SIZE = 300;
    static constexpr int CONNECT_TIMEOUT_S = 5;
    static constexpr int REPORT_SIZE = 2000;  // a report text, NUL included

    cVEK_CLIENT();  // POSIX socket, system clock
    cVEK_CLIENT(std::unique_ptr<platform::iSocketBackend> backend, platform::iNetClock& clock);
    ~cVEK_CLIENT() override;

    // Result codes (result_codes.h). Connect returns 0 at once while connected.
    int Connect(const char* host, int port);
    int Login(const char* user, const char* password);
    int LoginSubserver(uint32_t id, const char* user, const char* password);
    int SwitchToSubserver(const char* host, int port, uint32_t value, const char* password);

    bool SendPacket(const cPACKET& packet);
    // Sets FLAG_CONFIRM and sends until acknowledged: at most five copies over 3 s.
    bool SendConfirmed(cPACKET& packet);
    bool SendAck(uint32_t sequence);

    // One packet from the connection, consumed only once it is whole; false when none is whole yet.
    // A bad header (magic or length), or a packet cut short by a peer that hung up, closes the
    // connection, since the stream can no longer be framed.
    bool ReadPacket(cPACKET& packet);
    // A queued packet or one from the connection within limitMs; acknowledges FLAG_CONFIRM.
    bool ReceivePacket(cPACKET& packet, uint32_t limitMs);
    // Sends request up to tries times and waits for its MSG_RESULT. code: the server's code on
    // true; on false RESULT_CONNECTION_FAILED when a send failed, else RESULT_TIMEOUT.
    bool WaitForResult(const cPACKET& request, int* code, int tries);

    uint32_t NextSequence() { return nextSequence++; }

    bool QueuePacket(const cPACKET& packet);
    bool TakeQueuedPacket(cPACKET& packet);  // the most recently queued one
    bool HasQueuedPackets() const { return queueCount != 0; }

    void CountStat(int index, uint32_t amount);
    uint32_t GetStat(int index) const;
    const char* GetUserName() const { return userName; }

    // The formatted message with the code's text appended (at most 2000 bytes) to OnReport.
    void Report(int code, const char* format, ...) __attribute__((format(printf, 3, 4)));

protected:
    // Hook for the texts of finished operations; does nothing here.
    virtual void OnReport(int code, const char* text);

private:
    int MapConnectResult(int socketResult) const;
    bool IsResultFor(cPACKET& reply, uint32_t sequence, int* code);
    bool IsSubserverReplyFor(cPACKET& reply, uint32_t sequence, uint32_t* id, uint32_t* status);

    uint32_t statistics[STAT_COUNT];
    cPACKET queue[QUEUE_ROOM];
    uint16_t queueCount;
    char userName[USER_NAME_SIZE];  // name of the last login
    uint32_t nextSequence;
    char address[ADDRESS_SIZE];
};
