/*
 * Checks the score client against an in-memory rig whose server can be scripted to misbehave, all
 * on a virtual clock, so time bounds are measured in simulated milliseconds rather than waited
 * for. Each test builds its own rig, connects locally and calls SendScore or SendShortRecord. It
 * then compares the reply, the client's and server's counters, the connection state and the clock.
 * A hand-written trickling peer drip-feeds replies byte by byte to test the reply deadline, and
 * the last test covers how the server host is picked from the environment.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "online/score_server.h"
#include "tests/online/online_rig.h"

namespace {

// The reply buffer is filled with this value so the test can see whether SendScore wrote to it.
constexpr int32_t UNTOUCHED = 0x7F7F7F7F;
// Upper bound, in virtual milliseconds, on any SendScore, whatever the server does.
constexpr uint64_t SEND_SCORE_BOUND_MS = 10000;

TEST(ScoreClient, UploadGivesTheTenPairs) {
    cLogCapture log;
    cOnlineRig rig;
    ASSERT_EQ(rig.ConnectLocal(), RESULT_OK);
    ASSERT_EQ(rig.client->Login("alice", "secret"), RESULT_OK);
    const sHS_SCORE_RECORD record = MakeRecord();
    int32_t reply[HS_REPLY_VALUES];
    ASSERT_TRUE(rig.client->SendScore(&record, reply));
    // The first ten values echo record.stats[7]; the next ten are i+1 at even i and -1 at odd i,
    // so reply[10] is 1, reply[11] is -1 and reply[12] is 3.
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(reply[i], record.stats[7][i]) << i;
        EXPECT_EQ(reply[i + 10], i % 2 == 0 ? i + 1 : -1) << i;
    }
    EXPECT_EQ(rig.server.scoresHandled, 1);
    EXPECT_EQ(rig.server.recordCrcFailures, 0);
    const std::string text = log.Text();
    EXPECT_NE(text.find("HS Client: Sending HS Message Confirming [START]"), std::string::npos);
    EXPECT_NE(text.find("VEK Client: Sending Message Confirming [START]"), std::string::npos);
    EXPECT_NE(text.find("HS Client: Sending HS Message Confirming [END] Result: 1"), std::string::npos);
    // The password passed to Login must not appear anywhere in the log.
    EXPECT_EQ(text.find("secret"), std::string::npos);
}

TEST(ScoreClient, WithoutConnectionFailsAtOnceAndLogsNothing) {
    cLogCapture log;
    cOnlineRig rig;
    const sHS_SCORE_RECORD record = MakeRecord();
    int32_t reply[HS_REPLY_VALUES];
    EXPECT_FALSE(rig.client->SendScore(&record, reply));
    // Without a connection the virtual clock stays at 0: no pause is taken at all.
    EXPECT_EQ(rig.clock.NowMs(), 0u);
    EXPECT_EQ(log.Text(), "");
}

// Every scripted fault around the score message: the outcome, the counters, and the time bound.
TEST(ScoreClient, UploadFaultTable) {
    // One row per fault. The rows expect five copies whenever no matching acknowledgement arrives
    // in time, and a dropped connection only for broken framing or a closed socket; a bad CRC
    // alone counts a checksum error and keeps the link.
    struct sCase {
        const char* name;
        sServerScript script;
        bool uploaded;
        uint32_t copies;  // score messages the server saw
        uint32_t badPackets;
        uint32_t checksumErrors;
        bool connectedAfter;
    } const cases[] = {
        {"no fault", {eFAULT::NONE}, true, 1, 0, 0, true},
        {"close at once", {eFAULT::CLOSE_AT_ONCE}, false, 0, 0, 0, false},
        {"close on the score", {eFAULT::CLOSE_AFTER_PACKETS, 1}, false, 0, 0, 0, false},
        {"silence", {eFAULT::SILENCE}, false, 0, 0, 0, true},
        {"acknowledges the 3rd copy", {eFAULT::ACK_KTH_COPY, 3}, true, 3, 0, 0, true},
        {"never acknowledges", {eFAULT::ACK_NEVER}, false, 5, 0, 0, true},
        {"acknowledges, never replies", {eFAULT::ACK_WITHOUT_REPLY}, false, 1, 0, 0, true},
        {"reply before acknowledgement", {eFAULT::REPLY_BEFORE_ACK}, true, 2, 0, 0, true},
        {"reply before the only acknowledgement",
         {.fault = eFAULT::REPLY_BEFORE_ACK, .ackOnce = true},
         true,
         2,
         0,
         0,
         true},
        {"reply of another type", {eFAULT::WRONG_TYPE}, false, 1, 0, 0, true},
        {"short reply", {eFAULT::SHORT_REPLY}, false, 1, 0, 0, true},
        {"acknowledges another sequence", {eFAULT::WRONG_SEQUENCE}, false, 5, 0, 0, true},
        {"reply with a bad CRC", {eFAULT::BAD_CRC}, false, 1, 1, 1, true},
        {"reply with a bad magic", {eFAULT::BAD_MAGIC}, false, 1, 1, 0, false},
        {"reply of length 0", {eFAULT::LENGTH_0}, false, 1, 1, 0, false},
        {"reply of length 1009", {eFAULT::LENGTH_1009}, false, 1, 1, 0, false},
        {"reply cut short, then close", {eFAULT::TRUNCATED_THEN_CLOSE}, false, 1, 1, 0, false},
        {"garbage for a reply", {eFAULT::GARBAGE}, false, 1, 1, 0, false},
        {"reply split over two writes", {eFAULT::SPLIT_PACKET}, true, 1, 0, 0, true},
        {"reply to acknowledge", {eFAULT::CONFIRM_REPLY}, true, 1, 0, 0, true},
        {"late reply", {eFAULT::NONE, 0, MSG_HS_SCORE, 2500}, true, 5, 0, 0, true},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        cOnlineRig rig(c.script);
        ASSERT_EQ(rig.ConnectLocal(), RESULT_OK);
        const sHS_SCORE_RECORD record = MakeRecord();
        int32_t reply[HS_REPLY_VALUES];
        std::fill(std::begin(reply), std::end(reply), UNTOUCHED);
        EXPECT_EQ(rig.client->SendScore(&record, reply), c.uploaded);
        EXPECT_EQ(reply[0] == UNTOUCHED, !c.uploaded);
        // Only the count of the first entry in the server's copy map is compared; an empty map
        // counts as 0 copies.
        EXPECT_EQ(rig.server.copies.empty() ? 0u : static_cast<uint32_t>(rig.server.copies.begin()->second), c.copies);
        EXPECT_EQ(rig.client->GetStat(cVEK_CLIENT::STAT_BAD_PACKETS), c.badPackets);
        EXPECT_EQ(rig.client->GetStat(cVEK_CLIENT::STAT_CHECKSUM_ERRORS), c.checksumErrors);
        EXPECT_EQ(rig.client->IsConnected(), c.connectedAfter);
        EXPECT_LE(rig.clock.NowMs(), SEND_SCORE_BOUND_MS);
        // However the server misbehaves, what the client sends always decodes cleanly, and resent
        // copies are handled as one score at most.
        EXPECT_EQ(rig.server.badPackets, 0);
        EXPECT_LE(rig.server.scoresHandled, 1);
        // When the reply asks to be acknowledged, the client must acknowledge every confirming
        // sequence the server sent.
        if (c.script.fault == eFAULT::CONFIRM_REPLY) {
            EXPECT_EQ(rig.server.clientAcks, rig.server.confirmSequences);
        }
    }
}

TEST(ScoreClient, AcknowledgedButUnansweredEndsAboutFourSecondsAfterTheAck) {
    cOnlineRig rig({eFAULT::ACK_WITHOUT_REPLY});
    ASSERT_EQ(rig.ConnectLocal(), RESULT_OK);
    const sHS_SCORE_RECORD record = MakeRecord();
    int32_t reply[HS_REPLY_VALUES];
    EXPECT_FALSE(rig.client->SendScore(&record, reply));
    // 400 + 100 + 4000 = 4500 ms on the virtual clock.
    EXPECT_EQ(rig.clock.NowMs(), 400u + 100u + 4000u);  // one confirming pause, then the passes
}

// A peer that acknowledges the score message at once and then sends a reply one byte every
// 100 ms from strayEndMs on. With strayEndMs not 0, a packet of another type comes first: its
// first byte with the first reply pass, the rest at strayEndMs.
class cTricklingPeer : public platform::iMemoryPeer {
public:
    cTricklingPeer(size_t replySize, uint32_t strayEndMs) : replySize(replySize), strayEndMs(strayEndMs) {}

    int OnConnect(int, const char*, platform::cMemorySocket&) override { return platform::SOCKET_OK; }
    void OnReceive(const uint8_t* data, size_t size, platform::cMemorySocket& link) override {
        tBytes stream(data, data + size);
        sWirePacket request;
        // Only a whole packet within this one delivery is decoded, and only the first is answered;
        // later copies are ignored.
        if (DecodeWire(stream, request) != eWIRE_STATE::PACKET || acknowledged) {
            return;
        }
        acknowledged = true;
        sWirePacket ack{0, 0, MSG_ACK, {}};
        // The acknowledgement's payload is the request's sequence as a little-endian 32-bit value.
        AppendLe32(ack.payload, request.sequence);
        const tBytes ackBytes = EncodeWire(ack);
        link.Deliver(ackBytes.data(), ackBytes.size());
        if (strayEndMs != 0) {
            const tBytes stray = EncodeWire({0, 1, MSG_RESULT, {9, 9, 9, 9, 0}});
            // The stray packet's first byte arrives with the first reply pass, leaving the client
            // holding a partial packet of another type until strayEndMs.
            link.Deliver(stray.data(), 1, FIRST_PASS_MS);
            link.Deliver(stray.data() + 1, stray.size() - 1, strayEndMs);
        }
        const tBytes replyBytes = EncodeWire({0, 2, MSG_HS_REPLY, tBytes(replySize, 0x01)});
        // Byte i of the reply arrives at strayEndMs + 100·(i+1) ms, so a reply of hundreds of
        // bytes takes far longer than the bound to arrive.
        for (size_t i = 0; i < replyBytes.size(); ++i) {
            link.Deliver(&replyBytes[i], 1, strayEndMs + static_cast<uint32_t>(100 * (i + 1)));
        }
    }

    // 400 + 100 = 500 ms.
    static constexpr uint32_t FIRST_PASS_MS = 400 + 100;  // one confirming pause, the pause after the ack

private:
    size_t replySize;
    uint32_t strayEndMs;
    bool acknowledged = false;
};

// Milliseconds that a SendScore to the peer took; it must fail.
uint64_t FailedSendScoreMs(cTricklingPeer& peer) {
    platform::cVirtualClock clock;
    // The client shares the peer's virtual clock, so the returned time is simulated.
    cHS_CLIENT client(HS_CLIENT_KIND_GAME, std::make_unique<platform::cMemorySocket>(peer, clock), clock);
    EXPECT_EQ(client.Connect("127.0.0.1", 7000), RESULT_OK);
    const sHS_SCORE_RECORD record = MakeRecord();
    int32_t reply[HS_REPLY_VALUES];
    EXPECT_FALSE(client.SendScore(&record, reply));
    return clock.NowMs();
}

TEST(ScoreClient, TricklingReplyEndsWithinTheBound) {
    cTricklingPeer peer(1008, 0);
    const uint64_t elapsed = FailedSendScoreMs(peer);
    EXPECT_LE(elapsed, SEND_SCORE_BOUND_MS);
    // The client must give up before the bound, yet not before waiting out the whole reply budget
    // after the first pass.
    EXPECT_GE(elapsed, cTricklingPeer::FIRST_PASS_MS + cHS_CLIENT::SCORE_REPLY_BUDGET_MS);
}

TEST(ScoreClient, NoReceiveStartsAfterTheReplyDeadline) {
    // The stray packet completes 100 ms before the deadline and the reply's bytes start after it,
    // so any receive that began past the deadline would push the time well beyond deadline + 400.
    const uint32_t deadline = cTricklingPeer::FIRST_PASS_MS + cHS_CLIENT::SCORE_REPLY_BUDGET_MS;
    cTricklingPeer peer(80, deadline - 100);
    EXPECT_LE(FailedSendScoreMs(peer), deadline + 400u);  // at most one more pass's pause
}

TEST(ScoreClient, ShortRecordReadsACountedList) {
    cOnlineRig rig;
    ASSERT_EQ(rig.ConnectLocal(), RESULT_OK);
    uint8_t record[HS_SHORT_RECORD_SIZE];
    // Bytes 0, 1, 2 and so on make the server's copy of the record easy to compare byte for byte.
    for (int i = 0; i < HS_SHORT_RECORD_SIZE; ++i) {
        record[i] = static_cast<uint8_t>(i);
    }
    uint32_t values[2] = {0, 0};
    // Room is given for only two values.
    ASSERT_TRUE(rig.client->SendShortRecord(record, values, 2));
    EXPECT_EQ(values[0], 7u);
    EXPECT_EQ(values[1], 8u);  // the third value has no room and is skipped
    ASSERT_EQ(rig.server.records.size(), 1u);
    EXPECT_EQ(rig.server.records[0], tBytes(record, record + HS_SHORT_RECORD_SIZE));
}

TEST(ScoreClient, ShortRecordWithACountPastThePayloadFails) {
    // The short-reply fault is applied to MSG_HS_SHORT here.
    cOnlineRig rig({eFAULT::SHORT_REPLY, 0, MSG_HS_SHORT});
    ASSERT_EQ(rig.ConnectLocal(), RESULT_OK);
    uint8_t record[HS_SHORT_RECORD_SIZE] = {};
    uint32_t values[4] = {};
    EXPECT_FALSE(rig.client->SendShortRecord(record, values, 4));
    // On failure the values are left as they were.
    EXPECT_EQ(values[0], 0u);
}

TEST(ScoreServerSetting, DefaultUnlessTheEnvironmentNamesAHost) {
    // Cleared first so a variable set outside the test cannot affect the default case.
    unsetenv(SCORE_SERVER_HOST_VARIABLE);
    EXPECT_STREQ(ScoreServerHost(), SCORE_SERVER_DEFAULT_HOST);
    // An empty value is treated like an unset one.
    setenv(SCORE_SERVER_HOST_VARIABLE, "", 1);
    EXPECT_STREQ(ScoreServerHost(), SCORE_SERVER_DEFAULT_HOST);
    setenv(SCORE_SERVER_HOST_VARIABLE, "scores.example.org", 1);
    EXPECT_STREQ(ScoreServerHost(), "scores.example.org");
    // Cleared again so later tests in the process see no host set.
    unsetenv(SCORE_SERVER_HOST_VARIABLE);
    // The same port 7000 is the one FailedSendScoreMs connects to.
    EXPECT_EQ(SCORE_SERVER_PORT, 7000);
}

}  // namespace
