// Packet traffic of the message client: sending, acknowledging, framing received bytes,
// waiting for results.
#include <algorithm>
#include <cstring>

#include "foundation/base/errors.h"
#include "online/vek_client.h"

namespace {

// Used when bytes are waiting but no whole packet has arrived yet: ReceivePacket sleeps this long
// between looks instead of waiting for new data, and never longer than the time left.
constexpr uint32_t PARTIAL_PACKET_WAIT_MS = 5;  // between looks at a packet still arriving
// Each try of WaitForResult gets this receive window after its pause, so a slow reply to one copy
// can still be matched by a later try.
constexpr uint32_t RESULT_WAIT_MS = 200;        // receive time after each send of a request
constexpr size_t RESULT_TEXT_SIZE = 1000;

}  // namespace

// Only a complete send counts as sent; on a short send the bytes already written are not retried,
// and the caller sees false.
bool cVEK_CLIENT::SendPacket(const cPACKET& packet) {
    const size_t size = packet.GetWireSize();
    if (SendBytes(packet.GetBytes(), size) != size) {
        CountStat(STAT_SEND_FAILURES, 1);
        return false;
    }
    CountStat(STAT_PACKETS_SENT, 1);
    CountStat(STAT_BYTES_SENT, static_cast<uint32_t>(size));
    return true;
}

// The acknowledgement takes a fresh sequence of its own and carries the acknowledged one in its
// payload; a failure at any stage gives false.
bool cVEK_CLIENT::SendAck(uint32_t sequence) {
    cMESSAGE_DATA data;
    cPACKET packet{};
    return BuildAckData(data, sequence) == 0 && data.ToPacket(packet, MSG_ACK, NextSequence()) == RESULT_OK &&
           SendPacket(packet);
}

bool cVEK_CLIENT::ReadPacket(cPACKET& packet) {
    // Cleared first so that a false return never leaves stale bytes in the caller's packet.
    std::memset(&packet, 0, sizeof packet);
    if (!IsDataWaiting()) {
        return false;
    }
    // Asked before looking, so that every byte the peer will ever send is among those seen.
    const bool finished = HasPeerFinished();
    // Peeking leaves the bytes in the connection, so a partial packet stays there until a later
    // call finds it whole.
    const size_t seen = PeekBytes(packet.GetBytes(), sizeof packet);
    if (seen < PACKET_HEADER_SIZE) {
        if (finished) {
            CloseConnection();  // a header cut short for good
        }
        return false;
    }
    if (!IsHeaderValid(packet.header)) {
        CountStat(STAT_BAD_PACKETS, 1);
        CloseConnection();  // the stream cannot be framed any more
        return false;
    }
    const size_t size = packet.GetWireSize();
    if (seen < size) {
        if (finished) {
            CountStat(STAT_BAD_PACKETS, 1);
            CloseConnection();
        }
        return false;  // the rest is still on its way
    }
    // The peek may have copied the start of the next packet past this one; those bytes are zeroed,
    // and exactly this packet's bytes are consumed.
    std::memset(packet.GetBytes() + size, 0, sizeof packet - size);
    ReceiveBytes(packet.GetBytes(), size);
    // A checksum failure is counted and the packet dropped, but its bytes are already consumed, so
    // framing holds and the connection stays open.
    if (PayloadCrc(packet.payload, packet.header.length) != packet.header.crc) {
        CountStat(STAT_CHECKSUM_ERRORS, 1);
        CountStat(STAT_BAD_PACKETS, 1);
        return false;
    }
    CountStat(STAT_PACKETS_RECEIVED, 1);
    CountStat(STAT_BYTES_RECEIVED, static_cast<uint32_t>(size));
    return true;
}

bool cVEK_CLIENT::ReceivePacket(cPACKET& packet, uint32_t limitMs) {
    const uint64_t start = NowMs();
    for (;;) {
        // The queue is tried first, so packets set aside by SendConfirmed come out before new
        // ones; with FLAG_CONFIRM the result is whether the acknowledgement went out, even though
        // the packet is filled.
        if (TakeQueuedPacket(packet) || ReadPacket(packet)) {
            return packet.HasFlag(FLAG_CONFIRM) ? SendAck(packet.header.sequence) : true;
        }
        // Example: limitMs 200 and 195 ms elapsed gives 5 ms left, so the sleep is min(5, 5).
        const uint64_t elapsed = NowMs() - start;
        if (elapsed >= limitMs || !IsConnected()) {
            return false;
        }
        const uint32_t left = static_cast<uint32_t>(limitMs - elapsed);
        if (IsDataWaiting()) {
            Sleep(std::min(PARTIAL_PACKET_WAIT_MS, left));
        } else {
            WaitForData(left);
        }
    }
}

bool cVEK_CLIENT::IsResultFor(cPACKET& reply, uint32_t sequence, int* code) {
    cMESSAGE_DATA data;
    uint32_t replySequence = 0;
    uint8_t replyCode = 0;
    // Any other packet, including a result for another request, is dropped here and not queued.
    if (reply.GetType() != MSG_RESULT || data.FromPacket(reply) != RESULT_OK || !data.GetU32(&replySequence) ||
        replySequence != sequence || !data.GetU8(&replyCode)) {
        return false;
    }
    char text[RESULT_TEXT_SIZE];
    if (data.GetString(text, sizeof text)) {
        OnReport(replyCode, text);
    }
    *code = replyCode;
    return true;
}

bool cVEK_CLIENT::WaitForResult(const cPACKET& request, int* code, int tries) {
    int ignored = 0;
    if (code == nullptr) {
        code = &ignored;
    }
    *code = RESULT_CONNECTION_FAILED;
    // The pause doubles on each try: with three tries it waits 50, 100 and 200 ms before each 200
    // ms receive window, under a second in all.
    uint32_t pause = 50;
    for (int attempt = 0; attempt < tries; ++attempt) {
        if (!SendPacket(request)) {
            return false;
        }
        Sleep(pause);
        pause *= 2;
        cPACKET reply{};
        if (ReceivePacket(reply, RESULT_WAIT_MS) && IsResultFor(reply, request.header.sequence, code)) {
            return true;
        }
    }
    *code = RESULT_TIMEOUT;
    return false;
}

bool cVEK_CLIENT::SendConfirmed(cPACKET& packet) {
    // Every copy keeps the same header sequence, which the acknowledgement must echo.
    packet.SetFlags(FLAG_CONFIRM);
    LogToFile("VEK Client: Sending Message Confirming [START]");
    bool acknowledged = false;
    uint32_t pause = 400;
    uint32_t total = 0;
    // Pauses grow 400, 500, 600, 700, 800 ms, so the running totals 0, 400, 900, 1500 and 2200
    // allow five sends; the total of 3000 then ends the loop.
    while (!acknowledged && total <= 2999 && SendPacket(packet)) {
        Sleep(pause);
        total += pause;
        cPACKET incoming{};
        cMESSAGE_DATA data;
        // At most one packet is read per pause; non-acknowledgements are queued for ReceivePacket,
        // and acknowledgements for other sequences are dropped.
        if (IsDataWaiting() && ReadPacket(incoming) && data.FromPacket(incoming) == RESULT_OK) {
            uint32_t sequence = 0;
            if (incoming.GetType() != MSG_ACK) {
                QueuePacket(incoming);
            } else if (data.GetU32(&sequence) && sequence == packet.header.sequence) {
                acknowledged = true;
            }
        }
        pause += 100;
    }
    LogToFile("VEK Client: Sending Message Confirming [END]");
    return acknowledged;
}
