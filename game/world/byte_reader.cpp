/*
 * Decodes little-endian integers and floats from a bounded byte image. Every typed read goes
 * through Read, whose size check means a short read consumes nothing and leaves the output
 * untouched.
 */
#include "game/world/byte_reader.h"

#include <cstring>

bool cBYTE_READER::Read(void* out, size_t length) {
    if (length > Remaining()) return false;
    // With length 0 nothing is copied, so out is never used then.
    if (length > 0) std::memcpy(out, data + position, length);
    position += length;
    return true;
}

bool cBYTE_READER::ReadInt32(int32_t& value) {
    uint8_t b[4];
    if (!Read(b, 4)) return false;
    // Building the value from single bytes makes it independent of the host's byte order; for
    // example, bytes 01 00 00 00 give 1.
    value = static_cast<int32_t>(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
    return true;
}

bool cBYTE_READER::ReadUint16(uint16_t& value) {
    uint8_t b[2];
    if (!Read(b, 2)) return false;
    value = static_cast<uint16_t>(b[0] | b[1] << 8);
    return true;
}

bool cBYTE_READER::ReadFloat(float& value) {
    int32_t bits = 0;
    if (!ReadInt32(bits)) return false;
    std::memcpy(&value, &bits, sizeof value);
    return true;
}
