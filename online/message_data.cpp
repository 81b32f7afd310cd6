/*
 * Implements the cursor-based message buffer. Puts append at the cursor and grow length, gets read
 * from the cursor and stop at length, and every access stays within the 1008-byte body. FromPacket
 * loads a received payload and rewinds the cursor, ToPacket writes the header and payload of an
 * outgoing packet, and Wipe clears the body.
 */
#include "online/message_data.h"

#include <string.h>

#include <cstring>

cMESSAGE_DATA::cMESSAGE_DATA() : body{}, length(0), cursor(0) { Reset(); }

// The sum is computed in 64 bits so that a large negative n, or a cursor near the top, cannot
// wrap. The limit is the body size, not the data length, so the cursor may end up past length,
// which GetLeft then reports as negative.
bool cMESSAGE_DATA::Advance(int32_t n) {
    const int64_t target = static_cast<int64_t>(cursor) + n;
    if (target < 0 || target > static_cast<int64_t>(PACKET_MAX_PAYLOAD)) {
        return false;
    }
    cursor = static_cast<uint32_t>(target);
    return true;
}

// IsCursorValid requires the cursor to be below 1008, so at a cursor of exactly 1008 even a put of
// 0 bytes fails.
bool cMESSAGE_DATA::CanPut(size_t size) const { return IsCursorValid() && static_cast<size_t>(GetRoom()) >= size; }

bool cMESSAGE_DATA::CanGet(size_t size) const {
    // GetLeft is tested for a negative value before the cast; otherwise the cast would turn it
    // into a huge size_t and let any size pass.
    return IsCursorValid() && GetLeft() >= 0 && static_cast<size_t>(GetLeft()) >= size;
}

bool cMESSAGE_DATA::PutBlock(const void* data, size_t size) {
    if (!CanPut(size) || (data == nullptr && size != 0)) {
        return false;
    }
    if (size != 0) {
        // The copy is skipped for 0 bytes, so a null data pointer with size 0 is accepted.
        std::memcpy(body + cursor, data, size);
    }
    cursor += static_cast<uint32_t>(size);
    length += static_cast<uint32_t>(size);
    return true;
}

bool cMESSAGE_DATA::PutU8(uint8_t value) { return PutBlock(&value, sizeof value); }
bool cMESSAGE_DATA::PutU16(uint16_t value) { return PutBlock(&value, sizeof value); }
bool cMESSAGE_DATA::PutU32(uint32_t value) { return PutBlock(&value, sizeof value); }

bool cMESSAGE_DATA::PutString(const char* text) { return text != nullptr && PutBlock(text, std::strlen(text) + 1); }

bool cMESSAGE_DATA::GetBlock(void* data, size_t size) {
    if (!CanGet(size) || (data == nullptr && size != 0)) {
        return false;
    }
    if (size != 0) {
        std::memcpy(data, body + cursor, size);
    }
    cursor += static_cast<uint32_t>(size);
    return true;
}

bool cMESSAGE_DATA::GetU8(uint8_t* value) { return GetBlock(value, sizeof *value); }
bool cMESSAGE_DATA::GetU16(uint16_t* value) { return GetBlock(value, sizeof *value); }
bool cMESSAGE_DATA::GetU32(uint32_t* value) { return GetBlock(value, sizeof *value); }

// Example: with the bytes 'a', 'b', NUL left and size 2, this copies 'a' and a NUL, and the cursor
// moves 3 bytes to the next value.
bool cMESSAGE_DATA::GetString(char* buffer, size_t size) {
    if (buffer == nullptr || size == 0 || !CanGet(1)) {
        return false;
    }
    const uint8_t* start = body + cursor;
    // Only the bytes left are searched, so an unterminated string fails without moving the cursor.
    const void* end = std::memchr(start, 0, static_cast<size_t>(GetLeft()));
    if (end == nullptr) {
        return false;
    }
    const size_t characters = static_cast<size_t>(static_cast<const uint8_t*>(end) - start);
    const size_t copied = characters < size - 1 ? characters : size - 1;
    std::memcpy(buffer, start, copied);
    buffer[copied] = '\0';
    cursor += static_cast<uint32_t>(characters + 1);
    return true;
}

int cMESSAGE_DATA::FromPacket(const cPACKET& packet) {
    // Only the length is checked here; the magic and the CRC are not.
    if (packet.header.length > PACKET_MAX_PAYLOAD) {
        return RESULT_INVALID_MESSAGE_DATA;
    }
    std::memcpy(body, packet.payload, packet.header.length);
    length = packet.header.length;
    cursor = 0;
    return 0;
}

int cMESSAGE_DATA::ToPacket(cPACKET& packet, uint8_t type, uint32_t sequence) const {
    if (length > PACKET_MAX_PAYLOAD) {
        return RESULT_INVALID_MESSAGE_DATA;
    }
    packet.header.magic = PACKET_MAGIC;
    // The flags are reset here, so any flag must be set on the packet after this call.
    packet.header.flags = 0;
    packet.header.sequence = sequence;
    packet.header.type = type;
    packet.header.length = static_cast<uint16_t>(length);
    packet.header.crc = PayloadCrc(body, length);
    std::memcpy(packet.payload, body, length);
    return 0;
}

void cMESSAGE_DATA::Wipe() {
    // Unlike a plain memset, explicit_bzero is not removed as a dead store.
    explicit_bzero(body, sizeof body);
    Reset();
}
