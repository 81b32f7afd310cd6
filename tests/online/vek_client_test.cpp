/*
 * Drives the score client through its connection, login, sub-server switch, sequence numbering,
 * confirmed sends, packet queue and statistics counters, with the scripted score server answering
 * through an online rig on virtual time. Each case builds a fresh rig, so the server counters, the
 * client stats and the clock all start from zero. Outcomes are checked from several sides at once:
 * the result code, the client's report texts and log lines, the server's own counters, and the
 * elapsed virtual milliseconds.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/online/online_rig.h"

namespace {

// A score client that keeps what it reports.
class cReportingClient : public cHS_CLIENT {
public:
    using cHS_CLIENT::cHS_CLIENT;
    // Every text handed to OnReport, in order, so a test can compare either the latest one or the
    // whole sequence.
    std::vector<std::string> reports;

protected:
    void OnReport(int, const char* text) override { reports.emplace_back(text); }
};

using cReportingRig = tOnlineRig<cReportingClient>;

// A second Connect while already connected must return OK without writing a log line, producing a
// report or opening a new connection, which the unchanged log text, the single report and
// peer.connects of 1 all confirm.
TEST(MessageClient, ConnectLogsResolvesAndReports) {
    cLogCapture log;
    cReportingRig rig;
    rig.socket->AddHostName("scores.test", "10.1.2.3");
    EXPECT_EQ(rig.client->Connect("scores.test", 7000), RESULT_OK);
    EXPECT_EQ(rig.client->reports.back(), "Connecting to server: scores.test:7000...OK");
    const std::string connected = log.Text();
    EXPECT_NE(connected.find("VEK Client: solving name \"scores.test\""), std::string::npos);
    EXPECT_NE(connected.find("VEK Client: name solved to address: 10.1.2.3"), std::string::npos);
    EXPECT_NE(connected.find("VEK Client: start connecting to 10.1.2.3 port:7000"), std::string::npos);
    EXPECT_NE(connected.find("VEK Client: connection result: OK "), std::string::npos);

    EXPECT_EQ(rig.client->Connect("scores.test", 7000), RESULT_OK);  // already connected: silent
    EXPECT_EQ(log.Text(), connected);
    EXPECT_EQ(rig.client->reports.size(), 1u);
    EXPECT_EQ(rig.peer.connects, 1);
}

TEST(MessageClient, UnresolvedNameLogsBothNameLinesAndDoesNotConnect) {
    cLogCapture log;
    cReportingRig rig;
    EXPECT_EQ(rig.client->Connect("nowhere.test", 7000), RESULT_INVALID_ADDRESS);
    const std::string text = log.Text();
    EXPECT_NE(text.find("VEK Client: solving name \"nowhere.test\""), std::string::npos);
    EXPECT_NE(text.find("VEK Client: name solved to address: nowhere.test"), std::string::npos);
    EXPECT_EQ(text.find("VEK Client: start connecting"), std::string::npos);
    EXPECT_EQ(rig.client->reports.back(), "Connecting to server: nowhere.test:7000...Invalid adress");
    EXPECT_EQ(rig.peer.connects, 0);
}

TEST(MessageClient, ConnectResultTable) {
    struct sCase {
        const char* name;
        const char* host;
        eFAULT fault;
        int result;
        uint64_t elapsedMs;
    } const cases[] = {
        {"unknown name", "nowhere.test", eFAULT::NONE, RESULT_INVALID_ADDRESS, 0},
        {"null host", nullptr, eFAULT::NONE, RESULT_INVALID_ADDRESS, 0},
        {"refused", "127.0.0.1", eFAULT::REFUSE_CONNECT, RESULT_CONNECTION_FAILED, 0},
        {"unanswered", "127.0.0.1", eFAULT::CONNECT_TIMEOUT, RESULT_TIMEOUT, 5000},
        {"resolved to no address", "broken.test", eFAULT::NONE, RESULT_INVALID_ADDRESS, 0},
        {"resolved localhost", "localhost", eFAULT::NONE, RESULT_OK, 0},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The brace list fills only sServerScript::fault; every other script field keeps its
        // default.
        cReportingRig rig({c.fault});
        rig.socket->AddHostName("broken.test", "300.1.2.3");
        EXPECT_EQ(rig.client->Connect(c.host, 7000), c.result);
        EXPECT_EQ(rig.clock.NowMs(), c.elapsedMs);
        EXPECT_EQ(rig.client->IsConnected(), c.result == RESULT_OK);
        EXPECT_EQ(rig.client->reports.size(), 1u);
    }
}

// A 5000-character host name must not overrun the report: the single report is exactly one
// character shorter than REPORT_SIZE.
TEST(MessageClient, LongHostNameIsCutNotOverrun) {
    cReportingRig rig;
    const std::string host(5000, 'h');
    EXPECT_EQ(rig.client->Connect(host.c_str(), 7000), RESULT_INVALID_ADDRESS);
    ASSERT_EQ(rig.client->reports.size(), 1u);
    EXPECT_EQ(rig.client->reports[0].size(), static_cast<size_t>(cVEK_CLIENT::REPORT_SIZE - 1));
}

// Connecting again after CloseConnection has to open a fresh connection, giving two connects
// against a single close.
TEST(MessageClient, ReconnectAfterClose) {
    cReportingRig rig;
    ASSERT_EQ(rig.client->Connect("127.0.0.1", 7000), RESULT_OK);
    rig.client->CloseConnection();
    EXPECT_FALSE(rig.client->IsConnected());
    EXPECT_EQ(rig.client->Connect("127.0.0.1", 7000), RESULT_OK);
    EXPECT_EQ(rig.peer.connects, 2);
    EXPECT_EQ(rig.peer.closes, 1);
}

// The expectations assume an account alice/secret and a locked bob already known to the rig's
// server. GetUserName returns the name that was given even when the login fails, and every case
// reaches the server exactly once.
TEST(MessageClient, LoginResultTable) {
    struct sCase {
        const char* user;
        const char* password;
        int result;
    } const cases[] = {
        {"alice", "secret", RESULT_OK},
        {"alice", "wrong", RESULT_INVALID_PASSWORD},
        {"nobody", "secret", RESULT_INVALID_USERNAME},
        {"bob", "hunter2", RESULT_ACCOUNT_LOCKED},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.user);
        cLogCapture log;
        cOnlineRig rig;
        ASSERT_EQ(rig.ConnectLocal(), RESULT_OK);
        EXPECT_EQ(rig.client->Login(c.user, c.password), c.result);
        EXPECT_STREQ(rig.client->GetUserName(), c.user);
        EXPECT_EQ(rig.server.logins, 1);
        // The password string is searched for in the captured log text; it must not occur
        // anywhere.
        EXPECT_EQ(log.Text().find(c.password), std::string::npos);  // the password is never logged
    }
}

TEST(MessageClient, LoginReportsTheServersTextThenTheResult) {
    cReportingRig rig;
    ASSERT_EQ(rig.ConnectLocal(), RESULT_OK);
    ASSERT_EQ(rig.client->Login("alice", "secret"), RESULT_OK);
    const std::vector<std::string> expected = {"Connecting to server: 127.0.0.1:7000...OK", "Welcome",
                                               "Login to server as \"alice\"...OK"};
    // The server's own text ("Welcome") is reported after the connect line and before the login
    // result.
    EXPECT_EQ(rig.client->reports, expected);
}

TEST(MessageClient, LoginKeepsNineteenCharactersOfTheName) {
    cOnlineRig rig;
    rig.ConnectLocal();
    rig.client->Login("abcdefghijklmnopqrstuvwxyz", "pw");
    // Of the 26 letters given, the client keeps only the first 19.
    EXPECT_STREQ(rig.client->GetUserName(), "abcdefghijklmnopqrs");
}

TEST(MessageClient, LoginWithoutConnectionFails) {
    cReportingRig rig;
    // The login fails before anything is sent, and it still produces its single report.
    EXPECT_EQ(rig.client->Login("alice", "secret"), RESULT_CONNECTION_FAILED);
    ASSERT_EQ(rig.client->reports.size(), 1u);
    EXPECT_EQ(rig.client->reports[0], "Login to server as \"alice\"...Connection failed");
}

// A login answered by each scripted fault: the result, the counters, and a bound on the time.
TEST(MessageClient, LoginFaultTable) {
    // The expected counters read off as follows. An unanswered or unusable reply makes the client
    // send five times. A bad CRC is counted as both a checksum error and a bad packet on each of
    // those five sends. A reply whose framing cannot be read counts one bad packet and one send
    // failure and ends with CONNECTION_FAILED. CONFIRM_REPLY adds the client's acknowledgement as
    // a second packet. An answer 700 ms late arrives only after two send-and-wait rounds, so three
    // sends go out.
    struct sCase {
        const char* name;
        sServerScript script;
        int result;
        uint32_t packetsSent;
        uint32_t checksumErrors;
        uint32_t badPackets;
        uint32_t sendFailures;
    } const cases[] = {
        {"silence", {eFAULT::SILENCE}, RESULT_TIMEOUT, 5, 0, 0, 0},
        {"close at once", {eFAULT::CLOSE_AT_ONCE}, RESULT_CONNECTION_FAILED, 0, 0, 0, 0},
        {"close on the first packet",
         {eFAULT::CLOSE_AFTER_PACKETS, 1, MSG_LOGIN},
         RESULT_CONNECTION_FAILED,
         1,
         0,
         0,
         1},
        {"wrong type", {eFAULT::WRONG_TYPE, 0, MSG_LOGIN}, RESULT_TIMEOUT, 5, 0, 0, 0},
        {"result without code", {eFAULT::SHORT_REPLY, 0, MSG_LOGIN}, RESULT_TIMEOUT, 5, 0, 0, 0},
        {"wrong sequence", {eFAULT::WRONG_SEQUENCE, 0, MSG_LOGIN}, RESULT_TIMEOUT, 5, 0, 0, 0},
        {"bad CRC", {eFAULT::BAD_CRC, 0, MSG_LOGIN}, RESULT_TIMEOUT, 5, 5, 5, 0},
        {"bad magic", {eFAULT::BAD_MAGIC, 0, MSG_LOGIN}, RESULT_CONNECTION_FAILED, 1, 0, 1, 1},
        {"length 0", {eFAULT::LENGTH_0, 0, MSG_LOGIN}, RESULT_CONNECTION_FAILED, 1, 0, 1, 1},
        {"length 1009", {eFAULT::LENGTH_1009, 0, MSG_LOGIN}, RESULT_CONNECTION_FAILED, 1, 0, 1, 1},
        {"truncated then close", {eFAULT::TRUNCATED_THEN_CLOSE, 0, MSG_LOGIN}, RESULT_CONNECTION_FAILED, 1, 0, 1, 1},
        {"garbage", {eFAULT::GARBAGE, 0, MSG_LOGIN}, RESULT_CONNECTION_FAILED, 1, 0, 1, 1},
        {"split over two writes", {eFAULT::SPLIT_PACKET, 0, MSG_LOGIN}, RESULT_OK, 1, 0, 0, 0},
        {"result to acknowledge", {eFAULT::CONFIRM_REPLY, 0, MSG_LOGIN}, RESULT_OK, 2, 0, 0, 0},
        {"slow answer", {eFAULT::NONE, 0, MSG_LOGIN, 700}, RESULT_OK, 3, 0, 0, 0},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        cOnlineRig rig(c.script);
        ASSERT_EQ(rig.ConnectLocal(), RESULT_OK);
        EXPECT_EQ(rig.client->Login("alice", "secret"), c.result);
        EXPECT_EQ(rig.client->GetStat(cVEK_CLIENT::STAT_PACKETS_SENT), c.packetsSent);
        EXPECT_EQ(rig.client->GetStat(cVEK_CLIENT::STAT_CHECKSUM_ERRORS), c.checksumErrors);
        EXPECT_EQ(rig.client->GetStat(cVEK_CLIENT::STAT_BAD_PACKETS), c.badPackets);
        EXPECT_EQ(rig.client->GetStat(cVEK_CLIENT::STAT_SEND_FAILURES), c.sendFailures);
        // The server has to frame every packet the client sent, in every case.
        EXPECT_EQ(rig.server.badPackets, 0);
        // 2550 ms is five 200 ms receives (1000 ms) plus 1550 ms of pauses between them, the
        // longest that five sends can take.
        EXPECT_LE(rig.clock.NowMs(), 2550u);  // five sends, pauses of 50..800 ms, 200 ms receives
        if (c.script.fault == eFAULT::CONFIRM_REPLY) {
            // Each packet the server asked to have confirmed has to be acknowledged exactly once,
            // in the order the server sent them.
            EXPECT_EQ(rig.server.clientAcks, rig.server.confirmSequences);
        }
    }
}

TEST(MessageClient, UnansweredLoginTakesFiveSendsAndAboutTwoAndAHalfSeconds) {
    cOnlineRig rig({eFAULT::SILENCE});
    ASSERT_EQ(rig.ConnectLocal(), RESULT_OK);
    EXPECT_EQ(rig.client->Login("alice", "secret"), RESULT_TIMEOUT);
    EXPECT_EQ(rig.server.goodPackets, 5);
    // A silent server has to see all five copies, and the timeout has to land exactly on the 2550
    // ms bound.
    EXPECT_EQ(rig.clock.NowMs(), 2550u);
}

// The first packet takes sequence 0 from NextSequence, and SendAck then draws sequence 1 for
// itself. Each of the two packets is 20 bytes (16 header plus 4 payload), so the second header's
// sequence field sits at 20 + 5.
TEST(MessageClient, SequenceNumbersStartAtZeroAndAcksTakeTheirOwn) {
    cOnlineRig rig({eFAULT::SILENCE});
    ASSERT_EQ(rig.ConnectLocal(), RESULT_OK);
    cMESSAGE_DATA data;
    cPACKET packet{};
    ASSERT_EQ(BuildAckData(data, 0), 0);
    ASSERT_EQ(data.ToPacket(packet, MSG_RESULT, rig.client->NextSequence()), RESULT_OK);
    ASSERT_TRUE(rig.client->SendPacket(packet));
    ASSERT_TRUE(rig.client->SendAck(0));
    const tBytes& sent = rig.socket->GetSentBytes();
    ASSERT_EQ(sent.size(), 40u);
    EXPECT_EQ(ReadLe32(sent.data() + 5), 0u);
    EXPECT_EQ(ReadLe32(sent.data() + 20 + 5), 1u);
    EXPECT_EQ(rig.client->NextSequence(), 2u);
}

// SendConfirmed against a server that acknowledges only a given copy.
TEST(MessageClient, SendConfirmedCopiesUntilAcknowledged) {
    // The wait for an acknowledgement grows by 100 ms per copy: 400, 500 and 600 ms add up to 1500
    // for the third copy, and five unanswered copies add up to 400+500+600+700+800 = 3000 ms. An
    // acknowledgement that names the wrong sequence counts as no acknowledgement at all.
    struct sCase {
        const char* name;
        sServerScript script;
        bool acknowledged;
        int copies;
        uint64_t elapsedMs;
    } const cases[] = {
        {"third copy", {eFAULT::ACK_KTH_COPY, 3, MSG_HS_SHORT}, true, 3, 400 + 500 + 600},
        {"never", {eFAULT::ACK_NEVER, 0, MSG_HS_SHORT}, false, 5, 3000},
        {"wrong sequence", {eFAULT::WRONG_SEQUENCE, 0, MSG_HS_SHORT}, false, 5, 3000},
        {"first copy", {eFAULT::NONE, 0, MSG_HS_SHORT}, true, 1, 400},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        cOnlineRig rig(c.script);
        ASSERT_EQ(rig.ConnectLocal(), RESULT_OK);
        cMESSAGE_DATA data;
        cPACKET packet{};
        ASSERT_TRUE(data.PutU32(1) && data.PutU8(1) && data.PutU32(0));
        ASSERT_EQ(data.ToPacket(packet, MSG_HS_SHORT, rig.client->NextSequence()), RESULT_OK);
        EXPECT_EQ(rig.client->SendConfirmed(packet), c.acknowledged);
        // The copies map is keyed by the sequence the client put in the packet's header.
        EXPECT_EQ(rig.server.copies[uint32_t{packet.header.sequence}], c.copies);
        EXPECT_EQ(rig.clock.NowMs(), c.elapsedMs);
    }
}

TEST(MessageClient, QueueHoldsSevenAndGivesTheLatestFirst) {
    cOnlineRig rig;
    cPACKET packet{};
    for (uint32_t i = 0; i < 8; ++i) {
        packet.header.sequence = i;
        // Only the first seven packets fit in the queue; the eighth is refused.
        EXPECT_EQ(rig.client->QueuePacket(packet), i < 7) << i;
    }
    // Counting i down from 7 yields 6 through 0, so the queue has to return the most recently
    // queued packet first.
    for (uint32_t i = 7; i-- > 0;) {
        ASSERT_TRUE(rig.client->TakeQueuedPacket(packet));
        EXPECT_EQ(uint32_t{packet.header.sequence}, i);
    }
    EXPECT_FALSE(rig.client->HasQueuedPackets());
    EXPECT_FALSE(rig.client->TakeQueuedPacket(packet));
}

// With the queue already full, a stray result that arrives during SendConfirmed is still counted
// as received, but it cannot be queued, so the newest queued packet is still sequence 106.
TEST(MessageClient, EighthPacketDuringAConfirmedSendIsDropped) {
    cOnlineRig rig({eFAULT::ACK_NEVER, 0, MSG_HS_SHORT});
    ASSERT_EQ(rig.ConnectLocal(), RESULT_OK);
    cPACKET packet{};
    for (uint32_t i = 0; i < 7; ++i) {
        packet.header.sequence = 100 + i;
        ASSERT_TRUE(rig.client->QueuePacket(packet));
    }
    const tBytes stray = EncodeWire({0, 55, MSG_RESULT, {1, 2, 3, 4, 0}});
    rig.socket->Deliver(stray.data(), stray.size());
    cMESSAGE_DATA data;
    ASSERT_TRUE(data.PutU32(1));
    ASSERT_EQ(data.ToPacket(packet, MSG_HS_SHORT, rig.client->NextSequence()), RESULT_OK);
    EXPECT_FALSE(rig.client->SendConfirmed(packet));
    EXPECT_EQ(rig.client->GetStat(cVEK_CLIENT::STAT_PACKETS_RECEIVED), 1u);
    ASSERT_TRUE(rig.client->TakeQueuedPacket(packet));
    EXPECT_EQ(uint32_t{packet.header.sequence}, 106u);
}

TEST(MessageClient, CountersIgnoreIndicesPastTheTable) {
    cOnlineRig rig;
    // Index 7 and index -1 both lie outside the table, so these calls have no effect, and
    // GetStat(7) reads 0.
    rig.client->CountStat(7, 5);
    rig.client->CountStat(-1, 5);
    rig.client->CountStat(cVEK_CLIENT::STAT_SEND_FAILURES, 2);
    EXPECT_EQ(rig.client->GetStat(7), 0u);
    EXPECT_EQ(rig.client->GetStat(cVEK_CLIENT::STAT_SEND_FAILURES), 2u);
}

}  // namespace

namespace {

// The same scripted server takes the second connection on port 7001, so both its connection and
// login counters reach 2. The report names id 4, not the 12 that was passed in.
TEST(MessageClient, SwitchToSubserverReconnectsAndLogsIn) {
    cReportingRig rig;
    ASSERT_EQ(rig.ConnectLocal(), RESULT_OK);
    ASSERT_EQ(rig.client->Login("alice", "secret"), RESULT_OK);
    EXPECT_EQ(rig.client->SwitchToSubserver("127.0.0.1", 7001, 12, "secret"), RESULT_OK);
    EXPECT_EQ(rig.server.connections, 2);
    EXPECT_EQ(rig.server.logins, 2);
    EXPECT_TRUE(rig.client->IsConnected());
    EXPECT_EQ(rig.client->reports.back(), "Login to subserver - id:4...OK");
}

// All sub-server requests full gives TOO_MANY_USERS, a silent server gives FAILED, a server that
// hangs up at once gives CONNECTION_FAILED, and a client that never logged in gives
// INVALID_USERNAME.
TEST(MessageClient, SubserverResultTable) {
    struct sCase {
        const char* name;
        sServerScript script;
        bool loggedIn;
        int result;
    } const cases[] = {
        {"all sub-servers full", {eFAULT::NONE, 0, MSG_HS_SCORE, 0, true}, true, RESULT_TOO_MANY_USERS},
        {"no reply", {eFAULT::SILENCE}, true, RESULT_FAILED},
        {"not connected", {eFAULT::CLOSE_AT_ONCE}, true, RESULT_CONNECTION_FAILED},
        {"stranger", {}, false, RESULT_INVALID_USERNAME},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        cOnlineRig rig(c.script);
        ASSERT_EQ(rig.ConnectLocal(), RESULT_OK);
        if (c.loggedIn) {
            rig.client->Login("alice", "secret");
        }
        EXPECT_EQ(rig.client->SwitchToSubserver("127.0.0.1", 7001, 12, "secret"), c.result);
        EXPECT_LE(rig.clock.NowMs(), 2550u + 6 * 400u + 3150u);
    }
}

TEST(MessageClient, LoginSubserverWithoutConnectionFails) {
    cReportingRig rig;
    // With no connection, the attempt reports the id that was passed in, 3, together with the
    // failure.
    EXPECT_EQ(rig.client->LoginSubserver(3, "alice", "secret"), RESULT_CONNECTION_FAILED);
    EXPECT_EQ(rig.client->reports.back(), "Login to subserver - id:3...Connection failed");
}

}  // namespace
