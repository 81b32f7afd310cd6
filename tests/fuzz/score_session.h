#pragma once
// The score client's session of the score-client fuzz target and its recorded seeds: connect,
// login, a score and a short record.
#include <cstring>

#include "online/hs_client.h"

namespace fuzz {

inline void RunScoreSession(cHS_CLIENT& client) {
    if (client.Connect("127.0.0.1", 7000) != 0) return;
    client.Login("alice", "secret");
    sHS_SCORE_RECORD record{};
    std::strcpy(record.userName, "alice");
    std::strcpy(record.password, "secret");
    record.walkAcceleration = 150.0f;
    record.turnAcceleration = 3000.0f;
    int32_t reply[HS_REPLY_VALUES];
    client.SendScore(&record, reply);
    const uint8_t shortRecord[HS_SHORT_RECORD_SIZE] = {1, 2, 3};
    uint32_t values[4];
    client.SendShortRecord(shortRecord, values, 4);
}

}  // namespace fuzz
