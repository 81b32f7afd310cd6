#pragma once
#include <cstdint>
#include <memory>

#include "online/vek_client.h"

#pragma pack(push, 1)
// The score record that the game fills and the score client sends (385 bytes).
struct sHS_SCORE_RECORD {
    char userName[20];       // NUL-terminated, padded with zeros
    char password[20];       // NUL-terminated, padded with zeros
    int32_t stats[8][10];    // eight stat records of ten int32: worlds 0..6, then the total
    float walkAcceleration;  // 150.0
    float turnAcceleration;  // 3000.0
    uint16_t language;       // language index in use
    uint8_t reserved[15];    // zero
};
#pragma pack(pop)
static_assert(sizeof(sHS_SCORE_RECORD) == 385);

constexpr int HS_REPLY_VALUES = 20;  // reply to a score: value i pairs with value i + 10; -1 none
constexpr int HS_SHORT_RECORD_SIZE = 54;
constexpr uint32_t HS_CLIENT_KIND_GAME = 2;

// Score-upload client: sends score records as confirmed messages and waits for the reply.
class cHS_CLIENT : public cVEK_CLIENT {
public:
    static constexpr uint32_t SCORE_REPLY_BUDGET_MS = 6500;  // reply wait after the acknowledgement

    explicit cHS_CLIENT(uint32_t clientKind);  // POSIX socket, system clock
    cHS_CLIENT(uint32_t clientKind, std::unique_ptr<platform::iSocketBackend> backend, platform::iNetClock& clock);

    // True when a whole reply came; reply is written only then. Ends within about 10 s.
    // The caller's record is not changed; the copies made here are wiped.
    bool SendScore(const sHS_SCORE_RECORD* record, int32_t reply[HS_REPLY_VALUES]);
    // True when a whole reply came; value i is stored when i < maxValues.
    bool SendShortRecord(const uint8_t record[HS_SHORT_RECORD_SIZE], uint32_t* values, int maxValues);

    // In place: bit 0 of every fourth byte (0, 4, 8, ...) inverted when key is not 0.
    // Applying it twice restores the buffer.
    static void Scramble(uint32_t key, uint8_t* buffer, int count);

private:
    bool BuildScorePacket(cPACKET& packet, uint8_t type, const void* record, int size, uint32_t key);
    bool SendRecordAndAwaitReply(cPACKET& request, cPACKET& reply);

    uint32_t clientKind;
};
