#pragma once
// Framing of the test score server, written apart from the client's packet code so that each
// checks the other. Only the CRC function and its start value are shared with the client.
#include <cstddef>
#include <cstdint>
#include <vector>

using tBytes = std::vector<uint8_t>;

struct sWirePacket {
    uint8_t flags = 0;
    uint32_t sequence = 0;
    uint8_t type = 0;
    tBytes payload;
};

void AppendLe16(tBytes& bytes, uint16_t value);
void AppendLe32(tBytes& bytes, uint32_t value);
void AppendText(tBytes& bytes, const char* text);  // characters and NUL
uint32_t ReadLe32(const uint8_t* bytes);

// 16-byte header and payload; the header's length and CRC as given when set, else the true ones.
tBytes EncodeWire(const sWirePacket& packet, const uint32_t* crc = nullptr, const uint16_t* length = nullptr,
                  uint32_t magic = 0x746B6170u);

enum class eWIRE_STATE { PACKET, INCOMPLETE, BAD };
// Takes one packet off the front of stream when it is whole. BAD: a wrong checksum (that packet
// dropped) or a header that cannot be framed (the whole stream dropped).
eWIRE_STATE DecodeWire(tBytes& stream, sWirePacket& packet);

// The record scramble: bit 0 of every fourth byte.
void FlipScrambleBits(uint8_t* bytes, size_t count);
