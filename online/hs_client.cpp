/*
 * Uploads score records to the score server over the confirmed-message connection that cVEK_CLIENT
 * provides. SendScore and SendShortRecord each build a request with BuildScorePacket, which packs
 * the client kind, a format byte, a CRC of the plain record and a scrambled copy of it. They pass
 * that request to SendRecordAndAwaitReply, which sends it confirmed and polls for an MSG_HS_REPLY,
 * and then unpack the reply payload. Request packets and temporary copies are zeroed after use.
 * FinishSend logs the outcome of every call that gets past the argument and connection checks.
 */
#include "online/hs_client.h"

#include <string.h>

#include <algorithm>
#include <cstring>

#include "foundation/base/crc32.h"
#include "foundation/base/errors.h"

namespace {

constexpr uint32_t SCORE_SCRAMBLE_KEY = 0x3A5C96E1u;  // any non-zero key gives the same transform
constexpr uint32_t SHORT_SCRAMBLE_KEY = 0x71D2B84Fu;
constexpr uint8_t RECORD_FORMAT = 1;
constexpr uint32_t AFTER_ACK_PAUSE_MS = 100;
// At 400 ms per pass, this budget allows at most ten polling passes (4000, 3600, ... 400).
constexpr int REPLY_PASS_BUDGET_MS = 4000;  // counted down by one pass's pause
constexpr uint32_t REPLY_PASS_PAUSE_MS = 400;
constexpr uint32_t REPLY_RECEIVE_MS = 5000;

// Logs the end of a send with its result and passes the result through, so each send path after
// the checks ends with one log line.
bool FinishSend(bool succeeded) {
    LogToFile("HS Client: Sending HS Message Confirming [END] Result: %i", succeeded ? 1 : 0);
    return succeeded;
}

}  // namespace

cHS_CLIENT::cHS_CLIENT(uint32_t clientKind_) : clientKind(clientKind_) {}

cHS_CLIENT::cHS_CLIENT(uint32_t clientKind_, std::unique_ptr<platform::iSocketBackend> backend,
                       platform::iNetClock& clock)
    : cVEK_CLIENT(std::move(backend), clock), clientKind(clientKind_) {}

// Only whether key is 0 matters; its other bits are never used. Every byte at 0, 4, 8, ... below
// count is touched; for example, count 54 flips bytes 0 through 52. A count of 0 or less changes
// nothing.
void cHS_CLIENT::Scramble(uint32_t key, uint8_t* buffer, int count) {
    if (key == 0 || buffer == nullptr) {
        return;
    }
    for (int i = 0; i < count; i += 4) {
        buffer[i] ^= 0x01;
    }
}

bool cHS_CLIENT::BuildScorePacket(cPACKET& packet, uint8_t type, const void* record, int size, uint32_t key) {
    // The buffer is sized for the larger of the two records, so size must not exceed 385 because
    // the copy takes size bytes.
    uint8_t copy[sizeof(sHS_SCORE_RECORD)];
    std::memcpy(copy, record, static_cast<size_t>(size));
    Scramble(key, copy, size);
    cMESSAGE_DATA data;
    // The CRC covers the caller's record before scrambling, while the payload carries the
    // scrambled copy. The chain stops at the first put that fails.
    const bool built = data.PutU32(clientKind) && data.PutU8(RECORD_FORMAT) &&
                       data.PutU32(Crc32(0, record, static_cast<size_t>(size))) &&
                       data.PutBlock(copy, static_cast<size_t>(size)) &&
                       data.ToPacket(packet, type, NextSequence()) == RESULT_OK;
    // The scrambled copy and the message buffer are cleared whether or not the build succeeded.
    explicit_bzero(copy, sizeof copy);
    data.Wipe();
    // The flag is set after ToPacket, which resets the flags to 0. It is set even on failure, in
    // which case the packet is not sent.
    packet.SetFlags(FLAG_CONFIRM);
    return built;
}

bool cHS_CLIENT::SendRecordAndAwaitReply(cPACKET& request, cPACKET& reply) {
    LogToFile("HS Client: Sending HS Message Confirming [START]");
    if (!SendConfirmed(request)) {
        return false;
    }
    Sleep(AFTER_ACK_PAUSE_MS);
    // The reply deadline is counted from the end of the pause and lies 6500 ms later.
    const uint64_t deadline = NowMs() + SCORE_REPLY_BUDGET_MS;
    // A pass polls only when bytes are pending or a packet is queued, so an idle pass just sleeps
    // 400 ms.
    for (int budget = REPLY_PASS_BUDGET_MS; budget > 0; budget -= static_cast<int>(REPLY_PASS_PAUSE_MS)) {
        if (IsDataWaiting() || HasQueuedPackets()) {
            // Example: 1200 ms before the deadline, the limit is min(5000, 1200) = 1200; with 7000
            // ms left, it would be 5000.
            const uint64_t now = NowMs();
            // Past the deadline a pass only takes what is already whole.
            const uint32_t limit =
                now < deadline ? static_cast<uint32_t>(std::min<uint64_t>(REPLY_RECEIVE_MS, deadline - now)) : 0;
            // A packet of any other type is dropped here, and polling continues.
            if (ReceivePacket(reply, limit) && reply.GetType() == MSG_HS_REPLY) {
                return true;
            }
        }
        // The deadline is checked after the poll, so a pass that starts just before the deadline
        // still gets its short receive.
        if (NowMs() >= deadline) {
            break;
        }
        Sleep(REPLY_PASS_PAUSE_MS);
    }
    return false;
}

// reply is written only when the whole 80-byte block is present; the data is read into a local
// array first.
bool cHS_CLIENT::SendScore(const sHS_SCORE_RECORD* record, int32_t reply[HS_REPLY_VALUES]) {
    if (record == nullptr || reply == nullptr || !IsConnected()) {
        return false;
    }
    cPACKET request{};
    cPACKET answer{};
    bool succeeded = BuildScorePacket(request, MSG_HS_SCORE, record, sizeof *record, SCORE_SCRAMBLE_KEY) &&
                     SendRecordAndAwaitReply(request, answer);
    // The request holds the scrambled record, so it is cleared as soon as sending ends, on both
    // the success and failure paths.
    explicit_bzero(&request, sizeof request);
    if (succeeded) {
        int32_t values[HS_REPLY_VALUES];
        cMESSAGE_DATA data;
        succeeded = data.FromPacket(answer) == RESULT_OK && data.GetBlock(values, sizeof values);
        if (succeeded) {
            std::memcpy(reply, values, sizeof values);
        }
    }
    return FinishSend(succeeded);
}

bool cHS_CLIENT::SendShortRecord(const uint8_t record[HS_SHORT_RECORD_SIZE], uint32_t* values, int maxValues) {
    if (record == nullptr || !IsConnected()) {
        return false;
    }
    cPACKET request{};
    cPACKET answer{};
    bool succeeded = BuildScorePacket(request, MSG_HS_SHORT, record, HS_SHORT_RECORD_SIZE, SHORT_SCRAMBLE_KEY) &&
                     SendRecordAndAwaitReply(request, answer);
    explicit_bzero(&request, sizeof request);
    cMESSAGE_DATA data;
    uint32_t count = 0;
    // The count is checked against the bytes left so that every GetU32 in the loop succeeds; for
    // example, 10 bytes left allows at most 2 values.
    succeeded = succeeded && data.FromPacket(answer) == RESULT_OK && data.GetU32(&count) &&
                count <= static_cast<uint32_t>(data.GetLeft()) / 4;
    for (uint32_t i = 0; succeeded && i < count; ++i) {
        uint32_t value = 0;
        data.GetU32(&value);
        // Values past maxValues are still read but dropped, as are all values when values is null
        // or maxValues is negative. For example, count 3 with maxValues 2 stores only values[0]
        // and values[1].
        if (values != nullptr && i < static_cast<uint32_t>(std::max(maxValues, 0))) {
            values[i] = value;
        }
    }
    return FinishSend(succeeded);
}
