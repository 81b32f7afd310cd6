#include "foundation/base/crc32.h"

#include <array>

namespace {

constexpr uint32_t CRC32_POLYNOMIAL = 0xEDB88320u;  // reflected CRC-32 polynomial

using CrcTables = std::array<std::array<uint32_t, 256>, 8>;

// tables[0] is the standard byte table; tables[k][b] advances the CRC of byte b followed by
// k zero bytes, so eight bytes can be folded in per step (slicing by eight).
constexpr CrcTables MakeTables() {
    CrcTables tables{};
    for (uint32_t byte = 0; byte < 256; ++byte) {
        uint32_t r = byte;
        for (int bit = 0; bit < 8; ++bit) r = (r & 1u) ? (r >> 1) ^ CRC32_POLYNOMIAL : r >> 1;
        tables[0][byte] = r;
    }
    for (size_t k = 1; k < 8; ++k)
        for (size_t byte = 0; byte < 256; ++byte) {
            const uint32_t previous = tables[k - 1][byte];
            tables[k][byte] = tables[0][previous & 0xFFu] ^ (previous >> 8);
        }
    return tables;
}

constexpr CrcTables TABLES = MakeTables();

uint32_t LoadLittleEndian32(const unsigned char* bytes) {
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

}  // namespace

uint32_t Crc32(uint32_t start, const void* data, size_t length) {
    if (data == nullptr) return 0;
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    uint32_t r = ~start;
    for (; length >= 8; length -= 8, bytes += 8) {
        const uint32_t low = r ^ LoadLittleEndian32(bytes);
        const uint32_t high = LoadLittleEndian32(bytes + 4);
        r = TABLES[7][low & 0xFFu] ^ TABLES[6][(low >> 8) & 0xFFu] ^ TABLES[5][(low >> 16) & 0xFFu] ^
            TABLES[4][low >> 24] ^ TABLES[3][high & 0xFFu] ^ TABLES[2][(high >> 8) & 0xFFu] ^
            TABLES[1][(high >> 16) & 0xFFu] ^ TABLES[0][high >> 24];
    }
    for (; length > 0; --length, ++bytes) r = TABLES[0][(r ^ *bytes) & 0xFFu] ^ (r >> 8);
    return ~r;
}
