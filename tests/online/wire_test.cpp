/*
 * Pins down the client's bytes on the wire against golden values worked out outside this code, and
 * checks how the client reads sound, malformed and partly arrived packets. The golden tests
 * compare the header fields, the start of the payload and several CRCs of a sent acknowledgement
 * and a sent score message, and also what the server unscrambled. The table and piece tests feed
 * raw bytes into the rig's socket and read back the client's counters, whether it is still
 * connected, and the virtual clock.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "foundation/base/crc32.h"
#include "tests/online/online_rig.h"

namespace {

// Golden bytes computed once with Python's zlib, independent of this code:
//   START = 0x5C0E7A31 (PACKET_CRC_START)
//   payload = struct.pack('<I', 5)
//   struct.pack('<IBIBHI', 0x746B6170, 0, 0, 0, 4, zlib.crc32(payload, START)) + payload
const uint8_t GOLDEN_ACK_OF_5[] = {0x70, 0x61, 0x6B, 0x74, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                   0x04, 0x00, 0x3D, 0x6D, 0x35, 0xFB, 0x05, 0x00, 0x00, 0x00};

// The score message of MakeRecord(), from the same script: record = the 385 packed bytes,
// record CRC = zlib.crc32(record), scrambled = record with bit 0 of every fourth byte flipped,
// payload = struct.pack('<IBI', 2, 1, record CRC) + scrambled.
constexpr uint32_t GOLDEN_RECORD_CRC = 0xBCE73934u;
// The payload is 4 + 1 + 4 record-header bytes plus the 385-byte record, 394 bytes in all.
constexpr uint32_t GOLDEN_PAYLOAD_CRC = 0x983B47AEu;        // zlib.crc32(payload, START): the header's CRC
constexpr uint32_t GOLDEN_PAYLOAD_PLAIN_CRC = 0x9E95F706u;  // zlib.crc32(payload): all 394 bytes
// The first 24 payload bytes: 2 as a 32-bit value, the byte 1, GOLDEN_RECORD_CRC stored
// little-endian (34 39 E7 BC), then the first 15 scrambled record bytes.
const uint8_t GOLDEN_PAYLOAD_START[] = {0x02, 0x00, 0x00, 0x00, 0x01, 0x34, 0x39, 0xE7, 0xBC, 0x60, 0x6C, 0x69,
                                        0x63, 0x64, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00};

TEST(Wire, AckPacketGoldenBytes) {
    cOnlineRig rig({eFAULT::SILENCE});
    ASSERT_EQ(rig.ConnectLocal(), RESULT_OK);
    ASSERT_TRUE(rig.client->SendAck(5));
    const tBytes& sent = rig.socket->GetSentBytes();
    EXPECT_EQ(sent, tBytes(std::begin(GOLDEN_ACK_OF_5), std::end(GOLDEN_ACK_OF_5)));
    // The 20 bytes are the 16-byte header plus the 4-byte sequence being acknowledged.
    EXPECT_EQ(rig.client->GetStat(cVEK_CLIENT::STAT_BYTES_SENT), 20u);
    EXPECT_EQ(rig.client->GetStat(cVEK_CLIENT::STAT_PACKETS_SENT), 1u);
}

TEST(Wire, ScoreMessageGoldenBytes) {
    cOnlineRig rig;
    ASSERT_EQ(rig.ConnectLocal(), RESULT_OK);
    const sHS_SCORE_RECORD record = MakeRecord();
    int32_t reply[HS_REPLY_VALUES] = {};
    ASSERT_TRUE(rig.client->SendScore(&record, reply));
    const tBytes& sent = rig.socket->GetSentBytes();
    ASSERT_GE(sent.size(), 16u + 394u);
    // Flags 1 asks for an acknowledgement, and type 17 is MSG_HS_SCORE. The length bytes 0x8A,
    // 0x01 make 138 + 256 = 394.
    const uint8_t header[] = {0x70, 0x61, 0x6B, 0x74, 0x01, 0, 0, 0, 0, 17, 0x8A, 0x01};  // confirm, seq 0, 394 bytes
    EXPECT_EQ(tBytes(sent.begin(), sent.begin() + 12), tBytes(std::begin(header), std::end(header)));
    EXPECT_EQ(ReadLe32(sent.data() + 12), GOLDEN_PAYLOAD_CRC);
    EXPECT_EQ(tBytes(sent.begin() + 16, sent.begin() + 40),
              tBytes(std::begin(GOLDEN_PAYLOAD_START), std::end(GOLDEN_PAYLOAD_START)));
    // This checks the payload bytes against a CRC taken from start value 0, independent of the
    // header's CRC, which uses PACKET_CRC_START.
    EXPECT_EQ(Crc32(0, sent.data() + 16, 394), GOLDEN_PAYLOAD_PLAIN_CRC);
    EXPECT_EQ(Crc32(0, &record, sizeof record), GOLDEN_RECORD_CRC);
    // The server unscrambled the very record the caller holds, which stays as it was.
    ASSERT_EQ(rig.server.records.size(), 1u);
    EXPECT_EQ(std::memcmp(rig.server.records[0].data(), &record, sizeof record), 0);
    // The record is compared with a fresh MakeRecord() result, proving the caller's copy was never
    // scrambled in place.
    EXPECT_EQ(std::memcmp(&record, &static_cast<const sHS_SCORE_RECORD&>(MakeRecord()), sizeof record), 0);
}

TEST(Wire, ScrambleFlipsBitZeroOfEveryFourthByte) {
    uint8_t bytes[5] = {};
    // Starting from five zero bytes, a nonzero key flips bit 0 of bytes 0 and 4. A second pass
    // with a different nonzero key restores the zeros, and key 0 changes nothing.
    cHS_CLIENT::Scramble(0x1234u, bytes, 5);
    const uint8_t scrambled[5] = {1, 0, 0, 0, 1};
    EXPECT_EQ(std::memcmp(bytes, scrambled, 5), 0);
    cHS_CLIENT::Scramble(0x9u, bytes, 5);
    EXPECT_EQ(std::memcmp(bytes, "\0\0\0\0\0", 5), 0);
    cHS_CLIENT::Scramble(0, bytes, 5);
    EXPECT_EQ(std::memcmp(bytes, "\0\0\0\0\0", 5), 0);
}

sWirePacket SamplePacket() {
    // The payload is 4 bytes for 77, one zero byte and "fine" with its NUL, 10 bytes in all, so
    // the encoded packet is 26 bytes.
    sWirePacket packet{0, 3, MSG_RESULT, {}};
    AppendLe32(packet.payload, 77);
    packet.payload.push_back(0);
    AppendText(packet.payload, "fine");
    return packet;
}

TEST(Wire, HeaderRejectionTable) {
    const tBytes good = EncodeWire(SamplePacket());
    const uint32_t wrongCrc = 0x12345678u;
    const uint16_t zero = 0;
    const uint16_t tooLong = 1009;
    tBytes longPayload = EncodeWire(SamplePacket(), nullptr, &tooLong);
    // The buffer is padded out to the full declared 1009 bytes, so the rejection can come only
    // from the length limit and not from waiting for more data.
    longPayload.resize(16 + 1009, 0x11);
    struct sCase {
        const char* name;
        tBytes bytes;
        bool peerCloses;  // the peer hangs up after the bytes
        bool read;
        uint32_t bad;
        uint32_t checksum;
        bool connected;  // afterwards
    } const cases[] = {
        {"sound packet", good, false, true, 0, 0, true},
        {"wrong magic", EncodeWire(SamplePacket(), nullptr, nullptr, 0x746B6171u), false, false, 1, 0, false},
        {"length 0", EncodeWire(SamplePacket(), nullptr, &zero), false, false, 1, 0, false},
        {"length 1009", longPayload, false, false, 1, 0, false},
        {"wrong CRC", EncodeWire(SamplePacket(), &wrongCrc), false, false, 1, 1, true},
        {"payload cut short for good", tBytes(good.begin(), good.end() - 3), true, false, 1, 0, false},
        {"payload still arriving", tBytes(good.begin(), good.end() - 3), false, false, 0, 0, true},
        {"header cut short for good", tBytes(good.begin(), good.begin() + 10), true, false, 0, 0, false},
        {"header still arriving", tBytes(good.begin(), good.begin() + 10), false, false, 0, 0, true},
    };
    // A header that cannot be framed counts as a bad packet and drops the connection. A wrong CRC
    // counts as both a bad packet and a checksum error but keeps the connection. Bytes still
    // arriving are not counted at all, and a header cut short that is followed by a hang-up drops
    // the connection without counting a bad packet.
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        cOnlineRig rig({eFAULT::SILENCE});
        ASSERT_EQ(rig.ConnectLocal(), RESULT_OK);
        rig.socket->Deliver(c.bytes.data(), c.bytes.size());
        if (c.peerCloses) {
            rig.socket->DeliverClose();
        }
        cPACKET packet{};
        EXPECT_EQ(rig.client->ReadPacket(packet), c.read);
        EXPECT_EQ(rig.client->GetStat(cVEK_CLIENT::STAT_BAD_PACKETS), c.bad);
        EXPECT_EQ(rig.client->GetStat(cVEK_CLIENT::STAT_CHECKSUM_ERRORS), c.checksum);
        EXPECT_EQ(rig.client->GetStat(cVEK_CLIENT::STAT_PACKETS_RECEIVED), c.read ? 1u : 0u);
        EXPECT_EQ(rig.client->GetStat(cVEK_CLIENT::STAT_BYTES_RECEIVED), c.read ? good.size() : 0u);
        EXPECT_EQ(rig.client->IsConnected(), c.connected);
    }
}

// Seven bytes are available at once, nine more are due at 300 ms and the rest of the packet at 400
// ms of virtual time. The first receive gives up at 200 ms holding an incomplete header. The
// second call has to keep those seven bytes and finish the packet at about 400 ms.
TEST(Wire, PacketInPiecesIsKeptUntilWhole) {
    cOnlineRig rig({eFAULT::SILENCE});
    ASSERT_EQ(rig.ConnectLocal(), RESULT_OK);
    const tBytes bytes = EncodeWire(SamplePacket());
    rig.socket->Deliver(bytes.data(), 7);
    rig.socket->Deliver(bytes.data() + 7, 9, 300);
    rig.socket->Deliver(bytes.data() + 16, bytes.size() - 16, 400);
    cPACKET packet{};
    EXPECT_FALSE(rig.client->ReceivePacket(packet, 200));  // time is up before the header is whole
    EXPECT_EQ(rig.clock.NowMs(), 200u);
    EXPECT_TRUE(rig.client->ReceivePacket(packet, 250));  // nothing was lost meanwhile
    EXPECT_GE(rig.clock.NowMs(), 400u);
    EXPECT_LE(rig.clock.NowMs(), 410u);
    EXPECT_EQ(packet.GetType(), MSG_RESULT);
    EXPECT_EQ(uint32_t{packet.header.sequence}, 3u);
    EXPECT_EQ(rig.client->GetStat(cVEK_CLIENT::STAT_BAD_PACKETS), 0u);
}

}  // namespace
