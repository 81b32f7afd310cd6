#pragma once
#include <cstddef>
#include <cstdint>

// Little-endian reads from a byte image that never pass its end: a read that does not fit leaves
// the output untouched and returns false.
class cBYTE_READER {
public:
    cBYTE_READER(const uint8_t* data, size_t size) : data(data), size(size) {}
    bool Read(void* out, size_t length);
    bool ReadInt32(int32_t& value);
    bool ReadUint16(uint16_t& value);
    bool ReadFloat(float& value);
    size_t Remaining() const { return size - position; }

private:
    const uint8_t* data;
    size_t size;
    size_t position = 0;
};
