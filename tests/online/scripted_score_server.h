#pragma once
// The test score server's protocol logic for one connection, without any transport: bytes from
// the client go in, timed answers come out. Run on virtual time through cScriptedPeer or on a
// real loopback socket through cLoopbackScoreServer.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/online/test_wire.h"

enum class eFAULT {
    NONE,
    REFUSE_CONNECT,       // the connection attempt fails
    CONNECT_TIMEOUT,      // the connection attempt goes unanswered
    CLOSE_AT_ONCE,        // accepts, then hangs up at once
    CLOSE_AFTER_PACKETS,  // hangs up when the count-th packet arrives, without answering it
    SILENCE,              // reads everything, answers nothing
    ACK_KTH_COPY,         // a confirmed message is acknowledged and handled from its count-th copy on
    ACK_NEVER,
    ACK_WITHOUT_REPLY,
    REPLY_BEFORE_ACK,
    WRONG_TYPE,      // the answer carries another message type
    SHORT_REPLY,     // the answer's payload is cut short (but framed soundly)
    WRONG_SEQUENCE,  // results and acknowledgements name another sequence number
    BAD_CRC,
    BAD_MAGIC,
    LENGTH_0,
    LENGTH_1009,
    TRUNCATED_THEN_CLOSE,  // header and half the payload, then the connection ends
    GARBAGE,               // bytes that are no packet at all
    SPLIT_PACKET,          // the answer in two writes SPLIT_DELAY_MS apart
    CONFIRM_REPLY,         // the answer asks the client for an acknowledgement
};

struct sServerScript {
    eFAULT fault = eFAULT::NONE;
    int count = 0;                // for CLOSE_AFTER_PACKETS and ACK_KTH_COPY
    uint8_t target = 17;          // message type whose answer the fault changes (MSG_HS_SCORE)
    uint32_t answerDelayMs = 0;   // every answer comes this late
    bool subserversFull = false;  // sub-server requests are answered with status -1
    bool ackOnce = false;         // later copies of a handled message go unacknowledged
};

struct sServerAction {
    tBytes bytes;  // written after delayMs (counted from the previous action)
    uint32_t delayMs = 0;
    bool close = false;  // the server hangs up after delayMs
};
using tActions = std::vector<sServerAction>;

class cScriptedScoreServer {
public:
    static constexpr uint32_t SPLIT_DELAY_MS = 150;

    explicit cScriptedScoreServer(sServerScript script = {});

    // Accounts of the user table: login gives 15 for an unknown name, 17 when locked, 16 for a
    // wrong password, else 0.
    void AddUser(const std::string& name, const std::string& password, bool locked = false);

    tActions OnConnect();
    tActions OnBytes(const uint8_t* data, size_t size);

    const sServerScript& GetScript() const { return script; }

    // What the server saw.
    int goodPackets = 0;
    int badPackets = 0;
    int scoresHandled = 0;  // score messages handled (each sequence once)
    int recordCrcFailures = 0;
    int logins = 0;  // logins and sub-server logins
    int connections = 0;
    std::map<uint32_t, int> copies;          // copies seen per confirmed sequence
    std::vector<uint32_t> clientAcks;        // sequences the client acknowledged
    std::vector<tBytes> records;             // unscrambled score and short records, in arrival order
    std::vector<uint32_t> confirmSequences;  // sequences of the server's own confirmed packets

private:
    struct sAccount {
        std::string password;
        bool locked;
    };
    void OnPacket(const sWirePacket& packet, tActions& actions);
    void OnConfirmed(const sWirePacket& packet, tActions& actions);
    bool HandleRecord(const sWirePacket& packet, size_t recordSize, tBytes& record);
    sWirePacket Answer(const sWirePacket& request);
    sWirePacket LoginResult(const sWirePacket& request, size_t namesOffset);
    sWirePacket SubserverReply(const sWirePacket& request);
    sWirePacket Ack(uint32_t sequence);
    void Emit(const sWirePacket& packet, bool faulty, tActions& actions);
    void EmitFaulty(sWirePacket packet, tActions& actions);

    sServerScript script;
    std::map<std::string, sAccount> users;
    std::set<uint32_t> handled;
    tBytes stream;
    uint32_t nextSequence = 0;
    bool closed = false;
};
