/*
 * Writes and reads the test server's packet framing: a 16-byte header holding the magic (bytes
 * 0–3), flags (4), sequence (5–8), type (9), payload length (10–11) and payload CRC (12–15),
 * followed by the payload, with every multi-byte field little-endian. EncodeWire and DecodeWire
 * mirror each other field by field, and only the CRC function and its start value come from the
 * client's code.
 */
#include "tests/online/test_wire.h"

#include "foundation/base/crc32.h"
#include "online/packet.h"

void AppendLe16(tBytes& bytes, uint16_t value) {
    bytes.push_back(static_cast<uint8_t>(value));
    bytes.push_back(static_cast<uint8_t>(value >> 8));
}

void AppendLe32(tBytes& bytes, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<uint8_t>(value >> shift));
    }
}

// The terminating NUL is written too, so "fine" adds five bytes.
void AppendText(tBytes& bytes, const char* text) {
    for (; *text != '\0'; ++text) {
        bytes.push_back(static_cast<uint8_t>(*text));
    }
    bytes.push_back(0);
}

uint32_t ReadLe32(const uint8_t* bytes) {
    // Byte 3 is widened to uint32_t before the shift so that a high bit moved into bit 31 does not
    // shift into the sign of an int.
    return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

tBytes EncodeWire(const sWirePacket& packet, const uint32_t* crc, const uint16_t* length, uint32_t magic) {
    tBytes bytes;
    AppendLe32(bytes, magic);
    bytes.push_back(packet.flags);
    AppendLe32(bytes, packet.sequence);
    bytes.push_back(packet.type);
    // A forced length or CRC changes only the header, so the payload that follows keeps its true
    // size and contents.
    AppendLe16(bytes, length != nullptr ? *length : static_cast<uint16_t>(packet.payload.size()));
    AppendLe32(bytes, crc != nullptr ? *crc : Crc32(PACKET_CRC_START, packet.payload.data(), packet.payload.size()));
    bytes.insert(bytes.end(), packet.payload.begin(), packet.payload.end());
    return bytes;
}

eWIRE_STATE DecodeWire(tBytes& stream, sWirePacket& packet) {
    if (stream.size() < 16) {
        return eWIRE_STATE::INCOMPLETE;
    }
    const uint16_t length = static_cast<uint16_t>(stream[10] | (stream[11] << 8));
    // The header is judged as soon as its 16 bytes are present, without waiting for the payload. A
    // bad magic or a length outside 1..1008 leaves no way to find where the next packet starts, so
    // everything buffered is discarded.
    if (ReadLe32(stream.data()) != 0x746B6170u || length < 1 || length > 1008) {
        stream.clear();
        return eWIRE_STATE::BAD;
    }
    // A sound header with length 10 needs 26 bytes; anything shorter is kept for the next call.
    if (stream.size() < 16u + length) {
        return eWIRE_STATE::INCOMPLETE;
    }
    packet.flags = stream[4];
    packet.sequence = ReadLe32(stream.data() + 5);
    packet.type = stream[9];
    packet.payload.assign(stream.begin() + 16, stream.begin() + 16 + length);
    const bool sound = Crc32(PACKET_CRC_START, packet.payload.data(), length) == ReadLe32(stream.data() + 12);
    // The packet is removed whether or not its CRC matches, so a checksum failure costs only that
    // packet and the bytes after it stay framed.
    stream.erase(stream.begin(), stream.begin() + 16 + length);
    return sound ? eWIRE_STATE::PACKET : eWIRE_STATE::BAD;
}

void FlipScrambleBits(uint8_t* bytes, size_t count) {
    // Index steps of 4 reach bytes 0, 4, 8 and so on; with count 5 that is bytes 0 and 4. XOR is
    // its own inverse, so a second pass restores the data.
    for (size_t i = 0; i < count; i += 4) {
        bytes[i] ^= 1;
    }
}
