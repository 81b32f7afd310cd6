#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>

// Wire format of the score server protocol: a 16-byte header, then 1 to 1008 payload bytes.
// All fields little-endian and packed; a packet is exactly 16 + payload length bytes on the wire.

static_assert(std::endian::native == std::endian::little, "packets are laid out in host order");

constexpr uint32_t PACKET_MAGIC = 0x746B6170u;      // "pakt" on the wire
constexpr uint32_t PACKET_CRC_START = 0x5C0E7A31u;  // start value of every payload CRC; the server uses the same
constexpr size_t PACKET_HEADER_SIZE = 16;
constexpr size_t PACKET_MAX_PAYLOAD = 1008;
constexpr size_t PACKET_SIZE = 1024;

constexpr uint8_t FLAG_CONFIRM = 0x01;  // the receiver must answer with MSG_ACK

enum eMESSAGE_TYPE : uint8_t {
    MSG_ACK = 0,                // both ways: uint32 sequence acknowledged
    MSG_RESULT = 1,             // uint32 request sequence, uint8 result code, C string text
    MSG_LOGIN = 2,              // C string user, C string password
    MSG_SUBSERVER_LOGIN = 3,    // uint32 sub-server id, C string user, C string password
    MSG_SUBSERVER_REQUEST = 8,  // uint32 value, C string password
    MSG_SUBSERVER_REPLY = 9,    // uint32 request sequence, uint32 sub-server id, uint32 status (-1 full)
    MSG_HS_SHORT = 15,          // uint32 client kind, uint8 1, uint32 record CRC, 54-byte record scrambled
    MSG_HS_REPLY = 16,          // reply to 15 (uint32 count, count uint32) or to 17 (80 bytes)
    MSG_HS_SCORE = 17,          // uint32 client kind, uint8 1, uint32 record CRC, 385-byte record scrambled
};

#pragma pack(push, 1)
struct sPACKET_HEADER {
    uint32_t magic;
    uint8_t flags;
    uint32_t sequence;
    uint8_t type;
    uint16_t length;  // payload bytes, 1 to 1008 in a valid packet
    uint32_t crc;     // Crc32(PACKET_CRC_START, payload, length)
};
#pragma pack(pop)
static_assert(sizeof(sPACKET_HEADER) == PACKET_HEADER_SIZE);

// The unit read from and written to the connection.
struct cPACKET {
    sPACKET_HEADER header;
    uint8_t payload[PACKET_MAX_PAYLOAD];

    void SetFlags(uint8_t bits) { header.flags |= bits; }
    bool HasFlag(uint8_t bit) const { return (header.flags & bit) != 0; }
    uint8_t GetType() const { return header.type; }
    uint16_t GetPayloadLength() const { return header.length; }
    bool HasPayload() const { return header.length != 0; }
    // Bytes on the wire: header and payload, the payload length capped at 1008.
    size_t GetWireSize() const;
    uint8_t* GetBytes() { return reinterpret_cast<uint8_t*>(this); }
    const uint8_t* GetBytes() const { return reinterpret_cast<const uint8_t*>(this); }
};
static_assert(sizeof(cPACKET) == PACKET_SIZE);

// CRC of a payload as the header carries it.
uint32_t PayloadCrc(const void* payload, size_t length);

// Header checks of a received packet before its payload is read: magic and a length of 1..1008.
bool IsHeaderValid(const sPACKET_HEADER& header);
