/*
 * Tests Crc32 in three ways: against the standard CRC-32 check values, by continuing a checksum
 * across a split buffer, and with null or empty input. The first argument is the running value,
 * and 0 starts a fresh checksum.
 */
#include "foundation/base/crc32.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct CrcCase {
    const char* text;
    uint32_t expected;  // CRC-32 from the standard start 0
};

TEST(Crc32, KnownValues) {
    const CrcCase cases[] = {
        {"", 0x00000000u},
        {"a", 0xE8B7BE43u},
        {"123456789", 0xCBF43926u},
        {"The quick brown fox jumps over the lazy dog", 0x414FA339u},
    };
    for (const CrcCase& c : cases) {
        const std::string text = c.text;
        EXPECT_EQ(Crc32(0, text.data(), text.size()), c.expected) << '"' << text << '"';
    }
}

// At every split, feeding the checksum of the first part in as the start value for the rest must
// equal the checksum of the whole buffer. Split 0 and split 40 test the empty ends.
TEST(Crc32, ContinuationEqualsWholeAtEverySplit) {
    std::string text;
    // The char conversion wraps i * 37 + 11, so the bytes cover a wide spread of values, including
    // some above 127.
    for (int i = 0; i < 40; ++i) text += char(i * 37 + 11);
    const uint32_t whole = Crc32(0, text.data(), text.size());
    for (size_t split = 0; split <= text.size(); ++split) {
        const uint32_t first = Crc32(0, text.data(), split);
        EXPECT_EQ(Crc32(first, text.data() + split, text.size() - split), whole) << split;
    }
}

TEST(Crc32, NullDataAndEmptyLength) {
    // Null data gives 0 whatever the start value and length, while a zero length returns the start
    // value unchanged.
    EXPECT_EQ(Crc32(0x12345678u, nullptr, 10), 0u);
    const char byte = 'x';
    EXPECT_EQ(Crc32(0x12345678u, &byte, 0), 0x12345678u);
}

}  // namespace
