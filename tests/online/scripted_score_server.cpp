/*
 * A scripted score server that speaks the wire protocol on bytes alone, without sockets. OnConnect
 * resets the stream, and OnBytes appends input and decodes each whole packet. It returns actions
 * (bytes, delay, close) for the transport to play. OnPacket records acks and sends packets with
 * flag 1 through OnConfirmed, which acks each copy but answers a sequence once; other packets are
 * answered directly. The script's fault is applied only to packets of the target type, via
 * EmitFaulty.
 */
#include "tests/online/scripted_score_server.h"

#include <algorithm>

#include "foundation/base/crc32.h"
#include "online/packet.h"

namespace {

constexpr uint8_t TYPE_ACK = 0;
constexpr uint8_t TYPE_RESULT = 1;
constexpr uint8_t TYPE_LOGIN = 2;
constexpr uint8_t TYPE_SUBSERVER_LOGIN = 3;
constexpr uint8_t TYPE_SUBSERVER_REQUEST = 8;
constexpr uint8_t TYPE_SUBSERVER_REPLY = 9;
constexpr uint32_t SUBSERVER_ID = 4;
constexpr uint8_t TYPE_HS_SHORT = 15;
constexpr uint8_t TYPE_HS_REPLY = 16;
constexpr uint8_t TYPE_HS_SCORE = 17;
// Record sizes that score and short packets must carry after their 9-byte prefix.
constexpr size_t SCORE_RECORD_SIZE = 385;
constexpr size_t SHORT_RECORD_SIZE = 54;
// 40 + 280 = 320: the eighth 40-byte run of ten 32-bit stats, which the tests compare with
// stats[7].
constexpr size_t TOTAL_STATS_OFFSET = 40 + 7 * 40;  // the total's stat record in a score record

// Payload: the answered sequence as 4 little-endian bytes, the code byte, then the text; the
// header sequence is left 0 for callers to set.
sWirePacket Result(uint32_t sequence, uint8_t code, const char* text) {
    sWirePacket result{0, 0, TYPE_RESULT, {}};
    AppendLe32(result.payload, sequence);
    result.payload.push_back(code);
    AppendText(result.payload, text);
    return result;
}

}  // namespace

cScriptedScoreServer::cScriptedScoreServer(sServerScript script_) : script(script_) {}

void cScriptedScoreServer::AddUser(const std::string& name, const std::string& password, bool locked) {
    // Adding a name again replaces its password and lock state.
    users[name] = {password, locked};
}

tActions cScriptedScoreServer::OnConnect() {
    tActions actions;
    ++connections;
    // Every connection starts with an empty stream and an open state, so leftover bytes from an
    // earlier client are dropped.
    stream.clear();
    closed = false;
    if (script.fault == eFAULT::CLOSE_AT_ONCE) {
        actions.push_back({{}, 0, true});
        closed = true;
    }
    return actions;
}

tActions cScriptedScoreServer::OnBytes(const uint8_t* data, size_t size) {
    tActions actions;
    stream.insert(stream.end(), data, data + size);
    // Decodes until no whole packet is left; a bad one is counted and decoding goes on with what
    // DecodeWire leaves. Once closed is set, the rest of the stream is not decoded.
    while (!closed) {
        sWirePacket packet;
        const eWIRE_STATE state = DecodeWire(stream, packet);
        if (state == eWIRE_STATE::INCOMPLETE) {
            break;
        }
        if (state == eWIRE_STATE::BAD) {
            ++badPackets;
            continue;
        }
        ++goodPackets;
        OnPacket(packet, actions);
    }
    return actions;
}

void cScriptedScoreServer::OnPacket(const sWirePacket& packet, tActions& actions) {
    // goodPackets already includes this packet, so a count of 2 lets the first packet through and
    // closes on the second.
    if (script.fault == eFAULT::CLOSE_AFTER_PACKETS && goodPackets >= script.count) {
        actions.push_back({{}, 0, true});
        closed = true;
        return;
    }
    // SILENCE drops every packet after counting it, so not even acks are recorded.
    if (script.fault == eFAULT::SILENCE) {
        return;
    }
    if (packet.type == TYPE_ACK) {
        // Only a 4-byte ack payload is recorded, as the sequence it acknowledges.
        if (packet.payload.size() == 4) {
            clientAcks.push_back(ReadLe32(packet.payload.data()));
        }
    } else if (packet.flags & 1) {
        OnConfirmed(packet, actions);
    } else {
        Emit(Answer(packet), packet.type == script.target, actions);
    }
}

void cScriptedScoreServer::OnConfirmed(const sWirePacket& packet, tActions& actions) {
    // copies counts deliveries of one sequence: with ACK_KTH_COPY and count 3, copies 1 and 2 go
    // unanswered and copy 3 is acked.
    const int copy = ++copies[packet.sequence];
    const bool targeted = packet.type == script.target;
    if (targeted &&
        (script.fault == eFAULT::ACK_NEVER || (script.fault == eFAULT::ACK_KTH_COPY && copy < script.count))) {
        return;
    }
    // Built before the checks, so it takes a sequence number even when ackOnce suppresses it.
    const sWirePacket ack = Ack(packet.sequence);
    const bool wrongAck = targeted && script.fault == eFAULT::WRONG_SEQUENCE;
    // A sequence seen before is a resend: it may be acked again but is never answered twice.
    if (!handled.insert(packet.sequence).second) {
        if (!script.ackOnce) {
            Emit(ack, wrongAck, actions);
        }
        return;
    }
    // Built before the branch, so the sequence number, counters and stored record advance even
    // when ACK_WITHOUT_REPLY drops the answer.
    const sWirePacket answer = Answer(packet);
    if (targeted && script.fault == eFAULT::ACK_WITHOUT_REPLY) {
        Emit(ack, false, actions);
    } else if (targeted && script.fault == eFAULT::REPLY_BEFORE_ACK) {
        Emit(answer, false, actions);
        Emit(ack, false, actions);
    } else {
        Emit(ack, wrongAck, actions);
        Emit(answer, targeted, actions);
    }
}

bool cScriptedScoreServer::HandleRecord(const sWirePacket& packet, size_t recordSize, tBytes& record) {
    // The payload is 9 bytes and then the record; bytes 5 to 8 carry the CRC, checked against the
    // record after FlipScrambleBits.
    if (packet.payload.size() != 9 + recordSize) {
        return false;
    }
    record.assign(packet.payload.begin() + 9, packet.payload.end());
    FlipScrambleBits(record.data(), record.size());
    if (Crc32(0, record.data(), record.size()) != ReadLe32(packet.payload.data() + 5)) {
        ++recordCrcFailures;
        return false;
    }
    // Only records that pass the CRC check are kept.
    records.push_back(record);
    return true;
}

sWirePacket cScriptedScoreServer::Answer(const sWirePacket& request) {
    tBytes record;
    sWirePacket reply{0, 0, TYPE_HS_REPLY, {}};
    if (request.type == TYPE_LOGIN || request.type == TYPE_SUBSERVER_LOGIN) {
        // The two login types differ only in where the names start: at once, or after 4 bytes.
        return LoginResult(request, request.type == TYPE_LOGIN ? 0 : 4);
    }
    if (request.type == TYPE_SUBSERVER_REQUEST) {
        return SubserverReply(request);
    }
    if (request.type == TYPE_HS_SCORE && HandleRecord(request, SCORE_RECORD_SIZE, record)) {
        ++scoresHandled;
        for (int i = 0; i < 10; ++i) {  // the total's statistics, each paired with a rank or -1
            AppendLe32(reply.payload, ReadLe32(record.data() + TOTAL_STATS_OFFSET + 4 * i));
        }
        for (int i = 0; i < 10; ++i) {
            // Ranks alternate: positions 0, 2, 4, 6, 8 get 1, 3, 5, 7, 9, and odd positions get
            // -1.
            AppendLe32(reply.payload, i % 2 == 0 ? static_cast<uint32_t>(i + 1) : 0xFFFFFFFFu);
        }
    } else if (request.type == TYPE_HS_SHORT && HandleRecord(request, SHORT_RECORD_SIZE, record)) {
        for (uint32_t value : {3u, 7u, 8u, 9u}) {  // a count and its values
            AppendLe32(reply.payload, value);
        }
    } else {
        // Code 14 for any other type or a bad size or CRC; the header sequence is set just below.
        reply = Result(request.sequence, 14, "Invalid message data");
    }
    // Every server packet takes the next number from nextSequence, which OnConnect does not reset.
    reply.sequence = nextSequence++;
    return reply;
}

sWirePacket cScriptedScoreServer::SubserverReply(const sWirePacket& request) {
    sWirePacket reply{0, nextSequence++, TYPE_SUBSERVER_REPLY, {}};
    AppendLe32(reply.payload, request.sequence);
    AppendLe32(reply.payload, SUBSERVER_ID);
    // The third value is -1 when subserversFull is set and 0 otherwise.
    AppendLe32(reply.payload, script.subserversFull ? 0xFFFFFFFFu : 0);
    return reply;
}

sWirePacket cScriptedScoreServer::LoginResult(const sWirePacket& request, size_t namesOffset) {
    ++logins;
    // The offset is clamped so a payload shorter than it gives an empty copy.
    const tBytes payload(
        request.payload.begin() + static_cast<std::ptrdiff_t>(std::min(namesOffset, request.payload.size())),
        request.payload.end());
    const size_t nameEnd = std::find(payload.begin(), payload.end(), 0) - payload.begin();
    const auto passwordStart = payload.begin() + static_cast<std::ptrdiff_t>(std::min(nameEnd + 1, payload.size()));
    const auto passwordEnd = std::find(passwordStart, payload.end(), 0);
    sWirePacket result;
    // Both name and password must end in a NUL inside the payload, else code 14; for "al\0pw\0"
    // nameEnd is 2 and the password spans bytes 3 to 4.
    if (nameEnd == payload.size() || passwordEnd == payload.end()) {
        result = Result(request.sequence, 14, "Invalid message data");
    } else {
        const auto account =
            users.find(std::string(payload.begin(), payload.begin() + static_cast<std::ptrdiff_t>(nameEnd)));
        const std::string password(passwordStart, passwordEnd);
        // Checked in order, so a locked account with a wrong password still gets 17 and an unknown
        // name always gets 15.
        const uint8_t code = account == users.end()                 ? 15
                             : account->second.locked               ? 17
                             : account->second.password != password ? 16
                                                                    : 0;
        result = Result(request.sequence, code, code == 0 ? "Welcome" : "Refused");
    }
    result.sequence = nextSequence++;
    return result;
}

sWirePacket cScriptedScoreServer::Ack(uint32_t sequence) {
    sWirePacket ack{0, nextSequence++, TYPE_ACK, {}};
    AppendLe32(ack.payload, sequence);
    return ack;
}

void cScriptedScoreServer::Emit(const sWirePacket& packet, bool faulty, tActions& actions) {
    if (faulty) {
        EmitFaulty(packet, actions);
    } else {
        // Normal output carries the script's answerDelayMs and never closes.
        actions.push_back({EncodeWire(packet), script.answerDelayMs, false});
    }
}

void cScriptedScoreServer::EmitFaulty(sWirePacket packet, tActions& actions) {
    const uint32_t delay = script.answerDelayMs;
    // Computed for every fault but used only by BAD_CRC, whose XOR makes the header value differ
    // from the payload's CRC.
    uint32_t crc = Crc32(PACKET_CRC_START, packet.payload.data(), packet.payload.size());
    uint16_t length = 0;
    switch (script.fault) {
    case eFAULT::WRONG_TYPE:
        // Swaps reply and result, so the client receives the type it did not expect.
        packet.type = packet.type == TYPE_HS_REPLY ? TYPE_RESULT : TYPE_HS_REPLY;
        break;
    case eFAULT::SHORT_REPLY:
        // A result is cut to its 4-byte sequence, anything else to half its payload.
        packet.payload.resize(packet.type == TYPE_RESULT ? 4 : packet.payload.size() / 2);
        break;
    case eFAULT::WRONG_SEQUENCE:
        // Adds 1000 to the sequence in the first 4 payload bytes and keeps the rest.
        if (packet.type == TYPE_RESULT || packet.type == TYPE_ACK) {
            const uint32_t other = ReadLe32(packet.payload.data()) + 1000;
            packet.payload.erase(packet.payload.begin(), packet.payload.begin() + 4);
            tBytes front;
            AppendLe32(front, other);
            packet.payload.insert(packet.payload.begin(), front.begin(), front.end());
        }
        break;
    case eFAULT::BAD_CRC:
        crc ^= 0x00FF00FFu;
        actions.push_back({EncodeWire(packet, &crc), delay, false});
        return;
    case eFAULT::BAD_MAGIC:
        // Encodes the packet with a different magic value in its header.
        actions.push_back({EncodeWire(packet, nullptr, nullptr, 0x746B6171u), delay, false});
        return;
    case eFAULT::LENGTH_0:
    case eFAULT::LENGTH_1009:
        length = script.fault == eFAULT::LENGTH_0 ? 0 : 1009;
        actions.push_back({EncodeWire(packet, nullptr, &length), delay, false});
        return;
    case eFAULT::TRUNCATED_THEN_CLOSE: {
        tBytes bytes = EncodeWire(packet);
        // Sends the first 16 bytes (taken here as the header) plus half the payload, then closes,
        // so the client gets a packet that never completes.
        bytes.resize(16 + packet.payload.size() / 2);
        actions.push_back({bytes, delay, false});
        actions.push_back({{}, 0, true});
        closed = true;
        return;
    }
    case eFAULT::GARBAGE:
        actions.push_back({tBytes(40, 0x5A), delay, false});
        return;
    case eFAULT::SPLIT_PACKET: {
        const tBytes bytes = EncodeWire(packet);
        // First 10 bytes, then the rest after SPLIT_DELAY_MS, so the client first sees a partial
        // packet.
        actions.push_back({tBytes(bytes.begin(), bytes.begin() + 10), delay, false});
        actions.push_back({tBytes(bytes.begin() + 10, bytes.end()), SPLIT_DELAY_MS, false});
        return;
    }
    case eFAULT::CONFIRM_REPLY:
        // Sets flag 1, the bit OnPacket treats as needing an ack, and notes the sequence for tests
        // to match with clientAcks.
        packet.flags |= 1;
        confirmSequences.push_back(packet.sequence);
        break;
    default:
        break;
    }
    actions.push_back({EncodeWire(packet), delay, false});
}
